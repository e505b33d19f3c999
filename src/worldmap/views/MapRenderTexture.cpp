/*
 * Takes a temporary render texture, points the map's camera and the image that shows it at that
 * texture, and detaches both before giving it back. A new request gives up the texture held
 * before, so pointers from earlier calls no longer hold.
 */
#include "worldmap/views/MapRenderTexture.h"

#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(MapRenderTexture, Component, OPTIONAL(RenderCamera, RImag, ResolutionX, ResolutionY));

namespace {

constexpr int kDepthBits = 16;

}  // namespace

void MapRenderTexture::SetRenderTextureRect(int32_t width, int32_t height) {
  // A texture held from before is let go first, so that none is lost.
  if (_tex) Clear();
  _tex = RenderTexture::GetTemporary(width, height, kDepthBits);
  if (RenderCamera) {
    RenderCamera->SetEnabled(true);
    RenderCamera->targetTexture = _tex;
  }
  if (RImag) RImag->SetTexture(_tex);
}

Ptr<RenderTexture> MapRenderTexture::GetTexture(int32_t width, int32_t height) {
  SetRenderTextureRect(width, height);
  return _tex;
}

void MapRenderTexture::Clear() {
  // A second call in a row ends here, so one texture is not released twice.
  if (!_tex) return;
  if (RImag) RImag->SetTexture({});
  if (RenderCamera) {
    RenderCamera->targetTexture = {};
    RenderCamera->SetEnabled(false);
  }
  RenderTexture::ReleaseTemporary(Ref<RenderTexture>(_tex));
  _tex = nullptr;
}

}  // namespace game
