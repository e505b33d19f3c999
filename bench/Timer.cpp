#include "common/time/Timer.h"

#include "bench/Bench.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"

namespace game {
namespace {

// One frame with 10,000 one-second count-downs, spread over the second as those of real windows are.
void TimerTick(benchmark::State& state) {
  constexpr int kTimers = 10'000;
  constexpr int kFramesPerSecond = 30;
  int64_t repeats = 0;
  const Ref<Node> host = Node::Create("window");
  for (int frame = 0; frame < kFramesPerSecond; ++frame) {
    for (int i = frame; i < kTimers; i += kFramesPerSecond) {
      Timer::EndlessRepeat(1, {host, [&repeats] { ++repeats; }})->BindHost(host);
    }
    FrameLoop::Step(1.f / kFramesPerSecond);
  }
  {
    const bench::CountAllocations allocations(state);
    for (auto _ : state) FrameLoop::Step(1.f / kFramesPerSecond);
  }
  benchmark::DoNotOptimize(repeats);
  FrameLoop::Shutdown();
}
BENCHMARK(TimerTick)->Name("Timer/Tick")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
