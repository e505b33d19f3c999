#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace engine {
class Graphic;
}

// Each of these follows the `ProgressiveUpdater` on its own node. A curve maps the progress to how far the value has
// gone from begin to end, and may overshoot. The `Save...` and `Load...` operations are for authoring.
namespace game {

class ProgressListener : public Component {
  REFLECTED;

 protected:
  virtual void OnProgress(float progress) = 0;

 private:
  void OnCreate() override;
};

// Local position and scale.
class UpdateTransform : public ProgressListener {
  REFLECTED;

  void SaveAsBegin();
  void SaveAsEndPosition();
  void LoadBeginPosition();
  void LoadEndPosition();

  Vec3 PositionEnd{0};
  Vec3 ScaleEnd{1};
  Vec3 PositionBegin{0};
  Vec3 ScaleBegin{1};
  Curve PositionCurve;
  Curve ScaleCurve;

 private:
  void OnProgress(float progress) override;
};

// Anchored position and local scale.
class UpdateRectTransform : public ProgressListener {
  REFLECTED;

  void SaveAsBegin();
  void SaveAsEndPosition();
  void LoadBeginPosition();
  void LoadEndPosition();

  Vec2 PositionEnd{0};
  Vec3 ScaleEnd{1};
  Vec2 PositionBegin{0};
  Vec3 ScaleBegin{1};
  Curve PositionCurve;
  Curve ScaleCurve;

 private:
  void OnProgress(float progress) override;
};

// World angles, each on its own and not the shorter way: from 350 to 10 passes 180.
class UpdateRotation : public ProgressListener {
  REFLECTED;

  void SaveAsBeginRotation();
  void SaveAsEndRotation();

  Vec3 rotationEnd{0};
  Vec3 rotationBegin{0};
  Curve rotationCurve;

 private:
  void OnProgress(float progress) override;
};

// The curve's value is the alpha itself.
class UpdateGraphicAlpha : public ProgressListener {
  REFLECTED;

  Ref<Graphic> Graphics;
  engine::Curve Curve;

 private:
  void OnProgress(float progress) override;
};

class UpdateGraphicListAlpha : public ProgressListener {
  REFLECTED;

  List<Ref<Graphic>> Graphics;
  engine::Curve Curve;

 private:
  void OnProgress(float progress) override;
};

}  // namespace game
