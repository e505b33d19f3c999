/*
 * Runs timers that wait, repeat or report progress, and lets coroutines wait for their end. The
 * factory methods build on `Create`, which registers the timer with `TimerManager`, and then chain
 * setters that return the timer itself. `Update` advances a running timer by the given step and
 * calls the handlers, while changes of state pass through `SetCurrentState`, which informs
 * callbacks first and waiters last. Callbacks may kill, restart or release the timer, so the order
 * of steps in these two methods matters.
 */
#include "common/time/Timer.h"

#include "common/text/Format.h"
#include "common/time/DateTime.h"
#include "common/time/TimerManager.h"
#include "common/value/Enums.h"
#include "common/value/Numbers.h"
#include "engine/anim/Curve.h"
#include "engine/core/Blocks.h"
#include "engine/io/Diagnostics.h"

namespace game {
namespace {

bool HasEnded(Timer::State state) { return state == Timer::State::Killed || state == Timer::State::Completed; }

}  // namespace

Ptr<Timer> Timer::Create() {
  // Timers come and go with every wait, so they and their counts live in the reused blocks.
  const Ptr<Timer> timer = std::shared_ptr<Timer>(
      new (blocks::Take(sizeof(Timer))) Timer,
      [](Timer* made) {
        made->~Timer();
        // The size must equal the one passed to `Take`, and the destructor has to run before the
        // block is given back.
        blocks::Give(made, sizeof(Timer));
      },
      blocks::Allocator<Timer>());
  TimerManager::Instance()->AddTimer(timer);
  return timer;
}

Ptr<Timer> Timer::DelayAction(float timeSpan, Handler action, std::string layer, bool autoStart) {
  // There is no repeat handler, so the repeat time of 0 has nothing to trigger; the action runs on
  // completion.
  return Repeat(timeSpan, 0, {}, std::move(action), std::move(layer), autoStart);
}

Ptr<Timer> Timer::DelayActionNextFrame(Handler action, std::string layer, bool autoStart) {
  return DelayAction(0, std::move(action), std::move(layer), autoStart);
}

Ptr<Timer> Timer::Tween(float timeSpan, Callback<void(float)> progress, std::string layer) {
  const Handler report(kNoOwner, [progress](Timer& timer) { progress(timer.Progress()); });
  // The handler can be set after the start because starting merely changes the state; progress is
  // reported from `Update`.
  return DelayAction(timeSpan, {}, std::move(layer))->SetOnProgressUpdate(report);
}

Ptr<Timer> Timer::Tween(float timeSpan, Callback<void(float)> progress, const Curve& curve, std::string layer) {
  // An empty curve falls back to linear progress.
  if (curve.IsEmpty()) return Tween(timeSpan, std::move(progress), std::move(layer));
  return Tween(timeSpan, {kNoOwner, [progress, curve](float t) { progress(curve.Evaluate(t)); }}, std::move(layer));
}

Ptr<Timer> Timer::Repeat(float timeSpan, float timeRepeat, Handler repeatAction, Handler onComplete, std::string layer,
                         bool autoStart) {
  const Ptr<Timer> timer = Create()->SetTimeSpan(timeSpan)->SetTimeRepeat(timeRepeat)->SetIsAutoKill(true);
  timer->SetOnRepeatChanged(std::move(repeatAction))->SetOnComplete(std::move(onComplete));
  return timer->Start(std::move(layer), autoStart);
}

Ptr<Timer> Timer::EndlessRepeat(float timeRepeat, Handler action, std::string layer, bool autoStart) {
  const Ptr<Timer> timer = Create()->SetIsEndless(true)->SetTimeRepeat(timeRepeat);
  return timer->SetOnRepeatChanged(std::move(action))->Start(std::move(layer), autoStart);
}

Ptr<Timer> Timer::Endless(std::string layer, bool autoStart) {
  return Create()->SetIsEndless(true)->SetIsCountSleepTime(true)->Start(std::move(layer), autoStart);
}

Ptr<Timer> Timer::UpdateInEveryFrame(Handler action, std::string layer, bool autoStart) {
  return Create()->SetIsEndless(true)->SetOnProgressUpdate(std::move(action))->Start(std::move(layer), autoStart);
}

Ptr<Timer> Timer::UpdateUntilReturnTrue(Callback<bool()> predication, std::string layer, bool autoStart) {
  const Handler check(kNoOwner, [predication](Timer& timer) {
    // A missing predicate ends the timer at its first update instead of leaving it to run for
    // ever.
    if (!predication || predication()) timer.Kill();
  });
  return UpdateInEveryFrame(check, std::move(layer), autoStart)->SetIsAutoKill(true);
}

void Timer::KillTimerByLayer(std::string_view layer) { TimerManager::Instance()->KillTimerByLayer(layer); }

Ptr<Timer> Timer::SetLayer(std::string layer) {
  layer_ = std::move(layer);
  return Self();
}

Ptr<Timer> Timer::SetTimeSpan(float timeSpan) {
  timeSpan_ = timeSpan;
  return Self();
}

Ptr<Timer> Timer::SetTimeRepeat(float timeRepeat) {
  timeRepeat_ = timeRepeat;
  return Self();
}

Ptr<Timer> Timer::SetIsEndless(bool isEndless) {
  isEndless_ = isEndless;
  return Self();
}

Ptr<Timer> Timer::SetIsAutoKill(bool isAutoKill) {
  isAutoKill_ = isAutoKill;
  return Self();
}

Ptr<Timer> Timer::SetIsCountSleepTime(bool isCountSleepTime) {
  isCountSleepTime_ = isCountSleepTime;
  return Self();
}

Ptr<Timer> Timer::SetOnStateChanged(StateHandler onStateChanged) {
  onStateChanged_ = std::move(onStateChanged);
  return Self();
}

Ptr<Timer> Timer::SetOnProgressUpdate(Handler onProgressUpdate) {
  onProgressUpdate_ = std::move(onProgressUpdate);
  return Self();
}

Ptr<Timer> Timer::SetOnRepeatChanged(Handler onRepeatChanged) {
  onRepeatChanged_ = std::move(onRepeatChanged);
  return Self();
}

Ptr<Timer> Timer::SetOnComplete(Handler onComplete) {
  onComplete_ = std::move(onComplete);
  return Self();
}

Ptr<Timer> Timer::SetName(std::string name) {
  name_ = std::move(name);
  return Self();
}

Ptr<Timer> Timer::BindHost(Owner host) {
  // While the timer runs, `Update` kills it once the host is gone, without calling the completion
  // handler.
  host_ = host.Lifetime();
  return Self();
}

Ptr<Timer> Timer::Run() {
  // Taken before the state changes, since a callback may release the last other handle and the
  // timer must still be there to return.
  const Ptr<Timer> self = Self();
  SetCurrentState(State::Running);
  return self;
}

Ptr<Timer> Timer::Pause() {
  const Ptr<Timer> self = Self();
  // Pausing affects a running timer alone; otherwise an ended one would go back to Idle.
  if (currentState_ == State::Running) SetCurrentState(State::Idle);
  return self;
}

Ptr<Timer> Timer::Reset() {
  const Ptr<Timer> self = Self();
  // The counters are cleared before the state changes, so the state callback already sees a fresh
  // timer.
  timeElapsed_ = 0;
  repeatCount_ = 0;
  SetCurrentState(State::Idle);
  return self;
}

// Passing through Idle makes even a running timer report two changes, to Idle and back to Running.
Ptr<Timer> Timer::Restart() { return Reset()->Run(); }

void Timer::Kill() {
  if (currentState_ == State::Killed) return;
  TimerManager::KillTimer(*this);
}

Task<Timer::State> Timer::GetAwaiter() {
  // A source that is still pending is shared, so several waiters resume together.
  if (!ended_.IsPending()) ended_ = TaskSource<State>(this);
  // A timer that completed and was then killed automatically is in state Killed, yet a late waiter
  // still gets Completed because `ranToEnd_` remembers it.
  if (HasEnded(currentState_)) ended_.Resolve(ranToEnd_ ? State::Completed : State::Killed);
  return ended_.GetTask();
}

void Timer::SetCurrentState(State state) {
  if (state == currentState_) return;
  const Ptr<Timer> self = Self();  // A callback may drop the last handle.
  currentState_ = state;
  // Killed leaves the flag alone: after Completed it stays true, after Running it stays false.
  if (state != State::Killed) ranToEnd_ = state == State::Completed;

  // Waiters resume last, so that they see what the callbacks did, and even when one of those fails.
  const TaskSource<State> waiters = HasEnded(state) ? std::exchange(ended_, {}) : TaskSource<State>();
  try {
    onStateChanged_(state, *this);
    // Tested again because the state callback may have killed or restarted the timer, and then
    // completion must not be reported.
    if (currentState_ == State::Completed) {
      onComplete_(*this);
      // The waiters were taken out of `ended_` above, so this kill cannot give them Killed; they
      // receive Completed below.
      if (isAutoKill_) Kill();
    }
  } catch (...) {
    // A failing completion callback must not leave a timer that nobody will ever kill.
    if (currentState_ == State::Completed && isAutoKill_) Kill();
    // The waiters are released before the error goes on to the caller, or they would wait for
    // ever.
    waiters.Resolve(state);
    throw;
  }
  waiters.Resolve(state);
}

float Timer::Progress() const {
  if (isEndless_) return 0;
  // A timer of no length is done at once rather than reading a division by zero.
  return timeSpan_ == 0 ? 1 : Clamp01(timeElapsed_ / timeSpan_);
}

void Timer::SetProgress(float progress) {
  // The progress is not clamped here. The handler is called at once, even when the timer is not
  // running; repeats and completion are left to the next running update.
  timeElapsed_ = timeSpan_ * progress;
  onProgressUpdate_(*this);
}

Ptr<Timer> Timer::EnableCallStack() {
  callStack_ = Diagnostics::CallStack();
  // This is the time of this call, which `ToString` writes first.
  createTime_ = DateTime::Now().ToString("HH_mm_ss");
  return Self();
}

std::string Timer::ToString() const {
  return Format("{0} {1} {2} {3} {4}", createTime_, name_, layer_, EnumeratorName(currentState_), Progress());
}

// Takes no handle of its own but uses the timer after callbacks have run, so the caller must hold
// one.
void Timer::Update(float deltaTime) {
  if (currentState_ != State::Running) return;
  if (!host_.Alive()) return Kill();

  // Completion is tested before time is added, so one update either completes the timer or
  // advances it.
  if (IsRunComplete()) {
    SetCurrentState(State::Completed);
  } else {
    timeElapsed_ += deltaTime;
    // Counts the whole repeats elapsed. A long step calls the handler once, however many it skips:
    // going from 0.9 to 3.2 with a repeat time of 1 moves the count from 0 to 3 in one call.
    if (const int repeats = TruncateToInt(timeElapsed_ / timeRepeat_); repeats != repeatCount_) {
      // Stored before the call, so that a `Reset` inside the handler is not overwritten.
      repeatCount_ = repeats;
      onRepeatChanged_(*this);
    }
  }
  // Also runs after completion, so the progress handler gets a last call after the completion
  // handler.
  onProgressUpdate_(*this);
}

Ptr<Timer> Timer::Start(std::string layer, bool autoStart) {
  // Set before `Run`, whose state callback may read the layer.
  layer_ = std::move(layer);
  return autoStart ? Run() : Self();
}

// Works only while a `Ptr` owns the timer, as `Create` arranges; otherwise `shared_from_this`
// throws.
Ptr<Timer> Timer::Self() { return std::static_pointer_cast<Timer>(shared_from_this()); }

Task<Timer::State> operator co_await(const Ptr<Timer>& timer) { return timer->GetAwaiter(); }

void TimerExtension::TryKill(const Ptr<Timer>& timer) {
  if (timer) timer->Kill();
}

bool TimerExtension::IsRunning(const Ptr<Timer>& timer) {
  return timer && timer->CurrentState() == Timer::State::Running;
}

}  // namespace game
