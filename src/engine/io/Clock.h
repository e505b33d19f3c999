#pragma once

#include <chrono>
#include <cstdint>
#include <string>

/// The device's wall clock and time zone. Frame time is `Time`. Safe on any thread.
namespace engine::Clock {

/// Since 1970-01-01 00:00 UTC.
std::int64_t UnixMilliseconds();
/// Since an arbitrary moment; unmoved when the player sets the device's clock. Network time-outs run on it.
std::chrono::microseconds Steady();

/// What to add to universal time at that moment to get local time, daylight saving included.
int UtcOffsetSeconds(std::int64_t unixSeconds);

/// Stops the clock at the given moment; from then on only `Advance` moves it. Outlives a reset.
void MakeVirtual(std::int64_t unixMilliseconds);
void Advance(std::chrono::microseconds duration);
void MakeReal();
bool IsVirtual();

/// A zone name ("Asia/Seoul") or POSIX rule ("KST-9") for this process; empty goes back to the device's.
void SetTimeZone(const std::string& zone);

}  // namespace engine::Clock
