/*
 * Stateless helpers for colours, rectangles, interpolation and rotations. The interpolations share
 * Clamp01, so none of them goes past its ends. FromEuler and ToEuler agree on one order of axes
 * and have to change together.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> kBasicColors[] = {
    {"aqua", "00ffff"},   {"black", "000000"},     {"blue", "0000ff"},    {"brown", "a52a2a"},   {"clear", "00000000"},
    {"cyan", "00ffff"},   {"darkblue", "0000a0"},  {"fuchsia", "ff00ff"}, {"gray", "808080"},    {"green", "008000"},
    {"grey", "808080"},   {"lightblue", "add8e6"}, {"lime", "00ff00"},    {"magenta", "ff00ff"}, {"maroon", "800000"},
    {"navy", "000080"},   {"olive", "808000"},     {"orange", "ffa500"},  {"purple", "800080"},  {"red", "ff0000"},
    {"silver", "c0c0c0"}, {"teal", "008080"},      {"white", "ffffff"},   {"yellow", "ffff00"},
};

constexpr float kTiny = 1e-5f;

// Expects -180 to 180 and gives 0 to 360: -90 becomes 270. A negative within 0.0001 is taken as
// rounding and becomes 0 instead of nearly 360.
float WrapDegrees(float radians) {
  const float degrees = radians * kRadToDeg;
  return degrees < -1e-4f ? degrees + 360 : std::max(degrees, 0.f);
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  for (const auto& [name, hex] : kBasicColors) {
    if (text == name) text = hex;
  }
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return {};
  // Short forms have one digit per channel, and 17 doubles it: "#f80" gives 255, 136, 0. Without
  // alpha digits the fourth channel keeps its 255.
  const size_t digits = text.size() > 4 ? 2 : 1;
  unsigned channels[] = {0, 0, 0, 255};
  for (size_t i = 0; i * digits < text.size(); ++i) {
    const char* first = text.data() + i * digits;
    // Parsing must use up every digit of the channel; "1g" stops early and fails.
    if (std::from_chars(first, first + digits, channels[i], 16).ptr != first + digits) return {};
    if (digits == 1) channels[i] *= 17;
  }
  return Color{channels[0] / 255.f, channels[1] / 255.f, channels[2] / 255.f, channels[3] / 255.f};
}

bool Rect::Contains(Vec2 point) const {
  // The far edges are outside, so a point on the border of two adjoining rectangles belongs to one
  // of them.
  return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Overlaps(const Rect& other) const {
  return other.x < x + width && x < other.x + other.width && other.y < y + height && y < other.y + other.height;
}

Rect Rect::Intersection(const Rect& other) const {
  const Vec2 min = glm::max(Min(), other.Min());
  // Rectangles that do not meet give size 0, not a negative one: for x spans 0 to 2 and 5 to 6,
  // min is 5 and the max of 2 is raised to 5.
  return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

float Clamp01(float value) { return value < 0 ? 0 : value > 1 ? 1 : value; }
float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * Clamp01(t); }
Vec3 Lerp(Vec3 from, Vec3 to, float t) { return from + (to - from) * Clamp01(t); }

Color Lerp(Color from, Color to, float t) {
  return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

// Equal ends would divide by zero. The ends may also run downwards: from 10 to 0, the value 4
// gives 0.6.
float InverseLerp(float from, float to, float value) { return from == to ? 0 : Clamp01((value - from) / (to - from)); }

float MoveTowards(float from, float to, float maxStep) {
  return std::abs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  const float distance = glm::distance(from, to);
  // The test for 0 matters when maxStep is negative, as the first test then fails and the division
  // would be by zero.
  return distance <= maxStep || distance == 0 ? to : from + (to - from) / distance * maxStep;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value, so 1e-7 and 0 are not approximately equal.
  return std::abs(a - b) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-30f);
}

Vec2 Normalized(Vec2 vector) { return glm::length(vector) > kTiny ? glm::normalize(vector) : Vec2(0); }
Vec3 Normalized(Vec3 vector) { return glm::length(vector) > kTiny ? glm::normalize(vector) : Vec3(0); }

Quat FromEuler(Vec3 degrees) {
  const Vec3 radians = degrees * kDegToRad;
  // The rightmost factor applies first: z, then x, then y.
  return glm::angleAxis(radians.y, Vec3(0, 1, 0)) * glm::angleAxis(radians.x, Vec3(1, 0, 0)) *
         glm::angleAxis(radians.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(Quat rotation) {
  const glm::mat3 m = glm::mat3_cast(rotation);
  // Rounding can push the entry just past 1, where asin gives NaN.
  const float sinX = std::clamp(-m[2][1], -1.f, 1.f);
  // With x at a right angle, y and z turn about the same axis, so z is set to 0 and y takes the
  // whole turn.
  if (std::abs(sinX) > 0.999999f) return {WrapDegrees(std::asin(sinX)), WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0};
  // asin keeps x within 90 degrees of level, so 120 about x comes back as (60, 180, 180), the same
  // rotation.
  return {WrapDegrees(std::asin(sinX)), WrapDegrees(std::atan2(m[2][0], m[2][2])),
          WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  forward = Normalized(forward);
  if (forward == Vec3(0)) return {1, 0, 0, 0};
  Vec3 right = Normalized(glm::cross(up, forward));
  // `up` is zero or parallel to `forward`; take an axis that is surely not parallel to it.
  if (right == Vec3(0)) right = std::abs(forward.x) < .9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
  // The substitute need not be perpendicular to `forward`, so up is derived from it and right is
  // then computed again for the matrix.
  const Vec3 trueUp = glm::normalize(glm::cross(forward, right));
  return glm::quat_cast(glm::mat3(glm::cross(trueUp, forward), trueUp, forward));
}

}  // namespace engine
