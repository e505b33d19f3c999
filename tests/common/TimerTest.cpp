/*
 * Drives timers, a callback queue and an interval trigger through simulated time and compares the
 * order of their callbacks with an expected string. Callbacks and coroutines append to one shared
 * trace, so a single comparison shows what ran, how often and in which order. Ticks are 0.25 s,
 * which binary floating point holds exactly, so elapsed times need no tolerance. The number of
 * registered timers then tells whether finished ones have left the manager.
 */
#include "common/flow/CallbackQueue.h"
#include "common/text/Format.h"
#include "common/time/IntervalTrigger.h"
#include "common/time/TimerManager.h"
#include "common/value/Enums.h"
#include "engine/anim/Curve.h"
#include "engine/io/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using testing::ElementsAre;

class Timers : public test::EngineTest {
 protected:
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) Step(0.25f);
  }
  // The text is captured by value because the handler runs in later ticks, when the argument is
  // gone.
  Timer::Handler Note(std::string text) {
    return {kNoOwner, [this, text] { trace += text; }};
  }
  // Callers drop the returned task and the coroutine still runs on. The pointer is taken by value,
  // so the suspended frame holds its own reference.
  Task<> Await(Ptr<Timer> timer) {
    const Timer::State state = co_await timer;
    trace += "awaited " + EnumeratorName(state) + ";";
  }
  static int Registered() { return TimerManager::Instance()->GetCurrentList().Count(); }

  std::string trace;
};

TEST_F(Timers, RepeatCompletesOneTickAfterItsSpan) {
  const Ptr<Timer> timer = Timer::Repeat(1, 0.5f, Note("r"), Note("c"))->SetOnProgressUpdate(Note("."));
  timer->SetOnStateChanged({kNoOwner, [&](Timer::State state, Timer&) { trace += Concat("<", state, ">"); }});
  Tick(7);
  // At 0.5 s and 1 s the repeat runs before that tick's progress update. The fifth tick completes
  // the timer: state 3 precedes the completion callback, 2 follows it, and the last two ticks add
  // nothing.
  EXPECT_EQ(trace, ".r..r.<3>c<2>.");
  EXPECT_EQ(Registered(), 0);
}

TEST_F(Timers, ALongTickFiresOneRepeat) {
  const Ptr<Timer> timer = Timer::EndlessRepeat(0.1f, Note("r"));
  const Ptr<Timer> noInterval = Timer::EndlessRepeat(0, Note("z"));
  Tick(2);
  EXPECT_EQ(trace, "rzr");
  // 0.5 s over 0.1 s makes 5 repeats, though only one callback ran in each tick.
  EXPECT_EQ(timer->RepeatCount(), 5);
  EXPECT_EQ(noInterval->RepeatCount(), INT_MAX);
}

TEST_F(Timers, StandStillAtTimeScaleZeroAndWhilePaused) {
  const Ptr<Timer> timer = Timer::UpdateInEveryFrame(Note("."));
  Tick();
  Time::SetScale(0);
  Tick();
  Time::SetScale(2);
  timer->Pause();
  Tick();
  timer->Run();
  Tick();
  EXPECT_EQ(trace, "...");
  // 0.25 s from the first tick plus 0.25 s at scale 2 from the last; the two ticks between add no
  // time.
  EXPECT_EQ(timer->TimeElapsed(), 0.75f);
  EXPECT_EQ(timer->Restart()->TimeElapsed(), 0);
}

TEST_F(Timers, DieWithTheirHost) {
  const Ref<Node> window = Node::Create();
  Await(Timer::UpdateInEveryFrame(Note("."))->BindHost(window));
  Timer::UpdateInEveryFrame(Note("never"))->BindHost(Ref<Node>());
  Tick();
  window->DestroyNow();
  Tick();
  EXPECT_EQ(trace, ".awaited Killed;");
  EXPECT_EQ(Registered(), 0);
}

TEST_F(Timers, ResumeEveryWaiterEvenALateOne) {
  const Ptr<Timer> completing = Timer::DelayActionNextFrame(Note("c;"));
  Await(completing);
  Await(completing);
  Tick();
  // The timer has already completed, so this waiter resumes without a further tick.
  Await(completing);
  EXPECT_EQ(std::exchange(trace, ""), "c;awaited Completed;awaited Completed;awaited Completed;");

  const Ptr<Timer> killed = Timer::DelayAction(5, Note("never"));
  TryKill(killed);
  TryKill(nullptr);
  Await(killed);
  Await(Timer::UpdateUntilReturnTrue([] { return true; }));
  Tick();
  EXPECT_EQ(trace, "awaited Killed;awaited Killed;");
}

