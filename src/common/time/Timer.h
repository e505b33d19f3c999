#pragma once

#include <string>

#include "common/Prelude.h"

namespace engine {
class Curve;
}

namespace game {

// A delay, repeat or tween that `TimerManager` ticks once a frame on scaled time. It runs whether or not its handle is
// kept, until it is killed.
//
//   countDown_ = Timer::Repeat(120, 1, {this, &Window::Refresh})->BindHost(this);
//   if (co_await Timer::DelayAction(2) == Timer::State::Completed) ...
//
// It completes on the tick after the one that reached its span, and calls at most one repeat a tick.
// A failing callback ends that frame's pass over the timers.
class Timer final : public Object {
 public:
  enum class State { Idle = 0, Running = 1, Killed = 2, Completed = 3 };
  using Handler = Callback<void(Timer&)>;
  using StateHandler = Callback<void(State, Timer&)>;

  // Idle, with nothing set.
  static Ptr<Timer> Create();
  static Ptr<Timer> DelayAction(float timeSpan, Handler action = {}, std::string layer = {}, bool autoStart = true);
  static Ptr<Timer> DelayActionNextFrame(Handler action = {}, std::string layer = {}, bool autoStart = true);
  // The last report is exactly 1 and comes after the completion callback.
  static Ptr<Timer> Tween(float timeSpan, Callback<void(float)> progress, std::string layer = {});
  static Ptr<Timer> Tween(float timeSpan, Callback<void(float)> progress, const Curve& curve, std::string layer = {});
  static Ptr<Timer> Repeat(float timeSpan, float timeRepeat, Handler repeatAction, Handler onComplete = {},
                           std::string layer = {}, bool autoStart = true);
  static Ptr<Timer> EndlessRepeat(float timeRepeat, Handler action, std::string layer = {}, bool autoStart = true);
  // A stopwatch: it also counts the time that the application spends out of focus.
  static Ptr<Timer> Endless(std::string layer = {}, bool autoStart = true);
  static Ptr<Timer> UpdateInEveryFrame(Handler action, std::string layer = {}, bool autoStart = true);
  // Killed, not completed, once the predicate holds or its owner is gone.
  static Ptr<Timer> UpdateUntilReturnTrue(Callback<bool()> predication, std::string layer = {}, bool autoStart = true);

  // The empty layer is that of all timers which were given none.
  static void KillTimerByLayer(std::string_view layer);

  Ptr<Timer> SetLayer(std::string layer);
  Ptr<Timer> SetTimeSpan(float timeSpan);
  Ptr<Timer> SetTimeRepeat(float timeRepeat);
  Ptr<Timer> SetIsEndless(bool isEndless);
  Ptr<Timer> SetIsAutoKill(bool isAutoKill);
  Ptr<Timer> SetIsCountSleepTime(bool isCountSleepTime);
  Ptr<Timer> SetOnStateChanged(StateHandler onStateChanged);
  Ptr<Timer> SetOnProgressUpdate(Handler onProgressUpdate);
  Ptr<Timer> SetOnRepeatChanged(Handler onRepeatChanged);
  Ptr<Timer> SetOnComplete(Handler onComplete);
  Ptr<Timer> SetName(std::string name);
  // Kills the timer at its first tick after the host (a node, a component, any object) is destroyed.
  Ptr<Timer> BindHost(Owner host);

  Ptr<Timer> Run();
  Ptr<Timer> Pause();
  Ptr<Timer> Reset();
  Ptr<Timer> Restart();
  // Final: running it again does not save it. `TryKill` also takes a handle that is none.
  void Kill();

  // What `co_await timer` waits for: `Completed` if it ran to its end, else `Killed`. Done at once if it has ended.
  Task<State> GetAwaiter();

  State CurrentState() const { return currentState_; }
  void SetCurrentState(State state);
  float Progress() const;
  void SetProgress(float progress);
  float TimeElapsed() const { return timeElapsed_; }
  float TimeLeft() const { return timeSpan_ - timeElapsed_; }
  int RepeatCount() const { return repeatCount_; }
  bool IsRunComplete() const { return !isEndless_ && TimeLeft() <= 0; }
  bool IsCountSleepTime() const { return isCountSleepTime_; }
  const std::string& Layer() const { return layer_; }

  // Notes where and when it was called, to track down a timer that nobody kills.
  Ptr<Timer> EnableCallStack();
  const std::string& CreateTime() const { return createTime_; }
  const std::string& CallStack() const { return callStack_; }
  std::string ToString() const;

 private:
  friend class TimerManager;

  Timer() = default;

  void Update(float deltaTime);
  Ptr<Timer> Start(std::string layer, bool autoStart);
  Ptr<Timer> Self();

  // What every tick reads comes first, to share cache lines.
  State currentState_ = State::Idle;
  float timeSpan_ = 0;
  float timeRepeat_ = 0;
  float timeElapsed_ = 0;
  int repeatCount_ = 0;
  bool isEndless_ = false;
  bool isAutoKill_ = false;
  bool isCountSleepTime_ = false;
  bool unregistered_ = false;
  Life host_ = Life::Endless();
  Handler onProgressUpdate_;

  Handler onRepeatChanged_;
  Handler onComplete_;
  StateHandler onStateChanged_;
  bool ranToEnd_ = false;
  TaskSource<State> ended_;
  std::string layer_;
  std::string name_;
  std::string createTime_;
  std::string callStack_;
};

Task<Timer::State> operator co_await(const Ptr<Timer>& timer);

// For handles that may be none.
inline namespace TimerExtension {
void TryKill(const Ptr<Timer>& timer);
bool IsRunning(const Ptr<Timer>& timer);
}  // namespace TimerExtension

}  // namespace game
