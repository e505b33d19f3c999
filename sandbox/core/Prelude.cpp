#include "sandbox/core/Prelude.h"

#include <atomic>

#include "engine/io/Clock.h"

namespace sandbox {

namespace {

std::atomic<int64_t> clockAhead = 0;

}  // namespace

int64_t Now() { return Clock::UnixMilliseconds() + clockAhead; }

void SetClockAhead(int64_t milliseconds) { clockAhead = milliseconds; }

int64_t ClockAhead() { return clockAhead; }

int SecondsUntil(int64_t moment) {
  return static_cast<int>(std::max<int64_t>(moment - Now() + kSecond - 1, 0) / kSecond);
}

}  // namespace sandbox
