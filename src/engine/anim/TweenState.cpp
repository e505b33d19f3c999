/*
 * Runs the tweens. A frame hook calls StepTweens, which has Advance turn the frame's time into a
 * position; GoTo settles the loop, the end and the callbacks for that position, and Show writes
 * the value or moves the parts of a sequence. Kill just marks a tween, as it may be called from
 * one of the tween's own callbacks. Its callbacks are let go by Release, after the walk over the
 * list.
 */
#include "engine/anim/TweenState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Reset.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr double kEndless = std::numeric_limits<double>::infinity();
// Earlier than time 0, at which a tween of no length has already ended.
constexpr double kBeforeStart = -1;
// Frame times that add up to a tween's length end it, however they were rounded.
constexpr double kTolerance = 1e-6;

struct RunningTweens : std::vector<std::shared_ptr<TweenState>> {
  ~RunningTweens() {
    for (const auto& tween : *this) tween->Release();
  }
};

Resettable<RunningTweens> running;

// Callbacks may start tweens; those are not visited.
template <class Visit>
void ForEachRunning(Visit visit) {
  if (!running.Exists()) return;
  for (size_t i = 0, count = running->size(); i < count; ++i) {
    // Holds its own share, because a callback that starts a tween may make the list reallocate
    // under a reference.
    const std::shared_ptr<TweenState> tween = (*running)[i];
    // Parts are skipped since their sequence moves them; stepping them here as well would advance
    // them twice.
    if (tween->IsActive() && !tween->inSequence) visit(*tween);
  }
}

void StepTweens() {
  ForEachRunning([](TweenState& tween) {
    if (!Guard("a tween", [&] { tween.Advance(tween.unscaled ? Time::UnscaledDelta() : Time::Delta()); })) tween.Kill();
  });
  if (!running.Exists()) return;
  // Releasing a tween can drop flows, whose destructors may use tweens, so the list is put in order first.
  std::vector<std::shared_ptr<TweenState>> ended;
  for (auto& tween : *running) {
    if (!tween->IsActive() || tween->inSequence) ended.push_back(std::move(tween));
  }
  std::erase(*running, nullptr);
  for (const auto& tween : ended) {
    // A tween that has joined a sequence leaves the list but keeps its callbacks, which the
    // sequence will still run.
    if (!tween->inSequence) tween->Release();
  }
}

const FrameHook hook(Phase::Animation, &StepTweens);

}  // namespace

std::shared_ptr<TweenState> TweenState::Create(Owner target, float seconds, Begin begin) {
  auto tween = std::make_shared<TweenState>();
  tween->life = target.Lifetime();
  tween->target_ = target.Get();
  // Remembers the node as well, so that Targets matches a component's tween when asked about its
  // node.
  if (const auto* component = dynamic_cast<const Component*>(target.Get()))
    tween->nodeLife_ = component->node.Lifetime();
  tween->duration = seconds > 0 ? seconds : 0;
  tween->begin_ = std::move(begin);
  tween->press = PressContext::Now();
  running->push_back(tween);
  return tween;
}

bool TweenState::Targets(Owner object) const {
  return object.Get() && (object.Lifetime() == life || object.Lifetime() == nodeLife_);
}

double TweenState::Length() const { return loops < 0 ? kEndless : duration * loops; }

void TweenState::Advance(double seconds) {
  if (!playing) return;
  if (backwards) {
    const double time = position_ - seconds;
    if (started_) GoTo(time > kTolerance ? time : kBeforeStart, true);
    // `backwards` is read again because a callback in GoTo may have turned the tween round.
    if (time <= kTolerance && backwards) Stop();
    return;
  }
  if (waited_ < delay) {
    waited_ += seconds;
    if (waited_ + kTolerance < delay) return;
    // Time beyond the delay goes into the tween: with a delay of 0.1 and steps of 0.06, the second
    // step moves it by 0.02.
    seconds = std::max(0.0, waited_ - delay);
    waited_ = delay;
  }
  GoTo(position_ + seconds, true);
  if (complete_ && !backwards) Stop();
}

void TweenState::Complete(bool runCallbacks) {
  if (loops < 0 || complete_) return;
  waited_ = delay;
  GoTo(Length(), runCallbacks);
  // A callback may have rewound the tween, which clears `complete_`; it must not be stopped then.
  if (complete_) Stop();
}

void TweenState::Rewind() {
  // Before the first step there is nothing to take back, and GoTo would run `onStart` and read the
  // start value too early.
  if (started_) GoTo(kBeforeStart, false);
  waited_ = 0;
  playing = backwards = false;
}

void TweenState::Kill() {
  killed_ = true;
  playing = false;
  for (const Part& part : parts) part.tween->Kill();
  // The source is taken out before it is resolved, so a flow that resumes finds it empty. With a
  // dead target it stays, for Release to abandon.
  if (life.Alive()) std::exchange(finished_, {}).Resolve();
}

