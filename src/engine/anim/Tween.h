#pragma once

#include <memory>

#include "engine/anim/Ease.h"
#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"

namespace engine {

class Component;
class Curve;
class Node;
class TweenState;

enum class LoopType { Restart, Yoyo };

/// A handle to a tween, which runs whether or not the handle is kept. An empty or stale handle is harmless.
///
///     Tweens::Scale(row, 1, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete({this, &Window::Done});
///     co_await Tweens::Fade(icon, 0, 0.3f);
///
/// A tween reads its start value at its first step, after its delay. It goes on while its target is inactive, and
/// dies silently with it: no callback runs, and a flow that awaits it is dropped.
class Tween {
 public:
  static constexpr int kForever = -1;

  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  /// OutQuad unless set.
  Tween SetEase(Ease ease) const;
  Tween SetEase(const Curve& curve) const;
  Tween SetDelay(float seconds) const;
  /// Plays `count` times in all, or `kForever`.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  /// Ignores the time scale.
  Tween SetUnscaled(bool unscaled = true) const;
  /// False keeps it after its end, to be restarted or played backwards.
  Tween SetAutoKill(bool autoKill) const;

  Tween OnStart(Action action) const;
  Tween OnUpdate(Action action) const;
  Tween OnComplete(Action action) const;

  /// Not killed, and its target lives.
  bool IsActive() const;
  /// True during its delay too.
  bool IsPlaying() const;
  bool IsComplete() const;
  /// With its loops, without its delay.
  float Duration() const;

  void Pause() const;
  void Resume() const;
  void PlayForward() const;
  void PlayBackwards() const;
  /// Back to its start values, paused.
  void Rewind() const;
  void Restart() const;
  /// Jumps to the end. One that loops for ever has none and goes on.
  void Complete(bool runCallbacks = true) const;
  /// Stops it where it is, for good.
  void Kill() const;

  /// Done when it completes, is killed, or is back at its start.
  Task<> Finished() const;
  Task<> operator co_await() const { return Finished(); }

 protected:
  friend class Sequence;
  std::shared_ptr<TweenState> state_;
};

/// Tweens on one time line. A tween that is added belongs to the sequence from then on, so set it up first.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(Owner target);

  /// After everything so far.
  Sequence Append(const Tween& tween) const;
  /// Together with the one appended last.
  Sequence Join(const Tween& tween) const;
  Sequence Insert(float time, const Tween& tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(Action action) const;
  Sequence InsertCallback(float time, Action action) const;
};

/// Each of these throws `NoneError` when its node or component is none.
namespace Tweens {

/// Lives as long as the owner of `apply`: `Tweens::Value(0, 1, 0.4f, {this, &Bar::SetFill})`.
Tween Value(float from, float to, float seconds, Callback<void(float)> apply);
/// The same, with a target by which `Kill` and `Complete` find it.
Tween Value(Owner target, float from, float to, float seconds, Callback<void(float)> apply);
Tween DelayedCall(float seconds, Action action);

/// In the world.
Tween Move(Ref<Node> node, Vec3 to, float seconds);
Tween LocalMove(Ref<Node> node, Vec3 to, float seconds);
Tween LocalMoveX(Ref<Node> node, float to, float seconds);
Tween LocalMoveY(Ref<Node> node, float to, float seconds);
Tween AnchoredMove(Ref<Node> node, Vec2 to, float seconds);
Tween Resize(Ref<Node> node, Vec2 sizeDelta, float seconds);
Tween Scale(Ref<Node> node, Vec3 to, float seconds);
Tween Scale(Ref<Node> node, float to, float seconds);
/// To local Euler angles, each the shorter way round.
Tween Rotate(Ref<Node> node, Vec3 to, float seconds);
/// By any angle, whole turns included.
Tween RotateBy(Ref<Node> node, Vec3 degrees, float seconds);

/// The alpha of a graphic, a renderer or a group: any component with an "alpha" or a "color" field.
Tween Fade(Ref<Component> component, float to, float seconds);
/// A node and everything under it, through its group, which is added if need be.
Tween FadeGroup(Ref<Node> node, float to, float seconds);
Tween Tint(Ref<Component> component, Color to, float seconds);

/// These swing about the present value and end on it. `vibrato` is in swings a second.
Tween PunchScale(Ref<Node> node, Vec3 punch, float seconds, int vibrato = 10);
Tween PunchPosition(Ref<Node> node, Vec3 punch, float seconds, int vibrato = 10);
/// Each swing turns back, give or take `randomness` degrees.
Tween ShakePosition(Ref<Node> node, Vec3 strength, float seconds, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

/// Every tween of the target; for a node, those of its components too.
void Kill(Owner target);
void Complete(Owner target, bool runCallbacks = true);
bool IsTweening(Owner target);

}  // namespace Tweens
}  // namespace engine
