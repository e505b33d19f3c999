/*
 * Tries out a heading angle, a timed wait, a curve and a position log, each in a component that
 * works alone. The per-frame ones do nothing while a node they need is unset.
 */
#include "devtools/test/TestBehaviours.h"

#include <cmath>

#include "common/scene/TransfUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"

namespace game {

void AngleTest::OnUpdate() {
  if (!target || !origin) return;
  const Vec3 offset = target->Position() - origin->Position();
  // Counted from the x axis, from -180 to 180: an offset of (0, 2) gives 90, and (-1, 0) gives
  // 180.
  angle = glm::degrees(std::atan2(offset.y, offset.x));
  node->SetName(fmt::format("AngleTest {0}", angle));
  if (Avator) Avator->SetEuler({0, 0, angle});
}

void BarTest::OnFirstFrame() { Routine(); }

Task<> BarTest::Routine() {
  co_await WaitSeconds(2, this);
  finished_ = true;
}

void BezierCurveTest::OnUpdate() {
  if (!fromPos || !toPos) return;
  // The fraction of the current second: at 12.25 s `t` is 0.25, and at each full second the target
  // jumps back to the start.
  const float t = static_cast<float>(std::fmod(engine::Time::Now(), 1.0));
  const TransfUtils::QuadraticBezierCurve curve(fromPos->Position(), toPos->Position(), Arrowheight);
  if (target) target->SetPosition(curve.EvaluatePos(t));
  if (rotationTarget) rotationTarget->SetEuler({0, curve.EvaluateAngle(t), 0});
}

void DebugRot::OnUpdate() {
  const Vec3 position = node->Position();
  Log::Info("{} {} {}", position.x, position.y, position.z);
}

COMPONENT(AngleTest, Component, FIELDS(angle), OPTIONAL(target, origin, Avator));
COMPONENT(BarTest, Component);
COMPONENT(BezierCurveTest, Component, FIELDS(Arrowheight), OPTIONAL(fromPos, toPos, target, rotationTarget));
COMPONENT(DebugRot, Component);

}  // namespace game
