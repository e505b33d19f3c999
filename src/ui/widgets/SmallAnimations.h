#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace engine {
class Graphic;
class Image;
}  // namespace engine

namespace game {

/// A pulse of the element's scale: 1 + f·sin(3πt) over `ShookTime`.
class ShookAnimation : public Component {
  REFLECTED;

  float _f = 0;
  float ShookTime = 1;

  void Shook(float f);
  void ResetAnimAtion();
  float GetScale(float t) const;

 protected:
  void OnEnable() override;

 private:
  void OnUpdate() override;

  bool _shook = false;
  float _starShookTime = 0;
};

/// Swings the element about the screen's normal along a curve, out of step with its neighbours.
class RotateView : public Component {
  REFLECTED;

  engine::Curve Curve = engine::Curve::Linear(0, 0, 1, 1);
  float Duration = 1;
  float Angle = 0;

  void SetAnimationEnable(bool isEnable);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpdate() override;

  float _time = 0;
  Quat _initRotation{1, 0, 0, 0};
  bool _isPlayAnimation = true;
};

/// Fades the graphics of the element in after a delay, each time it is shown.
class AlphaImageEffect : public Component {
  REFLECTED;

  List<Ref<Graphic>> images;
  float delaySec = 0;
  float duraion = 0.3f;
  float startVal = 0;
  float endVal = 1;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Task<> Play();
  void SetAlpha(float alpha);
};

/// The full-screen black fade of entering the game.
class TweenMask : public Component {
  REFLECTED;

  static inline Ref<TweenMask> instace;

  engine::Curve alphaAni = engine::Curve::Linear(0, 0, 1, 1);
  Ref<Image> image;
  float time = 1;

  Task<> Show(bool isOpen);

 protected:
  void OnFirstFrame() override;
};

/// Plays the shared bounce each time it is shown, and waits for it.
class SimpleActiveAnim : public Component {
  REFLECTED;

 protected:
  void OnEnable() override;

 private:
  Task<> Play();
};

/// Plays the shared bounce each time it is shown.
class UIAnimation : public Component {
  REFLECTED;

 protected:
  void OnEnable() override;
};

/// Lowers its value by `Speed` a second; nothing reads it yet.
class FadeLoopEffect : public Component {
  REFLECTED;

  Ref<Image> img;
  float a = 1;
  float Speed = 1;

 private:
  void OnUpdate() override;
};

}  // namespace game
