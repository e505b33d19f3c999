/*
 * Draws boxes and arrows on top of the debug drawing helpers. The calls share one stored colour:
 * drawing an arrow head sets it, and arrow shafts read it.
 */
#include "common/debug/GizmosUtils.h"

#include "common/debug/DebugUtils.h"
#include "engine/render/DebugDraw.h"

namespace game::GizmosUtils {
namespace {

Resettable<Color> gizmoColor;

}  // namespace

void DrawBox(Vec2 position, Vec2 s) {
  // Half the size with y negated: for s = (4, 2) this is (2, -1), so the opposite corners lie at
  // position + (-2, 1) and position + (2, -1).
  const Vec2 toLowerRight(s.x / 2, -s.y / 2);
  DebugUtils::DrawRect(position - toLowerRight, position + toLowerRight, kWhite);
}

void DrawArrow(Vec3 pos, Vec3 direction, float arrowHeadLength, float arrowHeadAngle) {
  DrawArrow(pos, direction, *gizmoColor, arrowHeadLength, arrowHeadAngle);
}

void DrawArrow(Vec3 pos, Vec3 direction, Color color, float arrowHeadLength, float arrowHeadAngle) {
  DebugDraw::Ray(pos, direction, *gizmoColor);
  DrawArrowEnd(pos, direction, color, arrowHeadLength, arrowHeadAngle);
}

void DrawArrowEnd(Vec3 pos, Vec3 direction, Color color, float arrowHeadLength, float arrowHeadAngle) {
  *gizmoColor = color;
  DebugUtils::DrawArrowHead(pos, direction, color, arrowHeadLength, arrowHeadAngle);
}

}  // namespace game::GizmosUtils
