/*
 * Rounds while the value is still a double and only then casts with saturation, so huge results
 * clamp to the integer's limits.
 */
#include "common/value/Numbers.h"

#include <cmath>

#include "common/Prelude.h"

namespace game {

int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }

int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }

double RoundHalfEven(double value, int decimals) {
  if (decimals == 0) return std::nearbyint(value);
  constexpr double kHasNoFraction = 1e16;
  // The negated test also returns not-a-number unchanged.
  if (!(std::abs(value) < kHasNoFraction)) return value;
  const double scale = std::pow(10.0, decimals);
  // For 0.125 and 2 decimals, 12.5 becomes 12, hence 0.12.
  return std::nearbyint(value * scale) / scale;
}

int RoundToInt(double value) { return TruncateToInt(std::nearbyint(value)); }

int64_t RoundToInt64(double value) { return TruncateToInt64(std::nearbyint(value)); }

void detail::ThrowDivideByZero() { throw ArithmeticError("Attempted to divide by zero."); }

}  // namespace game
