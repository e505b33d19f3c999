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
