/*
 * Turns Unix time stamps into local date-times and texts, and the current time into stamps or
 * names. Stamps are added to `BaseTime` as UTC, and the shift to the device's zone comes last so
 * that it uses the offset valid at that instant.
 */
#include "common/time/DateTimeUtils.h"

namespace game::DateTimeUtils {

std::string DefaultNowDateTimeStr() { return DateTime::Now().ToString("yyyy_MM_dd_HH_mm_ss"); }

std::string SimpleNowDateTimeStr() { return DateTime::Now().ToString("yyyyMMddHHmm"); }

// Both sides are UTC, so the zone has no influence on the stamp.
double NowDateTimestampInSec() { return (DateTime::UtcNow() - BaseTime).TotalSeconds(); }

double NowDateTimestampInMilli() { return (DateTime::UtcNow() - BaseTime).TotalMilliseconds(); }

DateTime ToMilliDataTime(int64_t timestampInMilli) {
  return (BaseTime + TimeSpan::FromMilliseconds(static_cast<double>(timestampInMilli))).ToLocalTime();
}

DateTime ToSecDataTime(int64_t timestampInSec) {
  return (BaseTime + TimeSpan::FromSeconds(static_cast<double>(timestampInSec))).ToLocalTime();
}

std::string ToMilliDateTimeStrFormat(int64_t timestampInMilli, std::string_view format) {
  return ToMilliDataTime(timestampInMilli).ToString(format);
}

std::string ToSecDateTimeStrFormat(int64_t timestampInSec, std::string_view format) {
  return ToSecDataTime(timestampInSec).ToString(format);
}

bool InTheTimeSpan(int64_t timestampInMilli, std::string_view startTime, std::string_view endTime) {
  // `Parse` puts today's date before "20:00", and `TimeOfDay` drops it again. Text that cannot be
  // read throws FormatError.
  const TimeSpan start = DateTime::Parse(startTime).TimeOfDay();
  const TimeSpan end = DateTime::Parse(endTime).TimeOfDay();
  const TimeSpan time = ToMilliDataTime(timestampInMilli).TimeOfDay();
  return start < time && time < end;
}

}  // namespace game::DateTimeUtils
