/*
 * Computes eases and finds them by name, both from one table that holds just the In form of each
 * family. `Eased` mirrors that form to get Out and InOut, and `FindEase` puts the names together
 * from the same tables. Both count Linear as 0 and then three directions per family, so the enum,
 * `kFamilies` and `kDirections` must keep the same order.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// This is the Out shape; the table turns it round. Neighbouring arcs meet at 1: where `t * kSpan`
// is 2, both 0.25 + 0.75 and 0.0625 + 0.9375 give it.
float Bounce(float t) {
  constexpr float kSpan = 2.75f;
  const auto arc = [t](float centre, float floor) { return (t * kSpan - centre) * (t * kSpan - centre) + floor; };
  if (t < 1 / kSpan) return arc(0, 0);
  if (t < 2 / kSpan) return arc(1.5f, 0.75f);
  if (t < 2.5f / kSpan) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}

struct Family {
  std::string_view name;
  float (*in)(float t);
};

// `Eased` passes values above 0 and up to 1, which keeps Circ's root real. Expo would not be 0 at
// 0, so the exact ends come from `Eased`.
constexpr std::array<Family, 10> kFamilies{{
    {"Sine", [](float t) { return 1 - std::cos(t * kHalfTurn / 2); }},
    {"Quad", [](float t) { return t * t; }},
    {"Cubic", [](float t) { return t * t * t; }},
    {"Quart", [](float t) { return t * t * t * t; }},
    {"Quint", [](float t) { return t * t * t * t * t; }},
    {"Expo", [](float t) { return std::exp2(10 * (t - 1)); }},
    {"Circ", [](float t) { return 1 - std::sqrt(1 - t * t); }},
    {"Back", [](float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }},
    {"Elastic", [](float t) { return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * 2 * kHalfTurn / 0.3f); }},
    {"Bounce", [](float t) { return 1 - Bounce(1 - t); }},
}};
constexpr std::array<std::string_view, 3> kDirections{"In", "Out", "InOut"};

}  // namespace

float Eased(Ease ease, float t) {
  // NaN gives 0 as well.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  if (ease == Ease::Linear) return t;
  // OutBack is 23, so the index is 22: 22 / 3 picks family 7, Back, and 22 % 3 = 1 picks Out.
  const size_t index = static_cast<size_t>(ease) - 1;
  const auto in = kFamilies.at(index / kDirections.size()).in;
  switch (index % kDirections.size()) {
    case 0: return in(t);
    case 1: return 1 - in(1 - t);
    default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
  }
}

std::optional<Ease> FindEase(std::string_view name) {
  const auto is = [name](std::string_view other) {
    // The characters are compared as unsigned because `std::tolower` is undefined for negative
    // values.
    return std::ranges::equal(name, other,
                              [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
  };
  if (is("Linear")) return Ease::Linear;
  int index = 1;
  for (const Family& family : kFamilies) {
    for (std::string_view direction : kDirections) {
      if (is(std::string(direction).append(family.name))) return static_cast<Ease>(index);
      ++index;
    }
  }
  return std::nullopt;
}

}  // namespace engine
