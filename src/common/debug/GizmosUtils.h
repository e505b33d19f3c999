#pragma once

#include "common/Prelude.h"

namespace game::GizmosUtils {

// A white box of size `s` about `position`, in the plane z = 0.
void DrawBox(Vec2 position, Vec2 s);
// The shaft has the current gizmo colour, which is that of the last head drawn.
void DrawArrow(Vec3 pos, Vec3 direction, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20);
void DrawArrow(Vec3 pos, Vec3 direction, Color color, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20);
void DrawArrowEnd(Vec3 pos, Vec3 direction, Color color, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20);

}  // namespace game::GizmosUtils
