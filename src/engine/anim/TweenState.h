#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/anim/Tween.h"

namespace engine {

/// What a `Tween` handle points at. Only a new kind of tween needs this header.
class TweenState {
 public:
  using Apply = std::function<void(float progress)>;
  /// Runs at the first step, while the target lives: reads the start value and returns what writes the others.
  using Begin = std::function<Apply()>;

  struct Part {
    double at;
    std::shared_ptr<TweenState> tween;
  };

  /// The new tween is playing.
  static std::shared_ptr<TweenState> Create(Owner target, float seconds, Begin begin = {});

  bool IsActive() const { return !killed_ && life.Alive(); }
  bool IsComplete() const { return complete_; }
  bool Targets(Owner object) const;
  /// With loops; infinite when it loops for ever.
  double Length() const;

  void Advance(double seconds);
  void Complete(bool runCallbacks);
  void Rewind();
  void Kill();
  /// Lets go of its callbacks, which may hold a handle to it. Not to be called from inside one of them.
  void Release();
  Task<> Finished();

  Life life;  ///< Of the target.
  double duration = 0;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  Curve curve;
  bool playing = true;
  bool backwards = false;
  bool unscaled = false;
  bool autoKill = true;
  bool inSequence = false;
  Action onStart, onUpdate, onComplete;
  /// The press at work when it was made: what its callbacks set going, a request above all, is that press's, as a
  /// flow's resumption is.
  PressContext press;
  std::vector<Part> parts;
  double lastAppendedAt = 0;

 private:
  void GoTo(double time, bool runCallbacks);
  void Show(double timeInLoop, bool runCallbacks);
  void Stop();

  const Object* target_ = nullptr;
  Life nodeLife_;  // Of a target component's node.
  Begin begin_;
  Apply apply_;
  TaskSource<> finished_;
  double waited_ = 0;
  double position_ = 0;
  double shown_ = 0;
  int loop_ = 0;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
};

}  // namespace engine
