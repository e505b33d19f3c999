#pragma once

#include "engine/core/Math.h"

/// Soft hit tests of a round target against an area: a weight from 0 (missed) to 1 (fully inside).
namespace game::HitTestUtil {

using engine::Vec2;

float Circle(Vec2 targetPos, float targetRadius, Vec2 circlePos, float circleRadius);
/// The sector's radius is the length of `dir`; `angle` is its full opening in degrees.
float Sector(Vec2 targetPos, float targetRadius, Vec2 sectorPos, Vec2 dir, float angle);
/// A band of half-width `width` along `rayDir`, as long as `rayDir`.
float Ray(Vec2 targetPos, float targetRadius, Vec2 rayPos, Vec2 rayDir, float width);
float DisPoint2Ray(Vec2 targetPos, Vec2 rayPos, Vec2 dir);

/// 0 when `a` equals `b`.
float InverseLerp(float a, float b, float value);
float Lerp(float a, float b, float t);
float Distance(Vec2 a, Vec2 b);
float Magnitude(Vec2 v);
/// In degrees; a zero vector counts as at right angles to everything.
float Angle(Vec2 from, Vec2 to);
float Dot(Vec2 lhs, Vec2 rhs);
/// A zero vector stays zero.
Vec2 Normalize(Vec2 v);

}  // namespace game::HitTestUtil
