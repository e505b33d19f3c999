/*
 * Exercises code that runs across frames: work handed to the main thread, coroutine waits tied to
 * a view, an awaited tween and a state machine. The tests drive time by hand with Frame and
 * Advance, then look at what has happened so far. View flows report through a shared step counter,
 * while the machine's states append their hooks to one trace string, so a single comparison checks
 * both which hooks ran and in what order.
 */
#include <thread>

#include "common/flow/MainThreadSynchronizer.h"
#include "common/flow/StateMachine.h"
#include "common/flow/TweenerAwaiterExte.h"
#include "common/flow/ViewWaits.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Time.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using testing::ElementsAre;
using Flows = test::EngineTest;

TEST_F(Flows, DispatchRunsOnTheMainThreadInOrder) {
  List<int> order;
  const auto dispatch = [&](int n) { MainThreadSynchronizer::Dispatch([&order, n] { order.push_back(n); }); };
  // The join guarantees that 1, 2 and 3 are queued before the main thread dispatches 0. That call
  // runs at once, so 0 comes first and the queued ones wait for the next frame.
  std::thread([&] {
    for (int n : {1, 2, 3}) dispatch(n);
  }).join();
  dispatch(0);
  EXPECT_THAT(order, ElementsAre(0));
  Frame();
  EXPECT_THAT(order, ElementsAre(0, 1, 2, 3));
}

// Its flow takes the counter by value, so the coroutine frame holds a share of it and the count
// stays readable after the view is gone.
struct View : Component {
  Task<> Play(Ptr<int> steps) {
    co_await WaitForUpdate(this);
    ++*steps;
    co_await WaitForSeconds(this, 1);
    ++*steps;
  }
};

TEST_F(Flows, ViewWaitsCountScaledTime) {
  const auto steps = New<int>();
  Node::Create()->Add<View>()->Play(steps);
  // The frame wait still passes while time is stopped, giving step 1; the one-second wait makes no
  // progress until the scale is back at 1.
  Time::SetScale(0);
  Advance(2s);
  EXPECT_EQ(*steps, 1);
  Time::SetScale(1);
  Advance(1.1s);
  EXPECT_EQ(*steps, 2);
}

TEST_F(Flows, AClosedViewsFlowNeverResumesAndIsFreed) {
  const std::function<void(Ref<View>)> ways[] = {
      [](Ref<View> view) { view->node->Destroy(); },
      [](Ref<View> view) { view->Destroy(); },
      [](Ref<View> view) { view->node->Parent()->SetActive(false); },
      [](Ref<View> view) {
        // Switching off ends the flow for good; switching on again in the same frame does not
        // revive it.
        view->SetActive(false);
        view->SetActive(true);
      },
  };
  for (const auto& close : ways) {
    const auto steps = New<int>();
    const Ref<View> view = Node::Create("view", Node::Create())->Add<View>();
    view->Play(steps);
    // Brings the flow past its first wait, so that closing finds it suspended in the one-second
    // wait.
    Frame(2);
    close(view);
    Advance(2s);
    EXPECT_EQ(*steps, 1);
    // Being the sole holder shows that the coroutine frame was destroyed and not merely left
    // suspended.
    EXPECT_TRUE(steps.IsOnlyHolder());
  }
  EXPECT_TRUE(WaitForUpdate(nullptr).IsAbandoned());
}

TEST_F(Flows, AnInactiveViewWaitsAnywayWithAWarning) {
  const Ref<View> view = Node::Create("shop")->Add<View>();
  view->SetActive(false);
  const Task<> wait = WaitForSeconds(view, 0.5f);
  Advance(0.6s);
  EXPECT_TRUE(wait.IsDone());
  EXPECT_EQ(Logged("shop shop 没有激活"), 1);
}

TEST_F(Flows, ATweenIsAwaitedUntilItStops) {
  const auto wait = TweenerAwaiterExte::GetAwaiter(Tweens::Scale(Node::Create(), 2, 1));
  Advance(0.8s);
  EXPECT_FALSE(wait.IsDone());
  Advance(0.4s);
  // A tween that ran to its end also reports Killed, so this result does not tell finishing from
  // being stopped.
  EXPECT_EQ(wait.Result(), Timer::State::Killed);
}

// Writes + on enter, - on exit and a dot on update. A parameter given to OnEnter names the state
// to move to at once; it must hold a const char*, as any_cast throws for another type such as
// std::string.
struct Traced : State<std::string*> {
  using State::State;
  void OnEnter(const std::any& param) override {
    *Owner += "+" + ToString();
    if (param.has_value()) FSM->ForceChangeState(std::any_cast<const char*>(param));
  }
  void OnExit() override { *Owner += "-" + ToString(); }
  void Update() override { *Owner += "."; }
};
struct Rest : Traced {
  using Traced::Traced;
};
struct March : Traced {
  using Traced::Traced;
};

class Machine : public test::EngineTest {
 protected:
  Machine() {
    // Init enters Rest before the listener is attached, so the trace starts with a bare +Rest.
    machine.Init<Rest>({New<Rest>(&trace), New<March>(&trace)});
    machine.OnStateChanged.Add(kNoOwner, [this](Ptr<IState> from, Ptr<IState> to) {
      trace += "(" + from->ToString() + ">" + to->ToString() + ")";
    });
  }

  // Declared before machine and so destroyed after it; the states keep its address.
  std::string trace;
  StateMachine machine;
};

TEST_F(Machine, APendingChangeHappensAtTheNextUpdateUnlessCancelled) {
  EXPECT_EQ(machine.PreviousStateName(), "null");
  machine.PendingChangeState<March>();
  // Forcing the state that is already current runs no hooks but drops the pending March. The same
  // request by index, further down, leaves the pending change in place, so the second Update
  // enters March.
  machine.ForceChangeState<Rest>();
  machine.Update();
  machine.PendingChangeState<March>();
  machine.ForceChangeStateByIndex(0);
  machine.Update();
  machine.Destroy();
  EXPECT_EQ(trace, "+Rest.-Rest+March(Rest>March).-March");
  EXPECT_EQ(machine.GetCurrentStateIndex(), machine.GetStateIndex<March>());
  // March derives from Traced, yet asking for the base type fails: the check wants the exact type.
  EXPECT_FALSE(machine.CheckCurrentState<Traced>());
}

TEST_F(Machine, AnEnterHookMayChangeStateAgain) {
  machine.ForceChangeState<March>("Rest");
  // March's enter hook moves on to Rest before the outer change has notified anyone. The inner
  // change reports first, and the outer one then reports the states as they stand by that time, so
  // March>Rest appears twice.
  EXPECT_EQ(trace, "+Rest-Rest+March-March+Rest(March>Rest)(March>Rest)");
}

TEST_F(Machine, BadRequestsChangeNothing) {
  machine.PendingChangeState("rest");
  EXPECT_THAT([&] { machine.Update(); }, testing::ThrowsMessage<Error>(testing::StrEq("fsm: Invalid state name rest")));
  EXPECT_THROW(machine.ForceChangeStateByIndex(2), IndexError);
  // The failed name, wrong merely in case, was dropped when it threw, so this Update runs normally
  // and adds the single dot.
  machine.Update();
  EXPECT_EQ(trace, "+Rest.");
  EXPECT_THROW(machine.Init({New<Rest>(&trace), New<Rest>(&trace)}), KeyError);
}

}  // namespace
}  // namespace game