void TweenState::Release() {
  killed_ = true;
  onStart = onUpdate = onComplete = {};
  begin_ = {};
  apply_ = {};
  std::exchange(finished_, {}).Abandon();
  for (const Part& part : std::exchange(parts, {})) part.tween->Release();
}

void TweenState::Stop() {
  if (autoKill) return Kill();
  playing = false;
  std::exchange(finished_, {}).Resolve();
}

Task<> TweenState::Finished() {
  if (!life.Alive()) return Never();
  if (killed_ || (complete_ && !playing)) return {};
  if (!finished_.IsPending()) finished_ = TaskSource<>(target_ ? Owner(target_) : kNoOwner);
  return finished_.GetTask();
}

// Any callback may kill, restart or complete this tween or destroy its target, hence the repeated checks.
void TweenState::GoTo(double time, bool runCallbacks) {
  // One made outside every press leaves the context of whoever moves it on as it is.
  std::optional<PressScope> scope;
  if (press.control || press.readingAgain) scope.emplace(press);
  if (!std::exchange(started_, true)) {
    // Runs before the start value is read, so what it changes in the target is where the tween
    // begins.
    onStart();
    if (IsActive() && begin_) apply_ = std::exchange(begin_, {})();
  }
  if (!IsActive()) return;

  const bool atEnd = time + kTolerance >= Length();
  const bool justEnded = atEnd && !complete_;
  complete_ = atEnd;
  position_ = std::clamp(time, 0.0, Length());
  // At the end the division would give one loop too many: 3 loops of 0.5 end at 1.5, which gives
  // 3, but the last index is 2. The bound of 1e9 keeps an endless tween within an int.
  const int loop = atEnd ? loops - 1 : duration > 0 ? static_cast<int>(std::min(position_ / duration, 1e9)) : 0;
  const auto directed = [this](int index, double at) {
    // Odd loops run back: with a duration of 2, 0.5 into loop 1 shows 1.5. A yoyo of 2 loops
    // therefore ends on its start value.
    return loopType == LoopType::Yoyo && index % 2 == 1 ? duration - at : at;
  };
  if (loop != loop_ && !parts.empty()) {
    // Play out the loop that is being left, so that none of its callbacks is missed.
    const bool onwards = loop > loop_;
    Show(directed(loop_, onwards ? duration : 0), runCallbacks);
    // Puts the parts silently on the far side of the loop being entered, so that they can play
    // through it again.
    if (loopType == LoopType::Restart) Show(onwards ? kBeforeStart : duration, false);
  }
  loop_ = loop;
  Show(time < 0 ? kBeforeStart : directed(loop, atEnd ? duration : position_ - loop * duration), runCallbacks);

  if (IsActive()) onUpdate();
  // `runCallbacks` holds back `onComplete` here and in the parts; `onStart` and `onUpdate` run
  // without regard to it.
  if (IsActive() && justEnded && runCallbacks) onComplete();
}

void TweenState::Show(double timeInLoop, bool runCallbacks) {
  if (apply_ && IsActive()) {
    const float t = duration > 0 ? static_cast<float>(timeInLoop / duration) : timeInLoop < 0 ? 0 : 1;
    // Progress is stretched over the curve's own time: 0.5 on a curve that ends at 2 reads it at
    // 1.
    apply_(curve.IsEmpty() ? Eased(ease, t) : curve(t * curve.EndTime()));
  }
  const bool onwards = timeInLoop >= std::exchange(shown_, timeInLoop);
  // A callback may move this sequence and so run Show within Show. `shown_` then differs, and the
  // outer walk stops rather than undo the newer one.
  for (size_t i = 0, count = parts.size(); i < count && IsActive() && shown_ == timeInLoop; ++i) {
    // Going back takes the parts in reverse, so that where two write the same field, the start
    // value of the earlier one is written last.
    const Part part = parts[onwards ? i : count - 1 - i];
    TweenState& tween = *part.tween;
    const double time = timeInLoop + kTolerance / 2 - part.at;
    // A part whose turn has not come is left alone, or it would read its start value before the
    // parts ahead of it have written theirs.
    const bool unreached = time < 0 && tween.position_ == 0 && !tween.complete_;
    const bool passed = time >= tween.Length() && tween.complete_;
    if (tween.IsActive() && !unreached && !passed) tween.GoTo(time, runCallbacks);
  }
}

void Tweens::Kill(Owner target) {
  ForEachRunning([&](TweenState& tween) {
    if (tween.Targets(target)) tween.Kill();
  });
}

void Tweens::Complete(Owner target, bool runCallbacks) {
  ForEachRunning([&](TweenState& tween) {
    if (tween.Targets(target)) tween.Complete(runCallbacks);
  });
}

bool Tweens::IsTweening(Owner target) {
  bool found = false;
  ForEachRunning([&](TweenState& tween) { found |= tween.playing && tween.Targets(target); });
  return found;
}

}  // namespace engine
