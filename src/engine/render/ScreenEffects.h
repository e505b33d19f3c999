#pragma once

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace engine {

// Smears its camera's picture away from a point, the more the further from it: the rush of a great hero's skill.
// Enable and disable it to run it; its material comes from the shader "RadialBlur".
class RadialBlur : public ImageEffect {
  REFLECTED;

  void OnRenderImage(const RenderTexture& source, const RenderTexture& destination) override;

  int DownSamepleNum = 3;            // the blurred copy is this many times halved
  float SampleStrength = 1;          // how much of the blurred copy shows at the picture's edge
  float SampleDist = 1;              // how far the smear reaches
  Vec2 ScreenPosTarget{0.5f, 0.5f};  // the centre, in viewport coordinates

 private:
  Ptr<Material> material_;
};

// Rain falling across its camera's picture, slanted by the wind, over a slight darkening of the scene. `alpha` fades
// all of it; at 0 the picture passes unchanged. Its material comes from the shader "RainOverlay".
class RainOverlay : public ImageEffect {
  REFLECTED;

  bool IsWanted() const override { return alpha > 0; }
  void OnRenderImage(const RenderTexture& source, const RenderTexture& destination) override;

  float alpha = 1;
  float density = 0.55f;  // the share of the streaks' places that hold one
  float speed = 2.4f;     // screen heights a second

 private:
  Ptr<Material> material_;
};

// Makes the shaders "RadialBlur" and "RainOverlay" known.
void LoadScreenEffectShaders();

}  // namespace engine
