/*
 * Replaces the program's global `operator new` and `operator delete` with counting ones, and
 * supplies its `main`. A call on the main thread goes to one of two plain counters, chosen by
 * whether the thread is waiting at that moment; the other threads share an atomic one.
 * CountAllocations subtracts two readings of the first counter and hands the benchmark the
 * difference, averaged over its iterations.
 */
#include "bench/Bench.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "engine/io/Pending.h"
#include "support/Environment.h"

namespace {
thread_local int64_t allocations = 0;
thread_local int64_t standInAllocations = 0;
std::atomic<int64_t> otherThreadAllocations = 0;
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

void* operator new(size_t size) {
  if (std::this_thread::get_id() != kMainThread) {
    otherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
  } else {
    ++(engine::Pending::Waiting() ? standInAllocations : allocations);
  }
  // malloc(0) may return null, which would pass for a failure here, so an empty request takes one
  // byte.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace bench {

int64_t Allocations() { return allocations; }
int64_t StandInAllocations() { return standInAllocations; }
int64_t OtherThreadAllocations() { return otherThreadAllocations.load(std::memory_order_relaxed); }

CountAllocations::~CountAllocations() {
  const auto made = static_cast<double>(Allocations() - before_);
  state_.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

}  // namespace bench

int main(int argc, char** argv) {
  test::PrepareProcess();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
