/*
 * Samples a clip's tracks, writes them to the fields of a node tree, and handles fades and events.
 * `Bind` resolves a clip's tracks once into channels that all clips of the player share; `Play`,
 * `Advance` and `Seek` then show the pose through `ShowPose`. Event handlers and field writes may
 * call back into `Play` or `Stop`. Both change `playCount_`, which the running loops compare to
 * know that their clip is no longer the present one.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Frame times that add up to an event's time reach it, however they were rounded.
constexpr float kTolerance = 1e-5f;

}  // namespace

// Gives an index into `bound_`. Clips are told apart by pointer, so playing one again neither
// resolves its tracks nor logs its failures a second time.
size_t ClipPlayer::Bind(const Ptr<const AnimationClip>& clip) {
  const auto known = std::ranges::find(bound_, clip, &BoundClip::clip);
  if (known != bound_.end()) return known - bound_.begin();

  BoundClip bound{clip, {}};
  for (const ClipTrack& track : clip->Tracks()) {
    // A track that cannot be bound is left out, and the others still play.
    try {
      const Ref<Node> node = track.path.empty() ? root_ : root_->Find(track.path);
      if (!node) throw ArgumentError(fmt::format("there is no node \"{}\"", track.path));
      const AnimatedField field = AnimatedField::Bind(*node, track.field);
      const size_t channel =
          std::ranges::find_if(channels_, [&](const Channel& each) { return each.field.IsSameField(field); }) -
          channels_.begin();
      // `rest` is read only when a field gets its channel. A later clip on that field finds the
      // same channel, and so does not mistake an animated value for the original.
      if (channel == channels_.size()) channels_.push_back({.field = field, .rest = field.Read()});
      bound.tracks.push_back({&track, channel, field.NamedParts() & track.parts});
    } catch (const ArgumentError& error) {
      Log::Error("Clip \"{}\" on \"{}\": {}", clip->name, root_->Path(), error.what());
    }
  }
  bound_.push_back(std::move(bound));
  return bound_.size() - 1;
}

void ClipPlayer::Play(Ptr<const AnimationClip> clip, float fadeSeconds) {
  current_ = Bind(clip);
  for (Channel& channel : channels_) {
    // Must come before the new tracks claim their parts. If the old clip drove bits 011 and the
    // new one drives 001, `returning` is 011 and `parts` 001, so the second part goes back to its
    // rest value.
    channel.returning |= std::exchange(channel.parts, 0);
    channel.fadeFrom = channel.field.Read();
  }
  for (const BoundTrack& bound : bound_[current_].tracks) {
    Channel& channel = channels_[bound.channel];
    channel.parts |= bound.parts;
    if (bound.track->blending == Blending::Quaternion) channel.fade = Blending::Quaternion;
    if (!bound.track->field.starts_with("rotation")) continue;
    // Angles read back between 0 and 360; the blend must not take the long way round.
    const KeyValue first = bound.track->keys.front().value;
    for (size_t i = 0; i < first.size(); ++i) {
      const float goal = first[i] + (bound.track->relative ? channel.rest[i] : 0);
      // From 350 to a goal of 10, the remainder of 340 is -20, so the fade starts at -10 and turns
      // by 20 degrees instead of 340.
      if (bound.parts >> i & 1) channel.fadeFrom[i] = goal + std::remainder(channel.fadeFrom[i] - goal, 360.f);
    }
  }
  ++playCount_;
  loop = clip->loop;
  clip_ = std::move(clip);
  time_ = 0;
  nextEvent_ = 0;
  ended_ = false;
  fadeLength_ = fadeLeft_ = std::max(0.f, fadeSeconds);
  ShowPose();
}

void ClipPlayer::Stop() {
  ++playCount_;
  clip_ = nullptr;
  ended_ = false;
}

void ClipPlayer::Advance(float seconds) {
  // The negated test also refuses NaN. A clip that has ended still advances until its fade is
  // over.
  if (!clip_ || !(seconds >= 0) || (ended_ && !loop && fadeLeft_ == 0)) return;
  const unsigned playCount = playCount_;
  const float length = clip_->length;
  const bool reachesEnd = time_ + seconds + kTolerance >= length;
  const bool wraps = reachesEnd && loop && length > 0;
  // A step of 0.25 from 0.9 in a clip of length 1 ends at 0.15 when looping, else at 1. `max`
  // covers a sum that only the tolerance carried to the end: it wraps to 0 rather than staying
  // just below the length.
  time_ = wraps ? std::fmod(std::max(time_ + seconds, length), length) : reachesEnd ? length : time_ + seconds;
  ended_ |= reachesEnd;
  fadeLeft_ = std::max(0.f, fadeLeft_ - seconds);
  ShowPose();
  if (playCount != playCount_) return;
  // The rest of the old round is raised before the new round's events. A step across several
  // rounds still raises a full round only once.
  if (wraps) {
    if (!RaiseEventsUntil(length)) return;
    nextEvent_ = 0;
  }
  RaiseEventsUntil(time_);
}

void ClipPlayer::Seek(float time) {
  if (!clip_) return;
  const float length = clip_->length;
  time = std::max(0.f, time);
  ended_ = time >= length;
  time_ = loop && length > 0 ? std::fmod(time, length) : std::min(time, length);
  // An event exactly at the new time is still to come; earlier ones are skipped.
  nextEvent_ = std::ranges::lower_bound(clip_->Events(), time_, {}, &ClipEvent::time) - clip_->Events().begin();
  fadeLeft_ = 0;
  ShowPose();
}

bool ClipPlayer::RaiseEventsUntil(float time) {
  const unsigned playCount = playCount_;
  // This pointer keeps the event alive when its handler plays another clip. The index moves on
  // before the call, so that it cannot disturb the 0 that a nested `Play` sets.
  const Ptr<const AnimationClip> clip = clip_;
  while (nextEvent_ < clip->Events().size() && clip->Events()[nextEvent_].time <= time + kTolerance) {
    const ClipEvent& event = clip->Events()[nextEvent_++];
    Guard("a clip event", [&] { onEvent(event); });
    if (playCount != playCount_) return false;
  }
  return true;
}

void ClipPlayer::ShowPose() {
  // Parts that no present track drives keep the rest value, which is where returning parts go.
  for (Channel& channel : channels_) channel.pose = channel.rest;
  for (const BoundTrack& bound : bound_[current_].tracks) {
    Channel& channel = channels_[bound.channel];
    const KeyValue value = SampleKeys(bound.track->keys, time_, bound.track->blending);
    for (size_t i = 0; i < value.size(); ++i) {
      if (bound.parts >> i & 1) channel.pose[i] = value[i] + (bound.track->relative ? channel.rest[i] : 0);
    }
  }
  // Activating a node runs its components' steps, which may play another clip and so move the channels.
  const unsigned playCount = playCount_;
  for (size_t i = 0; i < channels_.size() && playCount == playCount_; ++i) {
    // A copy, because a write that leads to `Play` may add channels and move the vector.
    const Channel channel = channels_[i];
    if (!(channel.parts | channel.returning)) continue;
    // Cleared before the write, so that a nested `Play` keeps what it sets. The copy still has the
    // bits and writes the rest value a last time.
    if (fadeLeft_ == 0) channels_[i].returning = 0;
    // With 0.05 left of a 0.2 fade the new pose weighs 0.75.
    const KeyValue pose =
        fadeLeft_ > 0 ? Blend(channel.fadeFrom, channel.pose, 1 - fadeLeft_ / fadeLength_, channel.fade) : channel.pose;
    channel.field.Write(pose, channel.parts | channel.returning);
  }
}

}  // namespace engine
