#pragma once

#include <functional>
#include <string>

#include "common/time/TimeSpan.h"

namespace game::TimeSpanUtils {

// Writes a span as the texts of its four parts, in this order. An absent part contributes nothing.
struct TimeSpanFormat {
  using Part = std::function<std::string(TimeSpan)>;
  Part Day{};
  Part Hour{};
  Part Minute{};
  Part Second{};

  std::string Format(TimeSpan time) const;
};

// "1d1h1m1s". Parts below 1 drop out, except the seconds.
const TimeSpanFormat& DefaultTimeSpanFormat();

std::string ToSecTimespanStrFormat(int sec, const TimeSpanFormat& format);
std::string ToMilliTimespanStrFormat(int milli, const TimeSpanFormat& format);

}  // namespace game::TimeSpanUtils
