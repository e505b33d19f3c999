/*
 * Writes spans as short texts by running the parts of a `TimeSpanFormat` in order, from days to
 * seconds. The default format gives "1h0s" for 3600 seconds.
 */
#include "common/time/TimeSpanUtils.h"

#include "common/text/Format.h"

namespace game::TimeSpanUtils {
namespace {

// Negative components drop out as well as zero.
std::string IfPositive(std::string_view pattern, int value) { return value >= 1 ? Format(pattern, value) : ""; }

}  // namespace

std::string TimeSpanFormat::Format(TimeSpan time) const {
  std::string text;
  for (const Part* part : {&Day, &Hour, &Minute, &Second}) {
    // Calling an empty `std::function` throws, so absent parts are skipped.
    if (*part) text += (*part)(time);
  }
  return text;
}

const TimeSpanFormat& DefaultTimeSpanFormat() {
  // Built on the first call and kept from then on, so callers may hold the reference.
  static const TimeSpanFormat kFormat{
      .Day = [](TimeSpan time) { return IfPositive("{0}d", time.Days()); },
      .Hour = [](TimeSpan time) { return IfPositive("{0}h", time.Hours()); },
      .Minute = [](TimeSpan time) { return IfPositive("{0}m", time.Minutes()); },
      .Second = [](TimeSpan time) { return Format("{0}s", time.Seconds()); },
  };
  return kFormat;
}

std::string ToSecTimespanStrFormat(int sec, const TimeSpanFormat& format) {
  return format.Format(TimeSpan::FromSeconds(sec));
}

std::string ToMilliTimespanStrFormat(int milli, const TimeSpanFormat& format) {
  return format.Format(TimeSpan::FromMilliseconds(milli));
}

}  // namespace game::TimeSpanUtils
