/*
 * Moves a figure from point to point along the children of `path`. The points are gathered once at
 * creation; after that each update asks `GetIndex` for the target, shifts the node and eases the
 * model's rotation. `targetIndex` and `isReturn` carry the progress between frames. Arrival and
 * direction are measured from the model, while the step is applied to the node.
 */
#include "city/scene/CitySoldier.h"

#include <cmath>

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(CitySoldier, Component, FIELDS(model, path), OPTIONAL(moveSpeed, turnSpeed, Move, returnStartPoint));

namespace {

constexpr float kAtPoint = 0.1f;

float AngleBetween(Vec2 a, Vec2 b) {
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
  // the clamp prevents that.
  const float cosine = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

}  // namespace

void CitySoldier::OnCreate() {
  pathPont.clear();
  if (!path) return;
  for (const auto& point : path->Children()) pathPont.push_back(point);
  path->SetActive(false);
}

void CitySoldier::MoveToStartPoint() {
  if (path && path->ChildCount() > 0) node->SetPosition(path->Child(0)->Position());
}

void CitySoldier::OnUpdate() {
  if (!path || !Move || pathPont.empty()) return;
  targetIndex = GetIndex();
  const Ref<Node> point = pathPont[targetIndex];
  const Vec3 toward = point->Position() - model->Position();
  // Normalizing a zero vector gives NaN, so a model exactly on its point takes no step.
  if (glm::length(toward) > 0) {
    node->SetPosition(node->Position() + glm::normalize(toward) * Time::Delta() * moveSpeed);
  }
  const Quat facing = FromEuler(GetEurleAngle(model, point));
  model->SetLocalRotation(glm::slerp(model->LocalRotation(), facing, turnSpeed));
}

// With three points a loop heads for 0, 1, 2, 0, and there-and-back for 0, 1, 2, 1, 0, 1. The min
// and max keep a one-point path at index 0.
int CitySoldier::GetIndex() {
  const int last = pathPont.Count() - 1;
  if (glm::distance(model->Position(), pathPont[targetIndex]->Position()) > kAtPoint) return targetIndex;
  if (returnStartPoint) {
    if (targetIndex == last) {
      if (arriveCallback) arriveCallback();
      return 0;
    }
    return targetIndex + 1;
  }
  if (isReturn) {
    if (targetIndex == 0) {
      isReturn = false;
      return std::min(1, last);
    }
    return targetIndex - 1;
  }
  if (targetIndex == last) {
    isReturn = true;
    if (arriveCallback) arriveCallback();
    return std::max(0, last - 1);
  }
  return targetIndex + 1;
}

Vec3 CitySoldier::GetEurleAngle(Ref<Node> posTrans, Ref<Node> targetTrans) {
  const Vec3 from = posTrans->Position(), to = targetTrans->Position();
  if (from.x == to.x || from.y == to.y) return Vec3(0);
  const Vec2 d = glm::normalize(Vec2(to.x - from.x, to.y - from.y));
  // Each branch adds the angle past the axis that opens its quarter, clockwise from +y: (0.6,
  // -0.8) gives 90 + 53.1 = 143.1 degrees.
  float angle;
  if (d.x > 0 && d.y > 0) {
    angle = AngleBetween(Vec2(0, 1), d);
  } else if (d.x > 0) {
    angle = 90 + AngleBetween(Vec2(1, 0), d);
  } else if (d.y < 0) {
    angle = 180 + AngleBetween(Vec2(0, -1), d);
  } else {
    angle = 270 + AngleBetween(Vec2(-1, 0), d);
  }
  return Vec3(0, angle, 0);
}

}  // namespace game
