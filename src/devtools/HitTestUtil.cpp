/*
 * Computes soft hit weights by turning a distance or an angle into a linear falloff as wide as the
 * target itself. `Circle` is the base: `Ray` and `Sector` multiply its weight by one for the
 * sideways distance or the angle.
 */
#include "devtools/HitTestUtil.h"

#include <algorithm>
#include <cmath>

namespace game::HitTestUtil {

constexpr float kDegToRad = 0.01745329f, kRadToDeg = 57.29578f;

float Magnitude(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Distance(Vec2 a, Vec2 b) { return Magnitude({a.x - b.x, a.y - b.y}); }
float Dot(Vec2 lhs, Vec2 rhs) { return lhs.x * rhs.x + lhs.y * rhs.y; }

Vec2 Normalize(Vec2 v) {
  const float length = Magnitude(v);
  return length == 0 ? Vec2{0, 0} : Vec2{v.x / length, v.y / length};
}

float Angle(Vec2 from, Vec2 to) {
  // Rounding can push the dot product just past 1, where `acos` gives NaN, hence the clamp.
  return std::acos(std::clamp(Dot(Normalize(from), Normalize(to)), -1.f, 1.f)) * kRadToDeg;
}

float InverseLerp(float a, float b, float value) { return a == b ? 0 : std::clamp((value - a) / (b - a), 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

float Circle(Vec2 targetPos, float targetRadius, Vec2 circlePos, float circleRadius) {
  // With target radius 1 and circle radius 2, a distance of 1 gives 1, 2 gives 0.5 and 3 gives 0.
  return 1 - InverseLerp(circleRadius - targetRadius, circleRadius + targetRadius, Distance(targetPos, circlePos));
}

// Measures to the endless line through `rayPos`, behind the start as well; the length of `dir` has
// no effect. Offset (3, 4) against (1, 0) gives 4.
float DisPoint2Ray(Vec2 targetPos, Vec2 rayPos, Vec2 dir) {
  const Vec2 offset{targetPos.x - rayPos.x, targetPos.y - rayPos.y};
  return std::sin(Angle(offset, dir) * kDegToRad) * Magnitude(offset);
}

float Ray(Vec2 targetPos, float targetRadius, Vec2 rayPos, Vec2 rayDir, float width) {
  const Vec2 offset{targetPos.x - rayPos.x, targetPos.y - rayPos.y};
  const float across =
      1 - InverseLerp(width - targetRadius, width + targetRadius, DisPoint2Ray(targetPos, rayPos, rayDir));
  // The dot product rules out targets behind the start, which the distance to the line can't tell
  // apart.
  return Dot(rayDir, offset) > 0 ? across * Circle(targetPos, targetRadius, rayPos, Magnitude(rayDir)) : 0;
}

float Sector(Vec2 targetPos, float targetRadius, Vec2 sectorPos, Vec2 dir, float angle) {
  const float distance = Distance(targetPos, sectorPos);
  float factor = 1;
  // A target on the apex is inside whatever the opening.
  if (distance > 0 && targetRadius <= distance) {
    // Half the angle the target covers seen from the apex: radius 1 at distance 2 gives 30
    // degrees.
    const float half = std::asin(targetRadius / distance) * kRadToDeg;
    const Vec2 offset{targetPos.x - sectorPos.x, targetPos.y - sectorPos.y};
    factor = 1 - InverseLerp(angle / 2 - half, angle / 2 + half, Angle(offset, dir));
  }
  return factor * Circle(targetPos, targetRadius, sectorPos, Magnitude(dir));
}

}  // namespace game::HitTestUtil
