/*
 * Makes spans from floating-point amounts and adds, subtracts and writes them. Each larger unit
 * converts to the next smaller one until `FromMilliseconds` does the rounding, so 0.0004 seconds
 * becomes an empty span.
 */
#include "common/time/TimeSpan.h"

#include <algorithm>
#include <cmath>

#include "common/text/Format.h"
#include "common/value/Numbers.h"

namespace game {
namespace {

// The callers compute in 128 bits, where their sums and products cannot overflow, and clamp here
// to the 64-bit range.
TimeSpan Saturated(__int128 ticks) { return {static_cast<int64_t>(std::clamp<__int128>(ticks, INT64_MIN, INT64_MAX))}; }

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return Saturated(__int128{TruncateToInt64(std::round(milliseconds))} * kTicksPerMillisecond);
}

TimeSpan TimeSpan::FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }

TimeSpan TimeSpan::FromMinutes(double minutes) { return FromSeconds(minutes * 60); }

TimeSpan TimeSpan::FromHours(double hours) { return FromMinutes(hours * 60); }

TimeSpan TimeSpan::FromDays(double days) { return FromHours(days * 24); }

std::string TimeSpan::ToString() const {
  // The sign is written once, so each component drops its own: -90 seconds gives "-00:01:30".
  return Format("{0}{1}{2:00}:{3:00}:{4:00}", Ticks < 0 ? "-" : "", Days() != 0 ? Concat(std::abs(Days()), ".") : "",
                std::abs(Hours()), std::abs(Minutes()), std::abs(Seconds()));
}

TimeSpan TimeSpan::operator+(TimeSpan other) const { return Saturated(__int128{Ticks} + other.Ticks); }

TimeSpan TimeSpan::operator-(TimeSpan other) const { return Saturated(__int128{Ticks} - other.Ticks); }

}  // namespace game
