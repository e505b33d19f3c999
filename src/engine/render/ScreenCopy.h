#pragma once

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

inline const PropertyId kScreenCopyTexture{"_ScreenCopyTexture"}, kDistortionEnable{"Distortion_Enable"};

// Beside a camera: copies what the camera has drawn, just before its first translucent call, into a texture of half
// its size with colour in half floats, published to every shader as `_ScreenCopyTexture` under the keyword
// `Distortion_Enable`, so that heat haze and shock waves can bend the picture behind them.
class ScreenCopy : public Component {
  REFLECTED;

  // The copy of the frame drawn last, or none before the first.
  Ref<RenderTexture> Texture() const { return texture_; }
  // For the camera's drawing: the texture to copy into, made or remade at half the picture's size.
  const RenderTexture& Prepare(Vec2Int pictureSize);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ptr<RenderTexture> texture_;
};

}  // namespace engine
