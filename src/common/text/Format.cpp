/*
 * Fills patterns and writes numbers. FormatWith copies literal text and hands each placeholder to
 * FillPlaceholder, which has FormatArg::Write choose a writer by the type held. Apart from
 * hexadecimal, unstyled integers, NaN and infinities, a number becomes a Decimal, on whose digit
 * string rounding, percent shifts and layout are done. ReadStandardStyle then decides between a
 * letter style and a picture.
 */
#include "common/text/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "common/Prelude.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"

namespace game {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
// The largest uint64_t has 20 digits, so ToDecimal never rounds an integer.
constexpr int kWholeDigits = 20;
// Bounds the padding that one placeholder can ask for, in either direction.
constexpr int kMaxWidth = 1000;

// A number as 0.d1d2d3... times ten to the power `point`. Rounding decimal digits rather than the binary value is
// what makes 2.675 show as 2.68.
struct Decimal {
  bool negative = false;
  std::string digits;  // No trailing zeros; empty for zero.
  // 2.675 is "2675" with point 1, and 0.05 is "5" with point -1.
  int point = 0;

  // Positions outside the stored digits read as '0', which supplies leading and trailing zeros to
  // Whole and Fraction.
  char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }

  // Zero keeps point 0; otherwise Whole would write it as "00" after a percent shift.
  void Shift(int places) {
    if (!digits.empty()) point += places;
  }

  // Keeps the first `count` digits, rounding half up in magnitude. A count of 0 can still round
  // up: "6" with point 0 becomes "1" with point 1, so 0.6 gives 1. A negative count gives zero.
  void RoundToDigits(int count) {
    if (count < std::ssize(digits)) {
      const bool up = DigitAt(count) >= '5';
      digits.resize(std::max(count, 0));
      if (up) Increment();
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    // Also clears the sign, so -0.001 with two decimals shows as 0.00.
    if (digits.empty()) *this = {};
  }

  // Trailing nines carry and are dropped as zeros: "199" becomes "2" with the same point. When all
  // are nines a new leading 1 moves the point, so 9.99 ("999", point 1) becomes "1" with point 2,
  // which is 10.
  void Increment() {
    digits.erase(digits.find_last_not_of('9') + 1);
    if (digits.empty()) {
      digits = "1";
      ++point;
    } else {
      ++digits.back();
    }
  }

  std::string Sign() const { return negative ? "-" : ""; }

  // `place` counts down to the point, so a comma follows places 4, 7 and so on: 1234 gives
  // "1,234". With `minDigits` 0, a number below 1 gives no digits at all.
  std::string Whole(int minDigits, bool grouped) const {
    std::string text;
    for (int place = std::max(point, minDigits); place > 0; --place) {
      text += DigitAt(point - place);
      if (grouped && place > 1 && place % 3 == 1) text += ',';
    }
    return text;
  }

  // With its point; empty when there are no decimals to show.
  std::string Fraction(int minDecimals) const {
    // For 0.05 this is 1 - (-1) = 2, and the digits at -1 and 0 give ".05".
    const int count = std::max(static_cast<int>(digits.size()) - point, minDecimals);
    std::string text = count > 0 ? "." : "";
    for (int i = 0; i < count; ++i) text += DigitAt(point + i);
    return text;
  }
};

template <std::integral T>
Decimal ToDecimal(T value) {
  // The minus is cut from the text rather than the value negated, which would overflow for the
  // smallest integer.
  Decimal number{.negative = value < 0, .digits = std::to_string(value)};
  if (number.negative) number.digits.erase(0, 1);
  // Must come before the rounding, which strips trailing zeros: 1200 ends as "12" with point 4.
  number.point = static_cast<int>(number.digits.size());
  number.RoundToDigits(kWholeDigits);
  return number;
}

// Takes a finite value. At 15 digits 2.675 prints as "2.67500000000000e+00"; the point is the
// exponent plus 1, and the digits shrink to "2675".
Decimal ToDecimal(double value, int significant) {
  char buffer[32];
  const char* end =
      std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific, significant - 1).ptr;
  const std::string_view text(buffer, end);
  const size_t exponent = text.find('e');
  Decimal number{value < 0, std::string(text.substr(0, exponent)), ParseInt(text.substr(exponent + 1)) + 1};
  std::erase(number.digits, '.');
  number.RoundToDigits(significant);
  return number;
}

