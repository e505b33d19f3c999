/*
 * Reads numbers with std::from_chars, which ignores the locale, and flags by name. The TryParse
 * functions trim blanks and give nothing on failure; each Parse function passes its TryParse
 * twin's result to Require, which throws a FormatError quoting the text.
 */
#include "common/text/Parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "common/Prelude.h"
#include "common/text/Strings.h"

namespace game {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  // For all-blank text the search gives npos, so the minimum removes everything; below, npos + 1
  // wraps to 0 and the result is empty.
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

template <class T>
std::optional<T> ReadWhole(std::string_view text) {
  text = TrimBlanks(text);
  // std::from_chars does not accept a '+'. It is dropped only before a digit, so "+-5" still
  // fails.
  if (text.size() > 1 && text[0] == '+' && IsDigit(text[1])) text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects leftovers, as in "12a"; overflow comes back as an error.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class T>
T Require(std::optional<T> value, std::string_view text, const char* kind) {
  if (!value) throw FormatError("'" + std::string(text) + "' is not " + kind + ".");
  return *value;
}

}  // namespace

std::optional<int> TryParseInt(std::string_view text) { return ReadWhole<int>(text); }

std::optional<int64_t> TryParseInt64(std::string_view text) { return ReadWhole<int64_t>(text); }

std::optional<double> TryParseDouble(std::string_view text) {
  using Limits = std::numeric_limits<double>;
  text = TrimBlanks(text);
  if (text == "Infinity") return Limits::infinity();
  if (text == "-Infinity") return -Limits::infinity();
  if (text == "NaN") return Limits::quiet_NaN();

  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  // Keeps std::from_chars from accepting a second sign or its own spellings of infinity and NaN.
  if (text.empty() || !(IsDigit(text[0]) || text[0] == '.')) return std::nullopt;

  // Commas are dropped only from the leading run of digits and commas, wherever they stand:
  // "1,234.5" becomes "1234.5" and "1,2" reads as 12.
  const size_t wholeEnd = std::min(text.find_first_not_of("0123456789,"), text.size());
  std::string plain(text.substr(0, wholeEnd));
  std::erase(plain, ',');
  plain += text.substr(wholeEnd);

  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (end != plain.data() + plain.size()) return std::nullopt;
  // The leading sign is gone, so a '-' here belongs to the exponent. A range error then leaves the
  // value at 0: "1e-400" reads as 0, while "1e400" gives nothing.
  const bool underflows = plain.contains('-');
  if (error != std::errc{} && !underflows) return std::nullopt;
  return negative ? -value : value;
}

std::optional<float> TryParseFloat(std::string_view text) {
  const auto wide = TryParseDouble(text);
  if (!wide) return std::nullopt;
  const auto value = static_cast<float>(*wide);
  // A finite double too large for a float, such as 1e39, gives nothing, but a written "Infinity"
  // passes.
  if (std::isinf(value) && !std::isinf(*wide)) return std::nullopt;
  return value;
}

std::optional<bool> TryParseBool(std::string_view text) {
  text = TrimBlanks(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

int ParseInt(std::string_view text) { return Require(TryParseInt(text), text, "a 32-bit whole number"); }

int64_t ParseInt64(std::string_view text) { return Require(TryParseInt64(text), text, "a 64-bit whole number"); }

float ParseFloat(std::string_view text) { return Require(TryParseFloat(text), text, "a number"); }

double ParseDouble(std::string_view text) { return Require(TryParseDouble(text), text, "a number"); }

bool ParseBool(std::string_view text) { return Require(TryParseBool(text), text, "true or false"); }

}  // namespace game
