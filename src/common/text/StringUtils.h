#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/text/Format.h"

namespace game::StringUtils {

inline constexpr std::array<std::string_view, 9> SizeSuffixes{"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};

// A byte count with its unit, such as "1.5 KB". A value whose text is not a whole number counts as 0.
std::string ToSizeSuffix(const FormatArg& value, int decimalPlaces = 1);
std::string ToRepeatStr(std::string_view s, int count);
// The first unsigned number in the text, or 0.
float FindFloat(std::string_view content);
// Rich-text markup. The colour is a name, or '#' and hexadecimal digits.
std::string Colored(std::string_view content, std::string_view color = "cyan");
std::string LastStr(std::string_view s, int count);

}  // namespace game::StringUtils
