#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

/// How many times this thread has called `operator new`.
int64_t Allocations();

/// Reports the allocations made while it lives as the counter `allocs`, per iteration.
class CountAllocations {
 public:
  explicit CountAllocations(benchmark::State& state) : state_(state), before_(Allocations()) {}
  ~CountAllocations();

 private:
  benchmark::State& state_;
  int64_t before_;
};

}  // namespace bench
