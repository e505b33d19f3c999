#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/time/DateTime.h"

// Time stamps count from the Unix epoch; date-times and texts are in the device's zone.
namespace game::DateTimeUtils {

inline constexpr DateTime BaseTime{};
inline constexpr std::string_view kDefaultPattern = "yy/MM/dd HH:mm:ss";

std::string DefaultNowDateTimeStr();
std::string SimpleNowDateTimeStr();
double NowDateTimestampInSec();
double NowDateTimestampInMilli();

DateTime ToMilliDataTime(int64_t timestampInMilli);
DateTime ToSecDataTime(int64_t timestampInSec);
std::string ToMilliDateTimeStrFormat(int64_t timestampInMilli, std::string_view format = kDefaultPattern);
std::string ToSecDateTimeStrFormat(int64_t timestampInSec, std::string_view format = kDefaultPattern);

// Whether the time of day lies strictly between two times such as "20:00". A window across midnight never matches.
bool InTheTimeSpan(int64_t timestampInMilli, std::string_view startTime, std::string_view endTime);

}  // namespace game::DateTimeUtils
