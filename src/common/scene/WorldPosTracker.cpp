/*
 * Each update sends the target's position plus the offset through the main camera to the screen
 * and back through the UI camera, and sets z to 0. The cameras are looked up once, so OnCreate
 * must run before CalculateUIPos.
 */
#include "common/scene/WorldPosTracker.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"

namespace game {

COMPONENT(WorldPosTracker, Component);

void WorldPosTracker::SetWorldTarget(Ref<Node> worldTarget, Vec3 worldPosOffset) {
  worldTarget_ = worldTarget;
  worldPosOffset_ = worldPosOffset;
}

// The offset stays set and readable; without a target OnUpdate moves nothing.
void WorldPosTracker::Clear() { worldTarget_ = nullptr; }

Vec3 WorldPosTracker::CalculateUIPos(Vec3 worldPos) const {
  const Vec3 point = uiCamera_->ScreenToWorldPoint(mainCamera_->WorldToScreenPoint(worldPos + worldPosOffset_));
  return {point.x, point.y, 0};
}

void WorldPosTracker::OnCreate() {
  mainCamera_ = Camera::Main();
  uiCamera_ = Scenes::FindWithTag("UICamera")->Get<Camera>();
}

void WorldPosTracker::OnUpdate() {
  if (worldTarget_) node->SetPosition(CalculateUIPos(worldTarget_->Position()));
}

}  // namespace game
