/*
 * Redraws the shapes after each frame's updates from the nodes' current positions and passes the
 * same values to `HitTestUtil`, so picture and weight belong together. The circle, sector and ray
 * are independent of one another, and a shape whose nodes are not set is skipped. The target is
 * needed for all of them.
 */
#include "devtools/ServerHitTest.h"

#include "devtools/HitTestUtil.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

namespace game {
namespace {

constexpr Color kTargetColor{0, 1, 1};
constexpr Color kAreaColor{1, 0, 0};
// At an opening of 60 degrees, one step of the arc spans 3.75 degrees.
constexpr int kArcSteps = 16;

Vec2 Flat(const Ref<Node>& node) { return Vec2(node->Position()); }
// Puts a flat point back at the target's z, so that shapes whose nodes lie at other depths are
// still drawn in one plane.
Vec3 At(Vec2 point, float z) { return {point.x, point.y, z}; }
// Turns counterclockwise for positive degrees: (1, 0) by 90 becomes (0, 1).
Vec2 Turned(Vec2 v, float degrees) {
  const float r = glm::radians(degrees);
  return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

void ServerHitTest::OnLateUpdate() {
  if (!targetPos) return;
  const Vec2 target = Flat(targetPos);
  const float z = targetPos->Position().z;
  engine::DebugDraw::Circle(At(target, z), targetRadius, kTargetColor);

  if (circlePos) {
    engine::DebugDraw::Circle(At(Flat(circlePos), z), circleRadius, kAreaColor);
    circleTest = fmt::format("circle:{}", HitTestUtil::Circle(target, targetRadius, Flat(circlePos), circleRadius));
  }

  if (sectorPos && sectorPosEnd) {
    const Vec2 apex = Flat(sectorPos);
    // Its length is the sector's radius, so moving the end node changes both reach and direction.
    sectorDir = Flat(sectorPosEnd) - apex;
    // The cone: its two edges and the arc between them.
    Vec2 previous = apex + Turned(sectorDir, -sectorAngle / 2);
    engine::DebugDraw::Line(At(apex, z), At(previous, z), kAreaColor);
    for (int i = 1; i <= kArcSteps; ++i) {
      const Vec2 next = apex + Turned(sectorDir, -sectorAngle / 2 + sectorAngle * static_cast<float>(i) / kArcSteps);
      engine::DebugDraw::Line(At(previous, z), At(next, z), kAreaColor);
      previous = next;
    }
    // After the loop `previous` is the arc's last point, which makes this the second edge.
    engine::DebugDraw::Line(At(apex, z), At(previous, z), kAreaColor);
    sectorTest = fmt::format("sector:{}", HitTestUtil::Sector(target, targetRadius, apex, sectorDir, sectorAngle));
  }

  if (rayPos && rayPosEnd) {
    const Vec2 start = Flat(rayPos);
    rayDir = Flat(rayPosEnd) - start;
    // The capsule: two sides and a round end at each end.
    const Vec2 side = HitTestUtil::Normalize(Turned(rayDir, 90)) * rayWidth;
    for (const float sign : {1.0f, -1.0f}) {
      engine::DebugDraw::Line(At(start + side * sign, z), At(start + rayDir + side * sign, z), kAreaColor);
    }
    engine::DebugDraw::Circle(At(start, z), rayWidth, kAreaColor);
    engine::DebugDraw::Circle(At(start + rayDir, z), rayWidth, kAreaColor);
    rayTest = fmt::format("ray:{}", HitTestUtil::Ray(target, targetRadius, start, rayDir, rayWidth));
  }
}

COMPONENT(ServerHitTest, Component,
          FIELDS(targetRadius, circleRadius, sectorAngle, rayWidth, circleTest, sectorTest, rayTest, sectorDir, rayDir),
          OPTIONAL(targetPos, circlePos, sectorPos, sectorPosEnd, rayPos, rayPosEnd));

}  // namespace game
