#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads numbers in the invariant format, whatever the device's locale. The whole text must be the number.
//   whole:   white space around, a leading sign, digits
//   decimal: also ',' group separators, a '.', an exponent, or one of "Infinity", "-Infinity" and "NaN"
// `Parse...` throws FormatError; `TryParse...` gives nothing. A number that does not fit its type does not read.
namespace game {

int ParseInt(std::string_view text);
int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
// "true" or "false" in any letter case.
bool ParseBool(std::string_view text);

std::optional<int> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<bool> TryParseBool(std::string_view text);

}  // namespace game
