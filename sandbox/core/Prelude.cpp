/*
 * Reads the device's clock plus a process-wide offset, unless a DueMoment on the current thread
 * has put a job's due moment in its place.
 */
#include "sandbox/core/Prelude.h"

#include <algorithm>
#include <atomic>

#include "engine/io/Clock.h"

namespace sandbox {

namespace {

std::atomic<int64_t> clockAhead = 0;
thread_local std::optional<int64_t> dueMoment;

int64_t ClockNow() { return Clock::UnixMilliseconds() + clockAhead; }

}  // namespace

int64_t Now() { return dueMoment.value_or(ClockNow()); }

DueMoment::DueMoment(int64_t moment) : outer_(std::exchange(dueMoment, moment)) {}

DueMoment::~DueMoment() { dueMoment = outer_; }

int64_t ClockToday() { return ClockNow() / kDay; }

bool RunningLate() { return dueMoment && *dueMoment < ClockNow(); }

int64_t Lateness() { return dueMoment ? std::max<int64_t>(0, ClockNow() - *dueMoment) : 0; }

void SetClockAhead(int64_t milliseconds) { clockAhead = milliseconds; }

int64_t ClockAhead() { return clockAhead; }

int SecondsUntil(int64_t moment) {
  // Adding 999 before the division rounds up: 1 ms left gives 1000 / 1000 = 1, and 1001 ms give 2.
  return static_cast<int>(std::max<int64_t>(moment - Now() + kSecond - 1, 0) / kSecond);
}

}  // namespace sandbox
