/*
 * Moves the node from its current world position to a set end point, each axis eased by its own
 * curve, then calls back and hides it. SetPos comes before SetAnimationEnable, because its reset
 * cancels a running flight.
 */
#include "city/ui/PositionView.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(PositionView, Component, FIELDS(CurveX, CurveY, Duration));

void PositionView::SetPos(float x, float y) {
  PosX = x;
  PosY = y;
  ResetState();
}

void PositionView::ResetState() {
  node->SetLocalPosition(Vec3(0));
  _time = 0;
  _isPlayAnimation = false;
  node->SetActive(false);
}

void PositionView::SetAnimationEnable(bool isEnable) {
  _initPostion = node->Position();
  _time = 0;
  _isPlayAnimation = isEnable;
}

void PositionView::OnUpdate() {
  if (!_isPlayAnimation) return;
  _time += Time::Delta();
  if (_time > Duration) {
    if (OnAnimationComplete) OnAnimationComplete();
    ResetState();
    return;
  }
  const float u = _time / Duration;
  // With a linear CurveX, a start x of 2 and PosX 10, a quarter of Duration gives x = 4; z keeps
  // its start value.
  node->SetPosition(_initPostion + Vec3(CurveX(u) * (PosX - _initPostion.x), CurveY(u) * (PosY - _initPostion.y), 0));
}

}  // namespace game
