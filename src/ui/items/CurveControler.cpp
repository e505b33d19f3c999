/*
 * Drives an x over a range and hands it to curve functions after each step. The controller holds
 * plain pointers, so its owner must keep the functions alive as long as it does. TestAnimation
 * shows the pattern, reading the result back from its curve after Update, and ItemApearControler
 * separately delays the drawing of a node.
 */
#include "ui/items/CurveControler.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"

namespace game {

CurveControler::CurveControler(List<ICurveControlerFunction*> curves, LoopMods loopMod, float startX, float aimX)
    : _curves(std::move(curves)), _loopMod(loopMod), _x(startX), _startX(startX), _aimX(aimX) {
  // Written as a negated comparison so that a NaN bound is rejected too.
  if (!(startX < aimX)) throw ArgumentError("范围不对");
}

void CurveControler::Update(float updateStep) {
  const float next = _isToRight ? _x + updateStep : _x - updateStep;
  switch (_loopMod) {
    case LoopMods::Once:
      if (next >= _aimX) {
        _x = _aimX;
        LoopEnd();
      } else {
        _x = next;
      }
      break;
    // The overshoot is carried over: on 0 to 1, a next of 1.1 becomes 0.1. One range at most is
    // taken off, so steps should be shorter than the range.
    case LoopMods::LoopBackToStart: _x = next >= _aimX ? next - _aimX + _startX : next; break;
    case LoopMods::LoopBack:
      if (_isToRight && next >= _aimX) {
        // The overshoot is reflected: on 0 to 1, a next of 1.1 becomes 0.9 and x then runs left.
        _x = _aimX - (next - _aimX);
        _isToRight = false;
      } else if (!_isToRight && next <= _startX) {
        _x = _startX + (_startX - next);
        _isToRight = true;
      } else {
        _x = next;
      }
      break;
    default: throw IndexError("The loop mode is out of range.");
  }
  Gety(_x);
}

void CurveControler::LoopEnd() {
  for (ICurveControlerFunction* curve : _curves) curve->OnOnceLoopEnd();
  IsLoopEnd = true;
}

void CurveControler::Gety(float x) {
  for (ICurveControlerFunction* curve : _curves) curve->GetYbyX(x);
}

void ItemGetCurvePosy::GetYbyX(float x) {
  _distance = 5 * x;
  // Here _y is an angle, a quarter turn, so an x of 0.2 gives the position (0, 1).
  _y = std::numbers::pi_v<float> / 2;
  _pos = {std::cos(_y) * _distance, std::sin(_y) * _distance};
  // Removes the tiny remainder that the cosine leaves in floating point.
  _pos.x = 0;
}

COMPONENT(TestAnimation, Component, OPTIONAL(LoopMods, Speed, Curve));

void TestAnimation::OnFirstFrame() {
  curve_.curve = Curve;
  controler_.emplace(List<ICurveControlerFunction*>{&curve_}, LoopMods, 0.f, 1.f);
}

void TestAnimation::OnUpdate() {
  if (!controler_) return;
  controler_->Update(Time::Delta() * Speed);
  node->SetLocalScale(Vec3{1, curve_.Y, 1});
}

COMPONENT(ItemApearControler, Component, OPTIONAL(ApearTime, FadeTime));

void ItemApearControler::SetApear(bool isApear) {
  for (const Ref<Graphic>& graphic : node->GetAllInChildren<Graphic>(true)) graphic->SetEnabled(isApear);
  for (const Ref<Renderer>& renderer : node->GetAllInChildren<Renderer>(true)) renderer->SetEnabled(isApear);
}

void ItemApearControler::OnFirstFrame() {
  // Hidden before the wait starts, so nothing is drawn until ApearTime has passed.
  SetApear(false);
  Apear();
}

Task<> ItemApearControler::Apear() {
  co_await WaitSeconds(ApearTime, this);
  SetApear(true);
}

}  // namespace game
