#pragma once

#include "engine/canvas/Graphic.h"

namespace engine {

/// A rim around the graphic on its node. Writing `outline="ink"` or `outlineWidth` on an element adds one.
class Outline : public MeshModifier {
  REFLECTED;

  Color GetColor() const { return outline_; }
  void SetColor(Color color);
  /// 0 switches it off.
  float Width() const { return outlineWidth_; }
  void SetWidth(float width);

  void ModifyMesh(GraphicMesh& mesh) override;

 private:
  Color outline_ = kBlack;
  float outlineWidth_ = 1.5f;
};

/// A shifted copy behind the graphic on its node. Writing `shadow="black/0.5"` or `shadowOffset` adds one.
class Shadow : public MeshModifier {
  REFLECTED;

  Color GetColor() const { return shadow_; }
  void SetColor(Color color);
  void SetOffset(Vec2 offset);

  void ModifyMesh(GraphicMesh& mesh) override;

 private:
  Color shadow_ = kBlack.WithAlpha(0.5f);
  Vec2 shadowOffset_{1, -2};
};

}  // namespace engine
