#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// Formatting by patterns that are known only at run time, such as the texts of the language file:
//   Format("{0} of {1}", 3, "five")    Format("{0:00}:{1:00}", minutes, seconds)    ToText(0.5f, "P0")
// A placeholder is {index[,width][:style]}; "{{" and "}}" stand for braces. Styles for numbers:
//   F2 fixed, N0 grouped, P0 percent, D3 zero-padded, X2 hexadecimal, G or G5 general,
//   or a picture made of 0 # . , % and literal text, such as "00", "0.##", "#,##0" and "0.00%".
// Halves round away from zero. Without a style a float shows up to 7 significant digits and a double up to 15.
namespace game {

// One value to format: a number, a text, a flag ("True", "False"), an enumeration (its number), or anything with a
// `ToString()` or `ToString(style)` member. It refers to its value and must not outlive the call it was made for.
class FormatArg {
 public:
  template <class T>
  FormatArg(const T& value) {
    if constexpr (std::same_as<T, bool>) {
      value_ = std::string_view(value ? "True" : "False");
    } else if constexpr (std::same_as<T, char>) {
      value_ = std::string_view(&value, 1);
    } else if constexpr (std::floating_point<T>) {
      value_ = value;
    } else if constexpr (std::unsigned_integral<T>) {
      value_ = uint64_t{value};
    } else if constexpr (std::signed_integral<T> && sizeof(T) <= sizeof(int32_t)) {
      value_ = int32_t{value};
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
      value_ = std::string_view(value);
    } else if constexpr (requires { value.ToString(); }) {
      value_ = Custom{&value, &WriteCustom<T>};
    } else {
      static_assert(std::is_enum_v<T> || std::convertible_to<const T&, int64_t>, "This type has no text form");
      value_ = static_cast<int64_t>(value);
    }
  }

  std::string Write(std::string_view style) const;

 private:
  struct Custom {
    const void* value;
    std::string (*write)(const void* value, std::string_view style);
  };

  template <class T>
  static std::string WriteCustom(const void* erased, std::string_view style) {
    const T& value = *static_cast<const T*>(erased);
    if constexpr (requires { value.ToString(style); }) {
      if (!style.empty()) return value.ToString(style);
    }
    return std::string(value.ToString());
  }

  std::variant<std::string_view, int32_t, int64_t, uint64_t, float, double, Custom> value_;
};

// Throws FormatError for a malformed pattern or an index without an argument.
std::string FormatWith(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatWith(pattern, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

std::string ToText(const FormatArg& value, std::string_view style = {});

// The text of each value, with nothing between them.
template <class... Args>
std::string Concat(const Args&... args) {
  std::string text;
  ((text += ToText(args)), ...);
  return text;
}

}  // namespace game
