#include "bench/Bench.h"

#include <cstdlib>
#include <new>

#include "support/Environment.h"

namespace {
thread_local int64_t allocations = 0;
}

void* operator new(size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace bench {

int64_t Allocations() { return allocations; }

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
