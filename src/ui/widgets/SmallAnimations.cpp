/*
 * Animates single elements with a pulse, a swing, fades and bounces. The pulse and the swing are
 * worked out each frame from elapsed time, while the delayed fade, the black fade and the bounces
 * run as tasks or tweens. Enabling an element resets its pulse, gives its swing a new phase and
 * starts its delayed fade or bounce.
 */
#include "ui/widgets/SmallAnimations.h"

#include <numbers>

#include "common/flow/ViewWaits.h"
#include "common/value/RandomUtils.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "ui/helpers/Bounce.h"

namespace game {
namespace {

float Now() { return static_cast<float>(Time::Now()); }

}  // namespace

COMPONENT(ShookAnimation, Component, OPTIONAL(ShookTime));
COMPONENT(RotateView, Component, OPTIONAL(Curve, Duration, Angle));
COMPONENT(AlphaImageEffect, Component, OPTIONAL(delaySec, duraion, startVal, endVal));
COMPONENT(TweenMask, Component, FIELDS(image), OPTIONAL(alphaAni, time));
COMPONENT(SimpleActiveAnim, Component);
COMPONENT(UIAnimation, Component);
COMPONENT(FadeLoopEffect, Component, OPTIONAL(img, a, Speed));

// ---- Shake

void ShookAnimation::OnEnable() { ResetAnimAtion(); }

void ShookAnimation::ResetAnimAtion() {
  _shook = false;
  node->SetLocalScale(1);
}

void ShookAnimation::Shook(float f) {
  _f = f;
  // Resetting clears the running flag, so it has to come before the flag is set.
  ResetAnimAtion();
  _shook = true;
  _starShookTime = Now();
}

// One and a half waves that begin and end at scale 1. With a strength of 0.2 the scale peaks at
// 1.2, dips to 0.8 half way and peaks again.
float ShookAnimation::GetScale(float t) const { return 1 + _f * std::sin(3 * std::numbers::pi_v<float> * t); }

void ShookAnimation::OnUpdate() {
  if (!_shook) return;
  const float t = (Now() - _starShookTime) / ShookTime;
  node->SetLocalScale(GetScale(t));
  // The last frame may land past the end, so the scale is put back to exactly 1.
  if (t >= 1) ResetAnimAtion();
}

// ---- Swing

void RotateView::OnEnable() {
  // Starts up to a third of the way into the swing.
  _time = RandomUtils::Range(0.f, Duration / 3);
  _initRotation = node->Rotation();
}

void RotateView::OnDisable() { node->SetRotation(Quat(1, 0, 0, 0)); }

void RotateView::SetAnimationEnable(bool isEnable) {
  _isPlayAnimation = isEnable;
  if (!isEnable) node->SetRotation(_initRotation);
}

void RotateView::OnUpdate() {
  // A Duration of 0 would make the remainder and the division below meaningless.
  if (!_isPlayAnimation || Duration <= 0) return;
  _time += Time::Delta();
  const float r = std::fmod(_time, Duration);
  // The angle replaces the element's rotation instead of adding to it: with a linear curve and
  // Angle 90, a quarter of Duration gives 22.5 degrees.
  node->SetRotation(glm::angleAxis(glm::radians(Curve.Evaluate(r / Duration) * Angle), Vec3(0, 0, 1)));
}

// ---- Delayed fade

void AlphaImageEffect::OnCreate() { images = node->GetAllInChildren<Graphic>(true); }

void AlphaImageEffect::OnEnable() {
  if (!images.empty()) Play();
}

void AlphaImageEffect::SetAlpha(float alpha) {
  for (const Ref<Graphic>& graphic : images) {
    if (graphic) graphic->SetAlpha(alpha);
  }
}

// The tween starts from 0, whatever `startVal` showed during the delay.
Task<> AlphaImageEffect::Play() {
  SetAlpha(startVal);
  co_await WaitForSeconds(this, delaySec);
  Tweens::Value(this, 0, endVal, duraion, {this, &AlphaImageEffect::SetAlpha});
}

// ---- Black fade

void TweenMask::OnFirstFrame() { instace = this; }

Task<> TweenMask::Show(bool isOpen) {
  // Catches pointer input during the fade in either direction; afterwards only a mask shown with
  // isOpen true goes on catching it.
  image->SetRaycastTarget(true);
  const float start = Now();
  for (float t = 0; t < 1;) {
    // Capped at 1, so the last pass draws the curve's exact end before the loop stops. Closing
    // runs the same curve backwards.
    t = std::min(1.f, (Now() - start) / time);
    image->SetColor({0, 0, 0, alphaAni.Evaluate(isOpen ? t : 1 - t)});
    co_await NextFrame(this);
  }
  image->SetRaycastTarget(isOpen);
}

// ---- Bounces

void SimpleActiveAnim::OnEnable() { Play(); }

Task<> SimpleActiveAnim::Play() { co_await UIUtils::OutBounce(node); }

void UIAnimation::OnEnable() { UIUtils::OutBounce(node); }

void FadeLoopEffect::OnUpdate() { a -= Speed * Time::Delta(); }

}  // namespace game
