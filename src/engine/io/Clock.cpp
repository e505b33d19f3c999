/*
 * Answers from the system's clocks or from two atomic counters, as one flag decides at each
 * reading. MakeVirtual fills both counters before it raises the flag, Advance moves them together,
 * and MakeReal only lowers the flag.
 */
#include "engine/io/Clock.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace engine::Clock {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;

std::atomic<bool> isVirtual;
std::atomic<std::int64_t> virtualUnixMicroseconds;
std::atomic<std::int64_t> virtualSteadyMicroseconds;

template <typename SystemClock>
microseconds Read() {
  return duration_cast<microseconds>(SystemClock::now().time_since_epoch());
}

}  // namespace

std::int64_t UnixMilliseconds() {
  // Both sources count microseconds, so one division serves them: 1,500,999 becomes 1,500.
  return (isVirtual ? virtualUnixMicroseconds.load() : Read<std::chrono::system_clock>().count()) / 1000;
}

microseconds Steady() {
  return isVirtual ? microseconds(virtualSteadyMicroseconds) : Read<std::chrono::steady_clock>();
}

int UtcOffsetSeconds(std::int64_t unixSeconds) {
  const std::time_t moment = unixSeconds;
  std::tm local{};
  return localtime_r(&moment, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

void MakeVirtual(std::int64_t unixMilliseconds) {
  // Taken before the flag goes up, so steady time carries on from its present reading instead of
  // jumping.
  virtualSteadyMicroseconds = Steady().count();
  virtualUnixMicroseconds = unixMilliseconds * 1000;
  isVirtual = true;
}

void Advance(microseconds duration) {
  virtualUnixMicroseconds += duration.count();
  virtualSteadyMicroseconds += duration.count();
}

void MakeReal() { isVirtual = false; }

bool IsVirtual() { return isVirtual; }

void SetTimeZone(const std::string& zone) {
  // Captured on the first call, before setenv below can overwrite the variable; later calls with
  // an empty zone restore this value.
  static const std::optional<std::string> deviceZone = []() -> std::optional<std::string> {
    if (const char* value = std::getenv("TZ")) return value;
    return std::nullopt;
  }();
  if (!zone.empty() || deviceZone) {
    setenv("TZ", zone.empty() ? deviceZone->c_str() : zone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // localtime_r need not look at TZ again by itself, so the change is applied here.
  tzset();
}

}  // namespace engine::Clock
