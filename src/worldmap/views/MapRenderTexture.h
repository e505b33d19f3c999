#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace game {

/// Draws a map's own camera into a texture that the interface shows: the maps that other windows show behind them.
class MapRenderTexture : public Component {
  REFLECTED;

 public:
  Ref<Camera> RenderCamera;
  /// Where the interface shows the texture, when the map has a place of its own.
  Ref<RawImage> RImag;
  int32_t ResolutionX = 1920, ResolutionY = 1080;
  /// Held from `GetTexture` until `Clear`.
  Ptr<RenderTexture> _tex;

  void SetRenderTextureRect(int32_t width, int32_t height);
  Ptr<RenderTexture> GetTexture(int32_t width, int32_t height);
  /// Lets the texture go and stops the camera.
  void Clear();
};

}  // namespace game