std::string WriteFixed(Decimal number, int decimals, bool grouped) {
  // The digits to keep are those before the point plus the decimals: 2.675 to two decimals keeps 1
  // + 2 = 3 and gives 2.68.
  number.RoundToDigits(number.point + decimals);
  return number.Sign() + number.Whole(1, grouped) + number.Fraction(decimals);
}

std::string WriteGeneral(Decimal number, int significant) {
  number.RoundToDigits(significant);
  // Taken after rounding, which can raise the point. With 3 digits, 1234567 has exponent 6 and
  // gives "1.23E+06"; 0.0001 has exponent -4 and stays plain, while 0.00001 gives "1E-05".
  const int exponent = number.point - 1;
  std::string suffix;
  if (exponent >= significant || exponent <= -5) {
    suffix = (exponent < 0 ? "E-" : "E+") + PadLeft(std::to_string(std::abs(exponent)), 2, '0');
    number.point = 1;
  }
  return number.Sign() + number.Whole(1, false) + number.Fraction(0) + suffix;
}

// Text around the first run of 0 # , . is copied as it is, and the sign goes before all of it.
// With "#,##0.0#", 1234.567 gives "1,234.57" and 1234.5 gives "1,234.5". A picture with no digit
// place is returned unchanged, without the number.
std::string WritePicture(Decimal number, std::string_view picture) {
  size_t begin = picture.find_first_of("0#");
  if (begin == picture.npos) return std::string(picture);
  const size_t end = std::min(picture.find_first_not_of("0#,.", begin), picture.size());
  if (begin > 0 && picture[begin - 1] == '.') --begin;
  const std::string_view body = picture.substr(begin, end - begin);
  const std::string_view whole = body.substr(0, body.find('.'));
  const std::string_view fraction = body.substr(std::min(whole.size() + 1, body.size()));

  const auto places = [](std::string_view part) {
    return static_cast<int>(std::ranges::count_if(part, [](char c) { return c == '0' || c == '#'; }));
  };
  // Places from the first '0' leftwards of the point are forced, and below, those up to the last
  // '0' after it; a '#' beyond them shows only digits that exist.
  const int minDigits = places(whole.substr(std::min(whole.find('0'), whole.size())));
  const int minDecimals = places(fraction.substr(0, fraction.rfind('0') + 1));
  // Shifting before rounding keeps the right digits: 0.1234 with "0.0%" gives 12.3%.
  if (picture.contains('%')) number.Shift(2);
  number.RoundToDigits(number.point + places(fraction));
  return Concat(number.Sign(), picture.substr(0, begin), number.Whole(minDigits, whole.contains(',')),
                number.Fraction(minDecimals), picture.substr(end));
}

// One letter and up to two digits; any other style is a picture.
struct StandardStyle {
  char letter;
  std::optional<int> precision;
};

std::optional<StandardStyle> ReadStandardStyle(std::string_view style) {
  if (style.empty()) return StandardStyle{'G', std::nullopt};
  const char letter = ToUpper(style.substr(0, 1))[0];
  if (letter < 'A' || letter > 'Z' || style.size() > 3) return std::nullopt;
  if (style.find_first_not_of("0123456789", 1) != style.npos) return std::nullopt;
  // With no digits after the letter the precision stays empty, and each style applies its own
  // default.
  return StandardStyle{letter, TryParseInt(style.substr(1))};
}

// WriteNumber for integers takes D and X before coming here, so for a floating-point value those
// letters throw.
std::string WriteDecimal(Decimal number, std::string_view style, int significant) {
  const auto standard = ReadStandardStyle(style);
  if (!standard) return WritePicture(number, style);
  const int decimals = standard->precision.value_or(2);
  switch (standard->letter) {
    case 'F': return WriteFixed(number, decimals, false);
    case 'N': return WriteFixed(number, decimals, true);
    case 'P': number.Shift(2); return WriteFixed(number, decimals, true) + "%";
    // An empty optional is not above 0, so both "G" and "G0" use the type's full digit count.
    case 'G': return WriteGeneral(number, standard->precision > 0 ? *standard->precision : significant);
    default: throw FormatError(Concat("'", style, "' is not a style for this number."));
  }
}

