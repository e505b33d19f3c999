/*
 * Checks how coroutine tasks, events and timed waits behave when their owners are destroyed, their
 * sources vanish or a handler fails. Waiter supplies coroutines and a handler that outlive or
 * destroy their own component. Tests settle a TaskSource by hand or step frames and time, then
 * read results. Shared pointers passed into coroutines reveal by their use count whether the
 * coroutine's memory has been freed.
 */
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Promise.h"
#include "engine/tasks/Waits.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using TaskTest = test::EngineTest;

class Waiter : public Component {
 public:
  Task<> AwaitThenTouch(Task<int> reply, std::shared_ptr<int> seen) {
    value = co_await reply;
    *seen = IsDestroyed() ? -value : value;
  }
  // The unnamed parameter is still copied into the coroutine's frame, so the caller's use count
  // drops only when that frame is freed.
  Task<> AwaitOwnSource(std::shared_ptr<int> /*held*/) {
    answer = TaskSource<int>(this);
    value = co_await answer.GetTask();
  }
  Task<> UseNodeLater() {
    co_await NextFrame();
    node->SetName("too late");
  }
  void DestroySelf() {
    // The write after the destruction is deliberate: the component's memory has to last until its
    // running method returns.
    node->DestroyNow();
    value = 1;
  }

  int value = 0;
  TaskSource<int> answer;
};

Task<int> Twice(Task<int> inner, std::shared_ptr<int> /*held*/) { co_return 2 * co_await inner; }

Task<int> Fail() {
  co_await NextFrame();
  throw Error("broken");
}

TEST_F(TaskTest, ComponentDestroyedMidAwaitKeepsItsMemoryAndUsingItsNodeIsOnlyLogged) {
  const Ref<Waiter> waiter = Node::Create()->Add<Waiter>();
  const TaskSource<int> reply(kNoOwner);
  const auto seen = std::make_shared<int>();
  // The returned task is dropped, yet the flow runs on and is resumed by the reply.
  waiter->AwaitThenTouch(reply.GetTask(), seen);
  waiter->UseNodeLater();
  waiter->node->DestroyNow();
  ExpectError("none or was destroyed");
  Frame(2);

  EXPECT_FALSE(waiter);
  reply.Resolve(7);
  // The coroutine did resume with 7, and found its component destroyed, hence the minus sign.
  EXPECT_EQ(*seen, -7);
  EXPECT_EQ(detail::Flow::Count(), 0);
}

TEST_F(TaskTest, FlowsThatCanNeverResumeAreFreedWithThoseAwaitingThem) {
  const auto held = std::make_shared<int>();
  Task<int> outer;
  {
    const TaskSource<int> dropped(kNoOwner);
    outer = Twice(Twice(dropped.GetTask(), held), held);
    // One count is the test's own and two belong to the nested coroutine frames.
    EXPECT_EQ(held.use_count(), 3);
  }
  EXPECT_TRUE(outer.IsAbandoned());
  EXPECT_TRUE(Twice(Never<int>(), held).IsAbandoned());

  // The flow keeps the component, whose source keeps the flow.
  const Ref<Waiter> waiter = Node::Create()->Add<Waiter>();
  waiter->AwaitOwnSource(held);
  waiter->node->Destroy();
  Frame();
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(detail::Flow::Count(), 0);
}

TEST_F(TaskTest, HandlersMayDestroyTheirOwnerFailOrEditTheEvent) {
  const Ref<Waiter> waiter = Node::Create()->Add<Waiter>();
  Event<int> event;
  std::vector<int> calls;
  event.Add(waiter, &Waiter::DestroySelf);
  // Never runs: the handler before it destroys the waiter that owns both, so no -1 appears in the
  // calls.
  event.Add(waiter, [&] { calls.push_back(-1); });
  event.Add(kNoOwner, [] { throw Error("bad handler"); });
  event.Add(kNoOwner, [&](int n) {
    calls.push_back(n);
    // Editing the event during a raise is allowed. The handler added here first hears the next
    // raise, which yields 2 * 10 = 20.
    event.Clear();
    event.Add(kNoOwner, [&](int later) { calls.push_back(later * 10); });
  });

  ExpectError("bad handler");
  event.Raise(1);
  event.Raise(2);
  EXPECT_THAT(calls, testing::ElementsAre(1, 20));
}

TEST_F(TaskTest, HandlersAreEqualByReceiverAndMethod) {
  Waiter a, b;
  Event<> event;
  event.Add(&a, &Waiter::DestroySelf);
  event.Add(&b, &Waiter::DestroySelf);
  // Same receiver but another method, so nothing is removed.
  event.Remove(&a, &Waiter::UseNodeLater);
  EXPECT_EQ(event.Count(), 2);
  event.Remove(&a, &Waiter::DestroySelf);
  EXPECT_EQ(event.Count(), 1);
}

TEST_F(TaskTest, CombinatorsChainRecoverRaceAndJoin) {
  const TaskSource<int> slow(kNoOwner), fast(kNoOwner);
  const Task<int> first = Race<int>({slow.GetTask(), fast.GetTask()});
  const auto both = All<int>({slow.GetTask(), fast.GetTask()});
  const Task<int> recovered = Catch(Then(Fail(), [](int) { return 1; }), [](const std::exception_ptr&) { return 2; });

  fast.Resolve(5);
  EXPECT_EQ(first.Result(), 5);
  EXPECT_FALSE(both.IsDone());
  slow.Resolve(4);
  // Results follow the order of the arguments, not of completion: slow comes first although it was
  // resolved last.
  EXPECT_THAT(both.Result(), testing::ElementsAre(4, 5));
  // Fail throws only after a frame. The error skips the Then callback, and Catch turns it into 2.
  Frame();
  EXPECT_EQ(recovered.Result(), 2);
}

TEST_F(TaskTest, ScaledWaitsStandStillAtTimeScaleZero) {
  const Task<> scaled = WaitSeconds(1), real = WaitRealSeconds(1);
  Time::SetScale(0);
  Advance(2s);
  EXPECT_TRUE(real.IsDone());
  EXPECT_FALSE(scaled.IsDone());
  // At double speed, 500 ms of real time complete the full scaled second, so nothing had been
  // counted while the scale was zero.
  Time::SetScale(2);
  Advance(500ms);
  EXPECT_TRUE(scaled.IsDone());
}

}  // namespace
}  // namespace engine
