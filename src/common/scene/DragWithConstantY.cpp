/*
 * Drags a node in three stages: the press records height, pointer offset and camera pitch, each
 * drag event places the node from them, and the release ends it.
 */
#include "common/scene/DragWithConstantY.h"

#include <cmath>

#include "common/value/CommonUtils.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(DragWithConstantY, Component);

void DragWithConstantY::OnColliderPress() {
  const Ref<Camera> camera = Camera::Main();
  isDown_ = true;
  worldY_ = node->Position().y;
  lastPointer_ = Input::MousePosition();
  offset_ = lastPointer_ - Vec2(camera->WorldToScreenPoint(node->Position()));
  // Taken once per press. At a pitch of 45 degrees it is 1, so a point 2 above the node's height
  // moves 2 along z.
  tanA_ = std::tan(camera->node->Euler().x * kDegToRad);
  if (IDragActionHandler* told = Handler()) told->OnActionMouseDown(node);
}

void DragWithConstantY::OnColliderDrag() {
  const Vec2 pointer = Input::MousePosition();
  // The exchange stores the new pointer position and yields the previous one, so a still pointer
  // moves nothing.
  if (!isDown_ || std::exchange(lastPointer_, pointer) == pointer) return;
  const float z = node->Position().z;
  const Vec3 point = Camera::Main()->ScreenToWorldPoint(Vec3(pointer - offset_, z));
  // Slide the point along the camera's line of sight until it is at the node's height.
  node->SetPosition({point.x, worldY_, CommonUtils::IsNearZero(tanA_) ? z : point.z + (point.y - worldY_) / tanA_});
}

void DragWithConstantY::OnColliderRelease() {
  // A release without a press tells the handler nothing.
  if (!std::exchange(isDown_, false)) return;
  if (IDragActionHandler* told = Handler()) told->OnActionMouseUp(node);
}

IDragActionHandler* DragWithConstantY::Handler() const { return dynamic_cast<IDragActionHandler*>(handler.Get()); }

}  // namespace game
