#include "bench/Bench.h"

#include <cstdlib>
#include <new>

#include "engine/io/Pending.h"
#include "support/Environment.h"

namespace {
thread_local int64_t allocations = 0;
thread_local int64_t standInAllocations = 0;
}  // namespace

void* operator new(size_t size) {
  ++(engine::Pending::Waiting() ? standInAllocations : allocations);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace bench {

int64_t Allocations() { return allocations; }
int64_t StandInAllocations() { return standInAllocations; }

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
