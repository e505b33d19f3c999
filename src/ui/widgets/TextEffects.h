#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// Colours a graphic with a two-colour gradient over the whole of it, vertical or from left to right.
class UITextGradientEffect : public MeshModifier {
  REFLECTED;

  Color topColor{1, 1, 1, 1};
  Color bottomColor{0, 0, 0, 1};
  /// Where the colour halfway between the two lies.
  float center = 0.5f;
  bool IsLeftToRight = false;

  void ModifyMesh(GraphicMesh& mesh) override;
  Color CenterColor(Color bc, Color tc, float time) const;
};

/// A number label that rolls from its old value to a new one along a curve.
class AnimatableText : public Component {
  REFLECTED;

  Ref<Text> text;
  float animationTime = 1;
  Curve curve = Curve::Linear(0, 0, 1, 1);
  Curve scaleCurve;
  int oldValue = 0;

  void SetNum(int num, bool showAnimation, std::function<std::string(int)> handleNum = {});
  void TestRandomInt();

 private:
  void OnUpdate() override;
  void Show(int value);

  int _newValue = 0;
  bool _isShowing = false;
  float _startTime = 0;
  std::function<std::string(int)> _handleNum;
  Vec3 _textScale{1};
};

/// One digit drawn with a sprite named `ResPrefix` and the digit.
class SpriteNumChar : public Component {
  REFLECTED;

  std::string ResPrefix;
  Ref<Image> Icon;

  void Set(char c);
};

/// A number of digit sprites, the units first, that counts smoothly towards its target.
class SpriteNumGroup : public Component {
  REFLECTED;

  List<Ref<SpriteNumChar>> SpriteChars;
  float TargetNumber = 0;
  float CurrentNumber = 0;
  float Speed = 1;
  int MaxNum = 0;

  void Set(int num, bool tween);
  void _Set(int num);

 protected:
  void OnCreate() override;

 private:
  void OnUpdate() override;
};

/// Reports the milliseconds left to a server-clock deadline about once a real second, and 0 at the end.
class UITextTime : public Component {
  REFLECTED;

  int64_t tarTime = 0;
  int64_t remainTime = 0;
  Callback<void(int64_t)> remainTimeAction;
  float currentTime = 0;

  void SetTimeWithTarMilliTimestamp(int64_t target, Callback<void(int64_t)> callBack);
  void SetTimeWithRemainMillisecond(int64_t remain, Callback<void(int64_t)> callBack);
  void UpdateTime(int64_t target);
  void Stop();

 private:
  void OnUpdate() override;
};

}  // namespace game