template <std::integral T>
std::string WriteNumber(T value, std::string_view style) {
  if (style.empty()) return std::to_string(value);
  const auto standard = ReadStandardStyle(style);
  // The unsigned cast shows negatives in two's complement: int32_t -1 gives "ffffffff" for "x".
  // Sixteen characters hold any 64-bit value.
  if (standard && standard->letter == 'X') {
    char buffer[16];
    const char* end = std::to_chars(buffer, std::end(buffer), static_cast<std::make_unsigned_t<T>>(value), 16).ptr;
    const std::string text = PadLeft({buffer, end}, standard->precision.value_or(0), '0');
    return style[0] == 'X' ? ToUpper(text) : text;
  }
  const Decimal number = ToDecimal(value);
  if (standard && standard->letter == 'D') {
    return number.Sign() + number.Whole(std::max(standard->precision.value_or(1), 1), false);
  }
  return WriteDecimal(number, style, kWholeDigits);
}

template <std::floating_point T>
std::string WriteNumber(T value, std::string_view style) {
  // These have no digits or exponent for ToDecimal to read, so they are written first and ignore
  // the style.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const int significant = std::same_as<T, float> ? kFloatDigits : kDoubleDigits;
  return WriteDecimal(ToDecimal(value, significant), style, significant);
}

// Gives nothing when the text between the braces is not a placeholder for one of the arguments.
std::optional<std::string> FillPlaceholder(std::string_view placeholder, std::span<const FormatArg> args) {
  // The style is cut off before the comma is sought, so the comma in "0:#,##0" is not read as a
  // width.
  const std::string_view head = placeholder.substr(0, placeholder.find(':'));
  const size_t comma = head.find(',');
  const auto index = TryParseInt(head.substr(0, comma));
  const auto width = comma == head.npos ? 0 : TryParseInt(head.substr(comma + 1));
  if (!index || *index < 0 || *index >= std::ssize(args)) return std::nullopt;
  if (!width || *width < -kMaxWidth || *width > kMaxWidth) return std::nullopt;

  const std::string text = args[*index].Write(placeholder.substr(std::min(head.size() + 1, placeholder.size())));
  // A positive width pads on the left, a negative one on the right; longer text depends on the
  // same two calls.
  return *width == 0 ? text : *width > 0 ? PadLeft(text, *width) : PadRight(text, -*width);
}

}  // namespace

// Texts, flags and characters ignore the style.
std::string FormatArg::Write(std::string_view style) const {
  return std::visit(
      [style]<class T>(const T& value) {
        if constexpr (std::same_as<T, std::string_view>) {
          return std::string(value);
        } else if constexpr (std::same_as<T, Custom>) {
          return value.write(value.value, style);
        } else {
          return WriteNumber(value, style);
        }
      },
      value_);
}

std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args) {
  std::string text;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    if (c != '{' && c != '}') {
      text += c;
    } else if (at + 1 < pattern.size() && pattern[at + 1] == c) {
      text += pattern[++at];
    } else {
      // The placeholder ends at the first '}', so a style cannot contain one. A lone '}' throws
      // like an unfillable placeholder.
      const size_t end = pattern.find('}', at);
      const bool closed = c == '{' && end != pattern.npos;
      const auto filled = closed ? FillPlaceholder(pattern.substr(at + 1, end - at - 1), args) : std::nullopt;
      if (!filled) throw FormatError(Concat("Cannot fill '", pattern, "' with ", args.size(), " values."));
      text += *filled;
      // The loop's own step then passes the closing brace.
      at = end;
    }
  }
  return text;
}

std::string ToText(const FormatArg& value, std::string_view style) { return value.Write(style); }

}  // namespace game
