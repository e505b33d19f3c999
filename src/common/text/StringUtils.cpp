/*
 * Small text helpers that lean on `Parse.h` for reading numbers and on `Utf8` for counting
 * characters. The functions that take a count reject a negative one with ArgumentError before
 * doing anything else. Text that holds no usable number reads as 0 instead of failing.
 */
#include "common/text/StringUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/Prelude.h"
#include "common/text/Parse.h"
#include "common/text/Utf8.h"
#include "common/value/Numbers.h"

namespace game::StringUtils {
namespace {

void RequireNotNegative(int count) {
  if (count < 0) throw ArgumentError("The count must not be negative.");
}

}  // namespace

std::string ToSizeSuffix(const FormatArg& value, int decimalPlaces) {
  RequireNotNegative(decimalPlaces);
  const int64_t bytes = TryParseInt64(ToText(value)).value_or(0);
  double size = std::abs(static_cast<double>(bytes));
  size_t unit = 0;
  // The threshold is 1000 so that no count shows four digits; a unit is still 1024 of the one before.
  for (; RoundHalfEven(size, decimalPlaces) >= 1000; ++unit) size /= 1024;
  return Concat(bytes < 0 ? "-" : "", ToText(size, Concat("N", decimalPlaces)), " ", SizeSuffixes.at(unit));
}

std::string ToRepeatStr(std::string_view s, int count) {
  RequireNotNegative(count);
  std::string text;
  for (int i = 0; i < count; ++i) text += s;
  return text;
}

float FindFloat(std::string_view content) {
  constexpr std::string_view kDigits = "0123456789";
  content.remove_prefix(std::min(content.find_first_of(kDigits), content.size()));
  size_t end = content.find_first_not_of(kDigits);
  // The npos test must come first, since `end` is npos when the digits run to the end. "v1.25b"
  // gives 1.25 and "1.2.3" gives 1.2.
  if (end != content.npos && content[end] == '.') end = content.find_first_not_of(kDigits, end + 1);
  return TryParseFloat(content.substr(0, end)).value_or(0);
}

std::string Colored(std::string_view content, std::string_view color) {
  return Concat("<color=", color, ">", content, "</color>");
}

std::string LastStr(std::string_view s, int count) {
  RequireNotNegative(count);
  // Without the clamp, a count above the length would make a negative start, on which `Substring`
  // throws; this way the whole text comes back.
  return Utf8::Substring(s, std::max(Utf8::Length(s) - count, 0));
}

}  // namespace game::StringUtils
