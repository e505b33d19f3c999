/*
 * Every draw takes its bits from one shared generator, so an added or dropped draw shifts all
 * later results. The other helpers build on the two `Range` forms.
 */
#include "common/value/RandomUtils.h"

#include <cmath>
#include <random>

#include "engine/io/Clock.h"

namespace game::RandomUtils {
namespace {

struct Generator {
  std::mt19937 bits{static_cast<uint32_t>(Clock::UnixMilliseconds())};
};
Resettable<Generator> shared;

}  // namespace

int RandomInt(int min, int max) {
  if (min > max) throw ArgumentError("The lower bound is above the upper one.");
  return Range(min, max);
}

int Range(int from, int to) {
  // Equal bounds use up no bits.
  if (from == to) return from;
  // The distribution includes both its ends, hence the shift by one: from 5 to 2 draws 3, 4 or 5.
  return from < to ? std::uniform_int_distribution(from, to - 1)(shared->bits)
                   : std::uniform_int_distribution(to + 1, from)(shared->bits);
}

float Range(float from, float to) {
  constexpr uint32_t kSteps = (1 << 24) - 1;  // As many as a float holds exactly.
  return std::lerp(from, to, static_cast<float>(shared->bits() & kSteps) / kSteps);
}

// The draw can be exactly 1, so a `percent` of 1 can miss.
bool RandomHit(float percent) { return Range(0.f, 1.f) < percent; }

std::string RandomStr(int size) {
  std::string text;
  for (int i = 0; i < size; ++i) text += static_cast<char>('A' + RandomInt(0, 26));
  return text;
}

}  // namespace game::RandomUtils
