/*
 * Turns the finger's movements on the background into a camera target and eases the camera toward
 * it. Drag and DragEnd change only targetPos and damping; Step computes the next position without
 * storing it, so the owner writes it back each frame. Start records the damping that Drag restores
 * after a throw has lowered it.
 */
#include "worldmap/camera/WorldMapDrag.h"

#include <algorithm>

#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/UICanvasRoot.h"

namespace game {

void WorldMapDrag::Start(Vec3 at) {
  position = at;
  targetPos = at;
  baseDamping = damping;
}

namespace {

Ref<BackgroundDrag> Receiver() {
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  return canvas ? canvas->BackgroundDrag : Ref<BackgroundDrag>();
}

}  // namespace

void WorldMapDrag::AddListener() {
  // Twice would move the camera twice a drag.
  RemoveListener();
  // Set before the receiver is looked up, so it is true even when there is no receiver to hear.
  listening = true;
  const Ref<BackgroundDrag> receiver = Receiver();
  if (!receiver) return;
  receiver->dragBegin.Add(this, &WorldMapDrag::DragBegin);
  receiver->dragDelta.Add(this, &WorldMapDrag::Drag);
  receiver->dragEndDelta.Add(this, &WorldMapDrag::DragEnd);
}

void WorldMapDrag::RemoveListener() {
  listening = false;
  const Ref<BackgroundDrag> receiver = Receiver();
  if (!receiver) return;
  receiver->dragBegin.Remove(this, &WorldMapDrag::DragBegin);
  receiver->dragDelta.Remove(this, &WorldMapDrag::Drag);
  receiver->dragEndDelta.Remove(this, &WorldMapDrag::DragEnd);
}

void WorldMapDrag::DragBegin() { SetTarget(position, true); }

void WorldMapDrag::Drag(Vec3 delta) {
  damping = baseDamping;
  // Subtracted, so the map follows the finger: at velocity 0.25, a delta of 10 to the right moves
  // the target 2.5 to the left.
  targetPos -= delta * velocity;
  if (confineSwitch) CheckPos();
}

void WorldMapDrag::DragEnd(Vec3 delta) {
  if (glm::length(delta) <= startInertial) return;
  damping = inertialDamping;
  targetPos -= delta * inertialValue;
  if (confineSwitch) CheckPos();
}

void WorldMapDrag::CheckPos() {
  targetPos.x = std::clamp(targetPos.x, static_cast<float>(minPos.x), static_cast<float>(maxPos.x));
  targetPos.y = std::clamp(targetPos.y, static_cast<float>(minPos.y), static_cast<float>(maxPos.y));
}

void WorldMapDrag::SetTarget(Vec3 target, bool setCameraPositionRightNow) {
  targetPos = target;
  if (setCameraPositionRightNow) position = target;
}

// From 0 toward 10, damping 0.6 gives 6 and then 8.4, while a throw's 0.03 gives 0.3 first. Within
// 0.005 the position stays put instead of snapping to the target.
Vec3 WorldMapDrag::Step(Vec3 at) const {
  if (glm::distance(at, targetPos) <= 0.005f) return at;
  return glm::mix(at, targetPos, damping);
}

}  // namespace game
