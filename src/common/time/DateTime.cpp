/*
 * Stores a date and time as one span of ticks since 1970 and works out the calendar fields on
 * request through `std::chrono`. Reading text splits it into numbers and passes them to the
 * checking constructor, while writing walks a pattern field by field. Sums go through `operator+`,
 * which keeps the result between `kEarliest` and `kLatest`. No zone is stored, so callers must
 * keep track of whether `ToLocalTime` has been applied; a second call would add the offset again.
 */
#include "common/time/DateTime.h"

#include <algorithm>
#include <chrono>

#include "common/Prelude.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/io/Clock.h"

namespace game {
namespace {

namespace chrono = std::chrono;

constexpr int64_t TicksAt(chrono::year_month_day date) {
  return chrono::sys_days(date).time_since_epoch().count() * TimeSpan::kTicksPerDay;
}

constexpr TimeSpan kEarliest{TicksAt(chrono::year(1) / 1 / 1)};
constexpr TimeSpan kLatest{TicksAt(chrono::year(10000) / 1 / 1) - 1};

// Going through `Date` makes the division by days exact. For 1969-12-31 18:00, a quarter day
// before the epoch, truncation toward zero would otherwise give 1970-01-01.
chrono::sys_days DaysOf(DateTime time) { return chrono::sys_days(chrono::days((time.Date() - DateTime()).Days())); }

bool Within(int value, int min, int max) { return value >= min && value <= max; }

List<int> ReadFields(std::string_view text, std::string_view separators) {
  List<int> fields;
  for (const std::string& field : SplitAny(text, separators)) fields.push_back(ParseInt(field));
  return fields;
}

std::optional<std::string> WriteField(const DateTime& time, char letter, size_t width) {
  const auto padded = [width](int value) { return PadLeft(std::to_string(value), static_cast<int>(width), '0'); };
  switch (letter) {
    case 'y': return padded(width <= 2 ? time.Year() % 100 : time.Year());
    case 'M': return padded(time.Month());
    case 'd': return padded(time.Day());
    case 'H': return padded(time.Hour());
    // Maps 0 to 12, 12 to 12 and 13 to 1.
    case 'h': return padded((time.Hour() + 11) % 12 + 1);
    case 'm': return padded(time.Minute());
    case 's': return padded(time.Second());
    // The fraction is written with its leading zeros and then cut, not rounded: 5 ms is "0050000",
    // so "fff" gives "005".
    case 'f': return ToText(time.TimeOfDay().Ticks % TimeSpan::kTicksPerSecond, "D7").substr(0, width);
    default: return std::nullopt;
  }
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  const auto date = chrono::year(year) / month / day;
  // The ranges are checked besides `ok()` because chrono keeps month and day in narrow fields,
  // where a large number could turn into a valid one. `ok()` adds what the ranges miss, such as 30
  // February.
  if (!Within(year, 1, 9999) || !Within(month, 1, 12) || !Within(day, 1, 31) || !date.ok() || !Within(hour, 0, 23) ||
      !Within(minute, 0, 59) || !Within(second, 0, 59)) {
    throw ArgumentError("There is no such date or time.");
  }
  sinceEpoch_ = TimeSpan{TicksAt(date)} + TimeSpan::FromSeconds(hour * 3600 + minute * 60 + second);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::UtcNow() {
  return DateTime() + TimeSpan::FromMilliseconds(static_cast<double>(Clock::UnixMilliseconds()));
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  auto words = SplitAny(text, " T\t\r\n", EmptyPieces::Drop);
  if (words.empty() || words.size() > 2) return std::nullopt;
  // A single word with a colon is a time, so "20:00" is read with today's local date in front.
  if (words.size() == 1 && words[0].contains(':')) words.insert(words.begin(), Now().ToString("yyyy-MM-dd"));
  try {
    const auto date = ReadFields(words[0], "-/.");
    const auto time = ReadFields(words.size() > 1 ? words[1] : "0:0", ":");
    // Checked before the constructor call, which indexes both lists.
    if (date.size() != 3 || time.size() < 2 || time.size() > 3) return std::nullopt;
    return DateTime(date[0], date[1], date[2], time[0], time[1], time.size() > 2 ? time[2] : 0);
  } catch (const Error&) {
    return std::nullopt;
  }
}

DateTime DateTime::Parse(std::string_view text) {
  if (const auto time = TryParse(text)) return *time;
  throw FormatError(Concat("'", text, "' is not a date or time."));
}

int DateTime::Year() const { return static_cast<int>(chrono::year_month_day(DaysOf(*this)).year()); }

int DateTime::Month() const { return static_cast<unsigned>(chrono::year_month_day(DaysOf(*this)).month()); }

int DateTime::Day() const { return static_cast<unsigned>(chrono::year_month_day(DaysOf(*this)).day()); }

int DateTime::DayOfWeek() const { return chrono::weekday(DaysOf(*this)).c_encoding(); }

DateTime DateTime::Date() const { return *this - TimeOfDay(); }

// Counting from `kEarliest`, a whole number of days before the epoch, keeps the remainder from
// being negative for times before 1970.
TimeSpan DateTime::TimeOfDay() const { return {(sinceEpoch_ - kEarliest).Ticks % TimeSpan::kTicksPerDay}; }

DateTime DateTime::ToLocalTime() const {
  return *this + TimeSpan::FromSeconds(Clock::UtcOffsetSeconds(sinceEpoch_.Ticks / TimeSpan::kTicksPerSecond));
}

std::string DateTime::ToString(std::string_view pattern) const {
  std::string text;
  while (!pattern.empty()) {
    if (pattern[0] == '\\' && pattern.size() > 1) {
      text += pattern[1];
      pattern.remove_prefix(2);
      continue;
    }
    // A run of one letter is one field, so "yyyy" has width 4. A run that `WriteField` does not
    // know is copied as it stands, and so is a lone backslash at the end.
    const size_t width = std::min(pattern.find_first_not_of(pattern[0]), pattern.size());
    text += WriteField(*this, pattern[0], width).value_or(std::string(width, pattern[0]));
    pattern.remove_prefix(width);
  }
  return text;
}

DateTime DateTime::operator+(TimeSpan span) const {
  DateTime sum;
  // A sum that hits either end loses the excess, so subtracting the same span again need not lead
  // back.
  sum.sinceEpoch_ = std::clamp(sinceEpoch_ + span, kEarliest, kLatest);
  return sum;
}

}  // namespace game
