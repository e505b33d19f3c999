#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Callback.h"

namespace engine {

/// Plays one clip at a time on a tree of nodes. It has no clock: its owner advances it, by whatever time it keeps.
/// A field that an earlier clip changed and the present one does not goes back to the value it had before any clip.
class ClipPlayer {
 public:
  ClipPlayer() = default;
  explicit ClipPlayer(Ref<Node> root) : root_(root) {}

  /// From its start, blending in from the present pose. A track whose node or field is missing is logged once.
  void Play(Ptr<const AnimationClip> clip, float fadeSeconds = 0);
  /// Leaves the pose as it is.
  void Stop();
  /// Moves on, shows the pose and raises the events that were passed.
  void Advance(float seconds);
  /// Shows the pose at that time, without events.
  void Seek(float time);

  /// None when stopped.
  const Ptr<const AnimationClip>& Clip() const { return clip_; }
  /// Within the present loop.
  float Time() const { return time_; }
  /// Whether the clip has reached its end, or for a looping one has gone round, since it was started.
  bool HasEnded() const { return ended_; }

  /// Starts as the clip's own setting at each `Play`.
  bool loop = false;
  /// Unset: clip events are ignored.
  Callback<void(const ClipEvent&)> onEvent;

 private:
  struct Channel {
    AnimatedField field;
    KeyValue rest{}, fadeFrom{}, pose{};
    AnimatedField::Parts parts = 0;      // Those that the present clip drives.
    AnimatedField::Parts returning = 0;  // Those that only earlier clips drove.
    Blending fade = Blending::Linear;
  };
  struct BoundTrack {
    const ClipTrack* track;
    size_t channel;
    AnimatedField::Parts parts;
  };
  struct BoundClip {
    Ptr<const AnimationClip> clip;
    std::vector<BoundTrack> tracks;
  };

  size_t Bind(const Ptr<const AnimationClip>& clip);
  void ShowPose();
  /// False when a handler stopped or changed the clip.
  bool RaiseEventsUntil(float time);

  Ref<Node> root_;
  std::vector<Channel> channels_;
  std::vector<BoundClip> bound_;
  Ptr<const AnimationClip> clip_;
  size_t current_ = 0;
  size_t nextEvent_ = 0;
  unsigned playCount_ = 0;
  float time_ = 0;
  float fadeLength_ = 0;
  float fadeLeft_ = 0;
  bool ended_ = false;
};

}  // namespace engine
