#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

// Arithmetic that is defined for every input, for numbers that come from a server or a table.
namespace game {

// Truncates toward zero. Values beyond the range of T give its nearest limit; not-a-number gives 0.
template <std::integral T>
constexpr T SaturateCast(double value) {
  using Limits = std::numeric_limits<T>;
  if (value != value) return 0;
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<T>(value);
}

// The sum, or the nearest limit of T when the sum lies beyond it.
template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// The product, or the nearest limit of T when the product lies beyond it.
template <std::integral T>
constexpr T SaturatingMultiply(T a, T b) {
  T product{};
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

constexpr int TruncateToInt(double value) { return SaturateCast<int>(value); }
constexpr int64_t TruncateToInt64(double value) { return SaturateCast<int64_t>(value); }
int FloorToInt(double value);
int CeilToInt(double value);

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
double RoundHalfEven(double value, int decimals = 0);
int RoundToInt(double value);
int64_t RoundToInt64(double value);

namespace detail {
[[noreturn]] void ThrowDivideByZero();
}

// Integer division that throws on a zero divisor. The one quotient that does not fit saturates.
template <std::integral A, std::integral B, class T = std::common_type_t<A, B>>
constexpr T Divide(A dividend, B divisor) {
  if (divisor == 0) detail::ThrowDivideByZero();
  if constexpr (std::is_signed_v<T>) {
    if (T(divisor) == -1 && T(dividend) == std::numeric_limits<T>::min()) return std::numeric_limits<T>::max();
  }
  return T(dividend) / T(divisor);
}

// Has the sign of the dividend. Throws on a zero divisor.
template <std::integral A, std::integral B, class T = std::common_type_t<A, B>>
constexpr T Remainder(A dividend, B divisor) {
  if (divisor == 0) detail::ThrowDivideByZero();
  if constexpr (std::is_signed_v<T>) {
    if (T(divisor) == -1) return 0;
  }
  return T(dividend) % T(divisor);
}

// Wraps any index, negative ones included, into 0 .. count - 1.
constexpr int WrapIndex(int64_t index, int count) {
  const int64_t rest = Remainder(index, count);
  return static_cast<int>(rest < 0 ? rest + count : rest);
}

}  // namespace game
