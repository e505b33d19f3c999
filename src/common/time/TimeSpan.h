/*
 * Represents a duration as a single tick count from which all other readings are computed, so
 * there are no separate components to keep in step. The component methods give one position of the
 * clock notation, while the `Total` methods express the entire span in one unit. For 90,061
 * seconds, `Days`, `Hours`, `Minutes` and `Seconds` are 1 each, but `TotalHours` is about 25.02.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// A signed length of time in units of 100 nanoseconds. Components truncate toward zero, so those of a negative span
// are negative. Arithmetic saturates.
struct TimeSpan {
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  int64_t Ticks = 0;

  // These round to whole milliseconds.
  static TimeSpan FromMilliseconds(double milliseconds);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromDays(double days);

  // Even the longest span is about 10.7 million days, so the result fits an int.
  int Days() const { return static_cast<int>(Ticks / kTicksPerDay); }
  // The remainder removes the full days that `Days` reports: 25 hours give 1.
  int Hours() const { return static_cast<int>(Ticks / kTicksPerHour % 24); }
  int Minutes() const { return static_cast<int>(Ticks / kTicksPerMinute % 60); }
  int Seconds() const { return static_cast<int>(Ticks / kTicksPerSecond % 60); }
  int Milliseconds() const { return static_cast<int>(Ticks / kTicksPerMillisecond % 1000); }

  double TotalDays() const { return static_cast<double>(Ticks) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(Ticks) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(Ticks) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(Ticks) / kTicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(Ticks) / kTicksPerMillisecond; }

  // "[-][days.]HH:mm:ss"
  std::string ToString() const;

  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  // Compares the ticks, so a negative span orders before zero.
  auto operator<=>(const TimeSpan&) const = default;
};

}  // namespace game
