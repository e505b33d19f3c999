#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "common/time/TimeSpan.h"

namespace game {

// A reading of a calendar and a wall clock, in the years 1 to 9999 (arithmetic stops at the ends). It carries no zone:
// whoever made it knows whether it is local time or UTC. The default is 1970-01-01 00:00:00.
class DateTime {
 public:
  DateTime() = default;
  // Throws ArgumentError when there is no such date or time.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static DateTime Now();
  static DateTime UtcNow();
  // "2024-05-17 20:00:30", with '-', '/' or '.' in the date. The seconds, the time or the date (then it is today's)
  // may be left out. `Parse` throws FormatError.
  static DateTime Parse(std::string_view text);
  static std::optional<DateTime> TryParse(std::string_view text);

  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfWeek() const;  // 0 is Sunday.
  int Hour() const { return TimeOfDay().Hours(); }
  int Minute() const { return TimeOfDay().Minutes(); }
  int Second() const { return TimeOfDay().Seconds(); }
  int Millisecond() const { return TimeOfDay().Milliseconds(); }
  DateTime Date() const;
  TimeSpan TimeOfDay() const;

  // Reads this as UTC and applies the offset that the device's zone has at that instant.
  DateTime ToLocalTime() const;

  // Fields: yyyy yy MM M dd d HH H hh h mm m ss s fff. Anything else, or a character after '\', stands for itself.
  std::string ToString(std::string_view pattern = "MM/dd/yyyy HH:mm:ss") const;

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const { return *this + (TimeSpan{} - span); }
  TimeSpan operator-(DateTime other) const { return sinceEpoch_ - other.sinceEpoch_; }
  auto operator<=>(const DateTime&) const = default;

 private:
  TimeSpan sinceEpoch_;
};

}  // namespace game
