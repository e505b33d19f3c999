#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite in its node's xy plane, with its pivot on the node.
class SpriteRenderer : public Renderer {
  REFLECTED;

  SpriteRenderer() : Renderer("Sprite") {}

  // What it covers in its node's space; empty without a sprite.
  Rect LocalBounds() const;
  /// The part of `LocalBounds` where the picture is at least this opaque: its clear margins left out. The whole of
  /// `LocalBounds` for a picture whose texels cannot be read, none for one drawn nowhere.
  std::optional<Rect> DrawnBounds(float minimumAlpha) const;
  // Whether the picture is at least this opaque where the line through the world point along the node's z axis
  // crosses it: the clear margins of a picture are no part of what it shows. False off the picture.
  bool IsOpaqueAt(Vec3 worldPoint, float minimumAlpha) const;
  /// Whether the picture is drawn at the point or holds it in a gap no wider than twice `reach` texels: drawn within
  /// that reach on both sides, across or up and down, as between the legs of a tower. Clear margins around it are not.
  bool IsDrawnAround(Vec3 worldPoint, float minimumAlpha, int reach) const;

  AssetRef<Sprite> sprite;
  Color color = kWhite;
  bool flipX = false;
  bool flipY = false;
  // In world units, in place of the sprite's own. The sprite's border keeps its thickness.
  std::optional<Vec2> drawSize;

 private:
  void Draw(DrawList& list) override;
};

}  // namespace engine
