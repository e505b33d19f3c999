/*
 * Passes calls on a handle to the shared TweenState behind it. The setters and controls go through
 * WhileActive, which skips an empty or inactive state and returns a handle to the same one, so
 * calls can be chained on any handle. A sequence is a handle too: its state starts with no length
 * and grows as Insert files other tweens among its parts. Append and Join work out a time and end
 * in Insert.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/anim/TweenState.h"

namespace engine {
namespace {

// Takes its own share of the state: a callback that `change` runs may overwrite the handle.
template <class Change>
Tween WhileActive(std::shared_ptr<TweenState> state, Change change) {
  if (state && state->IsActive()) change(*state);
  return Tween(std::move(state));
}

}  // namespace

Tween Tween::SetEase(Ease ease) const {
  return WhileActive(state_, [&](TweenState& tween) {
    tween.ease = ease;
    // TweenState::Show prefers a curve to an ease, so a curve set earlier has to go or this ease
    // would have no effect.
    tween.curve = {};
  });
}

Tween Tween::SetEase(const Curve& curve) const {
  return WhileActive(state_, [&](TweenState& tween) { tween.curve = curve; });
}

Tween Tween::SetDelay(float seconds) const {
  return WhileActive(state_, [&](TweenState& tween) { tween.delay = seconds > 0 ? seconds : 0; });
}

Tween Tween::SetLoops(int count, LoopType type) const {
  return WhileActive(state_, [&](TweenState& tween) {
    // A count of 0 would give a length of 0, so it is taken as 1. Any negative count means
    // endless.
    tween.loops = count == 0 ? 1 : count;
    tween.loopType = type;
  });
}

Tween Tween::SetUnscaled(bool unscaled) const {
  return WhileActive(state_, [&](TweenState& tween) { tween.unscaled = unscaled; });
}

Tween Tween::SetAutoKill(bool autoKill) const {
  return WhileActive(state_, [&](TweenState& tween) { tween.autoKill = autoKill; });
}

Tween Tween::OnStart(Action action) const {
  return WhileActive(state_, [&](TweenState& tween) { tween.onStart = action; });
}

Tween Tween::OnUpdate(Action action) const {
  return WhileActive(state_, [&](TweenState& tween) { tween.onUpdate = action; });
}

Tween Tween::OnComplete(Action action) const {
  return WhileActive(state_, [&](TweenState& tween) { tween.onComplete = action; });
}

bool Tween::IsActive() const { return state_ && state_->IsActive(); }
bool Tween::IsPlaying() const { return IsActive() && state_->playing; }
// Asks the state directly, since a tween that kills itself at its end is complete but no longer
// active.
bool Tween::IsComplete() const { return state_ && state_->IsComplete(); }
float Tween::Duration() const { return state_ ? static_cast<float>(state_->Length()) : 0; }

void Tween::Pause() const {
  WhileActive(state_, [](TweenState& tween) { tween.playing = false; });
}

void Tween::Resume() const {
  WhileActive(state_, [](TweenState& tween) { tween.playing = true; });
}

void Tween::PlayForward() const {
  WhileActive(state_, [](TweenState& tween) {
    tween.backwards = false;
    tween.playing = true;
  });
}

void Tween::PlayBackwards() const {
  WhileActive(state_, [](TweenState& tween) { tween.backwards = tween.playing = true; });
}

void Tween::Rewind() const {
  WhileActive(state_, [](TweenState& tween) { tween.Rewind(); });
}

void Tween::Restart() const {
  WhileActive(state_, [](TweenState& tween) {
    tween.Rewind();
    tween.playing = true;
  });
}

void Tween::Complete(bool runCallbacks) const {
  WhileActive(state_, [&](TweenState& tween) { tween.Complete(runCallbacks); });
}

void Tween::Kill() const {
  WhileActive(state_, [](TweenState& tween) { tween.Kill(); });
}

Task<> Tween::Finished() const { return state_ ? state_->Finished() : Task<>(); }

Sequence::Sequence(Owner target) : Tween(TweenState::Create(target, 0)) {}

Sequence Sequence::Insert(float time, const Tween& tween) const {
  if (!IsActive() || !tween.IsActive()) return *this;
  TweenState& part = *tween.state_;
  if (part.inSequence || state_->inSequence || tween.state_ == state_) {
    throw ArgumentError("A tween can be added to one sequence only, and a sequence must be whole before it is added");
  }
  if (part.loops < 0) throw ArgumentError("A tween that loops for ever cannot be part of a sequence");
  // From here on StepTweens drops the part from the running list without releasing it; the
  // sequence keeps it alive and moves it.
  part.inSequence = true;
  // The part's delay becomes a piece of its start time: inserted at 1 with a delay of 0.5 and a
  // length of 2, it starts at 1.5 and the sequence lasts at least 3.5.
  const double at = time + part.delay;
  auto& parts = state_->parts;
  // A part goes behind those that start at the same time, so equal starts play in the order of
  // adding.
  parts.insert(std::ranges::upper_bound(parts, at, {}, &TweenState::Part::at), {at, tween.state_});
  state_->duration = std::max(state_->duration, at + part.Length());
  return *this;
}

Sequence Sequence::Append(const Tween& tween) const {
  // Join reads this mark: after an Append of 1 second and a Join of 3, the next Append starts at
  // 3.
  if (IsActive()) state_->lastAppendedAt = state_->duration;
  return Join(tween);
}

Sequence Sequence::Join(const Tween& tween) const {
  return IsActive() ? Insert(static_cast<float>(state_->lastAppendedAt), tween) : *this;
}

Sequence Sequence::AppendInterval(float seconds) const { return Append(Tween(TweenState::Create(kNoOwner, seconds))); }
Sequence Sequence::AppendCallback(Action action) const { return Append(Tweens::DelayedCall(0, action)); }
Sequence Sequence::InsertCallback(float time, Action action) const {
  return Insert(time, Tweens::DelayedCall(0, action));
}

}  // namespace engine
