#include <gmock/gmock.h>

#include "support/Environment.h"

// The drivers keep memory until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\nleak:libEGL\nleak:libLLVM\nleak:libfontconfig\nleak:libdbus\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// The software rasteriser's threads synchronise in ways that the thread checker cannot see.
extern "C" const char* __tsan_default_suppressions() { return "race:_dri.so\n"; }
extern "C" const char* __asan_default_options() { return "malloc_context_size=12:quarantine_size_mb=64"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// Weak, because the benchmarks share this harness and bring their own.
[[gnu::weak]] int main(int argc, char** argv) {
  test::PrepareProcess();
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
