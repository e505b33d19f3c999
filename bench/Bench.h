#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

/// How many times this thread has called `operator new` for the program's own work.
int64_t Allocations();
/// How many times it has called it while waiting for a server of this process to answer, and for that server's work:
/// the sandbox's, in a benchmark of the whole client.
int64_t StandInAllocations();
/// How many times all threads but the main one have called it: the I/O thread's, both sides' sockets in a benchmark of
/// the whole client.
int64_t OtherThreadAllocations();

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
