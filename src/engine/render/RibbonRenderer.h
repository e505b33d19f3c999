#pragma once

#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// What lines and trails share: a band through some points that turns to face the camera.
class RibbonRenderer : public Renderer {
  REFLECTED;

  float startWidth = 0.1f;        // in world units
  std::optional<float> endWidth;  // without one it is even
  Color color = kWhite;
  Gradient colors;          // from start to end; multiplies `color`
  AssetRef<Sprite> sprite;  // its x axis runs along the band
  float tileLength = 0;     // above 0 the sprite repeats at this length; otherwise it is stretched
  float scroll = 0;         // repeats a second that tiles move towards the end

 protected:
  RibbonRenderer() : Renderer("Sprite") {}
  // Draws through `path_`, which is in world space.
  void DrawRibbon(DrawList& list, bool closed);

  std::vector<Vec3> path_;
};

}  // namespace engine
