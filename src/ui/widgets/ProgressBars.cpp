/*
 * Drives three gauges: a bar resized to a share of its full width, a ball whose surface line
 * follows its level, and a bar that runs along a curve over whole numbers. The first glides by a
 * tween that calls its plain setter back, so jumps and glides draw alike. The last keeps its own
 * clock, which its per-frame update reads until the time is up.
 */
#include "ui/widgets/ProgressBars.h"

#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(ProgressBar, Component, OPTIONAL(Content, FadingTime, Percent, MaxWidth));
COMPONENT(ProgressBall, Component, FIELDS(topMark, bottomMark, edge, fillImg), OPTIONAL(lableTxt, testSlider));
COMPONENT(AnimationProcessBar, Component, FIELDS(leftMark, rightMark, sliderSpark, slideImg),
          OPTIONAL(curve, animationTime));

// ---- ProgressBar

void ProgressBar::SetPercent(float percent) {
  Percent = percent;
  if (Content) Content->SetWidth(std::clamp(percent, 0.f, 1.f) * MaxWidth);
}

void ProgressBar::FadeToPercent(float percent, float time) {
  if (std::abs(percent - Percent) < 0.001f) return;
  // Both tweens would write through SetPercent, so the old one goes first; the new one starts from
  // the share last set.
  _tween.Kill();
  _tween = Tweens::Value(this, Percent, percent, time, {this, &ProgressBar::SetPercent});
}

void ProgressBar::FadeToPercent(float percent) { FadeToPercent(percent, FadingTime * std::abs(percent - Percent)); }

void ProgressBar::OnDestroy() {
  _tween.Kill();
  _tween = {};
}

// ---- ProgressBall

void ProgressBall::OnFirstFrame() {
  if (!testSlider || !testSlider->node->ActiveInHierarchy()) return;
  testSlider->onValueChanged.Add(this, [this](float value) {
    SetVal(value);
    if (lableTxt) lableTxt->SetText(ToText(value));
  });
}

void ProgressBall::SetVal(float val) {
  const float f = std::clamp(val, 0.f, 1.f);
  fillImg->SetFillAmount(f);
  // The surface is a chord of the circle: full width at 0.5, none at 0 or 1. At 0.9 the distance
  // from the middle is 0.8 and the scale 0.6.
  const float fromMiddle = 2 * std::abs(f - 0.5f);
  edge->node->SetLocalScale(std::sqrt(std::max(0.f, 1 - fromMiddle * fromMiddle)));
  const Vec3 bottom = bottomMark->Position(), top = topMark->Position();
  edge->node->SetPosition(bottom + (top - bottom) * f);
}

// ---- AnimationProcessBar

void AnimationProcessBar::Show(float val) {
  aimVal = val;
  startShowTime = static_cast<float>(Time::Now());
  // Starting from the value reached so far lets a new target take over in mid-run without a jump.
  startVal = thisVal.Value();
  isShowing = true;
  sliderSpark->SetActive(true);
}

void AnimationProcessBar::ShowAtOnece(float val) {
  aimVal = val;
  thisVal.SetValue(val);
  // Stops a run in progress, whose next update would otherwise overwrite this value.
  isShowing = false;
  RefreshView(val, 1);
  sliderSpark->SetActive(true);
}

void AnimationProcessBar::OnUpdate() {
  if (!isShowing) return;
  float t = (static_cast<float>(Time::Now()) - startShowTime) / animationTime;
  if (t > 1) {
    isShowing = false;
    t = 1;
  }
  thisVal.SetValue(startVal + curve.Evaluate(t) * (aimVal - startVal));
  RefreshView(thisVal.Value(), t);
}

void AnimationProcessBar::RefreshView(float viewVal, float /*t*/) {
  // 2.75 fills three quarters, while a whole 3 shows an empty bar.
  const float w = std::fmod(viewVal, 1.f);
  slideImg->SetFillAmount(w);
  const Vec3 left = leftMark->Position(), right = rightMark->Position();
  sliderSpark->SetPosition({left.x + w * (right.x - left.x), left.y, 0});
}

}  // namespace game
