/*
 * Turns the frame loop into tasks: a wait is a source with optional tests, kept in one of two
 * queues that a frame hook polls. A poll resolves the sources whose tests pass, which resumes
 * their flows at once, and then removes the waits that are no longer pending. Waits given up
 * through their owner leave the same way.
 */
#include "engine/tasks/Waits.h"

#include "engine/core/Reset.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

struct Wait {
  TaskSource<> source;
  int notBeforeFrame = 0;
  double (*clock)() = nullptr;
  double until = 0;
  std::optional<Callback<bool()>> condition;

  void Poll() const {
    if (Time::FrameCount() < notBeforeFrame || (clock && clock() < until) || !source.IsPending()) return;
    if (condition && !*condition) return source.Abandon();
    try {
      if (condition && !(*condition)()) return;
    } catch (...) {
      source.Reject(std::current_exception());
    }
    // Has no effect after the rejection above, as the source is no longer pending.
    source.Resolve();
  }
};

class WaitQueue {
 public:
  Task<> Add(Wait wait) { return waits_.emplace_back(std::move(wait)).source.GetTask(); }

  void Poll() {
    // The count is fixed beforehand, so a wait added by a resumed flow is first polled next time.
    for (size_t i = 0, count = waits_.size(); i < count; ++i) waits_[i].Poll();
    std::erase_if(waits_, [](const Wait& wait) { return !wait.source.IsPending(); });
  }

 private:
  std::deque<Wait> waits_;  // A resumed flow adds waits while one is being polled.
};

Resettable<WaitQueue> afterUpdate, afterDrawing;
const FrameHook updateHook(Phase::Waits, [] { afterUpdate->Poll(); });
const FrameHook drawingHook(Phase::EndOfFrame, [] { afterDrawing->Poll(); });

Task<> WaitOn(double (*clock)(), float seconds, Owner owner) {
  // 0.1f is about 0.1000000015 as a double, so without this a clock at 0.1 would miss the deadline
  // and cost another frame.
  constexpr double kRounding = 1e-6;
  return afterUpdate->Add({TaskSource<>(owner), Time::FrameCount() + 1, clock, clock() + seconds - kRounding});
}

}  // namespace

Task<> NextFrame(Owner owner) { return afterUpdate->Add({TaskSource<>(owner), Time::FrameCount() + 1}); }
Task<> EndOfFrame(Owner owner) { return afterDrawing->Add({TaskSource<>(owner)}); }
Task<> WaitSeconds(float seconds, Owner owner) { return WaitOn(&Time::Now, seconds, owner); }
Task<> WaitRealSeconds(float seconds, Owner owner) { return WaitOn(&Time::RealNow, seconds, owner); }

Task<> WaitUntil(Callback<bool()> condition) {
  if (condition()) return {};
  return afterUpdate->Add({.source = TaskSource<>(kNoOwner), .condition = std::move(condition)});
}

}  // namespace engine
