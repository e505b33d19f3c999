#pragma once

#include <string_view>

namespace game {

/// Compares two UTF-8 texts in the order of a language's own alphabet (a locale name such as "en", "ko" or
/// "zh_Hant"): below 0, 0 or above 0 as `a` comes before, with or after `b`. A locale that cannot be read falls back
/// to the root order, and texts that cannot be compared to their bytes.
int CollateCompare(std::string_view a, std::string_view b, std::string_view locale);

}  // namespace game