TEST_F(Timers, TweensEndExactlyAtOne) {
  List<float> eased, instant;
  Timer::Tween(0.5f, {kNoOwner, [&](float t) { eased.push_back(t); }}, Curve::Linear(0, 0, 1, 10));
  Timer::Tween(0, {kNoOwner, [&](float t) { instant.push_back(t); }});
  Tick(4);
  // The curve turns 0.5 into 5 and 1 into 10. The second 10 comes from the tick that completes the
  // tween.
  EXPECT_THAT(eased, ElementsAre(5, 10, 10));
  EXPECT_THAT(instant, ElementsAre(1));
}

// The share of the span gone, clamped: a span of no length reads done, a negative one never gets under way.
TEST_F(Timers, ProgressIsTheShareOfTheSpanGoneClamped) {
  const Ptr<Timer> timer = Timer::Create();
  for (const auto& [span, elapsed, progress] :
       {std::tuple(2.f, 0.5f, 0.25f), {2.f, 3.f, 1.f}, {0.f, 0.f, 1.f}, {-2.f, 1.f, 0.f}}) {
    timer->SetTimeSpan(span);
    timer->SetProgress(0);
    // The divisor 1 avoids dividing by an empty span. For a span of 2 and 3 s elapsed, the share
    // set is 1.5 and reads back as 1.
    timer->SetProgress(elapsed / (span == 0 ? 1 : span));
    EXPECT_FLOAT_EQ(timer->Progress(), progress) << span << " " << elapsed;
  }
}

TEST_F(Timers, CallbacksMayCreateAndKillTimers) {
  Timer::DelayActionNextFrame({kNoOwner, [&] {
                                 // A timer created during a pass waits for the next one, so the
                                 // first tick leaves the trace empty.
                                 Timer::DelayActionNextFrame(Note("late;"));
                                 Timer::KillTimerByLayer("battle");
                               }});
  Timer::DelayActionNextFrame(Note("never"), "battle")->SetOnStateChanged([] {
    // These join the layer while it is being killed, and all 100 survive.
    for (int i = 0; i < 100; ++i) Timer::Endless("battle");
  });
  Tick();
  EXPECT_EQ(trace, "");
  Tick();
  EXPECT_EQ(trace, "late;");
  EXPECT_EQ(Registered(), 100);
}

TEST_F(Timers, RestartingOnCompletionSuppressesItButAKillIsFinal) {
  const Ptr<Timer> timer = Timer::DelayActionNextFrame(Note("never"));
  timer->SetOnStateChanged([](Timer::State state, Timer& self) {
    // The state handler runs before the completion callback, which is why restarting here keeps
    // that callback from running.
    if (state == Timer::State::Completed) self.Restart();
  });
  Tick(2);
  EXPECT_TRUE(IsRunning(timer));
  TryKill(timer);
  timer->Run();
  Tick();
  EXPECT_EQ(Registered(), 0);
  EXPECT_EQ(trace, "");
}

TEST_F(Timers, AFailingCallbackEndsThatFramesPassOnly) {
  ExpectError("boom");
  Await(Timer::DelayActionNextFrame([] { throw Error("boom"); }));
  Timer::DelayActionNextFrame(Note("second;"));
  Tick();
  // The throwing timer still counts as completed; the one behind it is only put off to the next
  // tick.
  EXPECT_EQ(trace, "awaited Completed;");
  Tick();
  EXPECT_EQ(trace, "awaited Completed;second;");
  EXPECT_EQ(Registered(), 0);
}

TEST_F(Timers, OnlyThoseThatCountSleepCatchUp) {
  const Ptr<Timer> stopwatch = Timer::Endless();
  const Ptr<Timer> paused = Timer::Endless({}, false);
  const Ptr<Timer> ordinary = Timer::DelayAction(100);
  Clock::MakeVirtual(1'700'000'000'000);
  FrameLoop::SetFocused(false);
  Clock::Advance(90s);
  // No tick follows, so the stopwatch gains its 90 s from the return of focus alone.
  FrameLoop::SetFocused(true);
  EXPECT_EQ(stopwatch->TimeElapsed(), 90);
  EXPECT_EQ(paused->TimeElapsed(), 0);
  EXPECT_EQ(ordinary->TimeElapsed(), 0);
}

TEST_F(Timers, TriggerDropsTheExcessAndQueueRunsOneAtATime) {
  CallbackQueue queue;
  for (const char* text : {"a", "b", "c"}) queue.Enqueue({kNoOwner, [this, text] { trace += text; }});
  IntervalTrigger trigger({kNoOwner, [&] { queue.Trigger(); }}, 1);
  for (int i = 0; i < 8; ++i) {
    trace += '.';
    trigger.Update(0.4f);
  }
  // Steps of 0.4 s pass the 1 s interval at 1.2 s. The 0.2 s over is dropped, so the second firing
  // again takes three updates, and c is still queued at the end.
  EXPECT_EQ(trace, "...a...b..");
}

}  // namespace
}  // namespace game
