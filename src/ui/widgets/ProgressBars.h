#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

/// A bar whose content is stretched to a share of `MaxWidth`; it jumps or glides there.
class ProgressBar : public Component {
  REFLECTED;

  Ref<Node> Content;
  /// Seconds to glide over the whole bar.
  float FadingTime = 3;
  /// The last share set, unclamped.
  float Percent = 0;
  float MaxWidth = 0;

  void SetPercent(float percent);
  void FadeToPercent(float percent, float time);
  void FadeToPercent(float percent);

 protected:
  void OnDestroy() override;

 private:
  Tween _tween;
};

/// A round gauge filled from the bottom, with a surface line as wide as the ball at its level.
class ProgressBall : public Component {
  REFLECTED;

  Ref<Node> topMark, bottomMark;
  Ref<Image> edge;
  Ref<Image> fillImg;
  Ref<Text> lableTxt;
  /// Drives the gauge when it is active, for trying it out.
  Ref<Slider> testSlider;

  void SetVal(float val);

 protected:
  void OnFirstFrame() override;
};

/// A bar that runs along a curve to a value over whole numbers, showing only the part after the point: it empties
/// each time it passes a whole number, as a level bar does.
class AnimationProcessBar : public Component {
  REFLECTED;

  Ref<Node> leftMark, rightMark;
  Ref<Node> sliderSpark;
  Curve curve = Curve::Linear(0, 0, 1, 1);
  float aimVal = 0;
  float startVal = 0;
  BindableProperty<float> thisVal;
  bool isShowing = false;
  float startShowTime = 0;
  float animationTime = 1;
  Ref<Image> slideImg;

  void Show(float val);
  void ShowAtOnece(float val);
  void RefreshView(float viewVal, float t);

 private:
  void OnUpdate() override;
};

}  // namespace game
