#pragma once

#include <span>

#include "engine/core/Math.h"

// Thin lines in the world for developers. Cameras that see the default layer draw them over everything, but only
// after SetVisible(true).
namespace engine::DebugDraw {

struct Segment {
  Vec3 from, to;
  Color color;
  double until;
};

// Each lasts to the end of this frame, or for `seconds`.
void Line(Vec3 from, Vec3 to, Color color = kWhite, float seconds = 0);
void Ray(Vec3 from, Vec3 direction, Color color = kWhite, float seconds = 0);
// In the xy plane.
void Circle(Vec3 center, float radius, Color color = kWhite, float seconds = 0);

std::span<const Segment> Segments();
bool IsVisible();
void SetVisible(bool visible);

}  // namespace engine::DebugDraw
