/*
 * Creates render textures and keeps a pool of released ones, which GetTemporary searches for an
 * exact match in width, height and depth bits. A texture leaves the pool when it is handed out.
 * TrimTemporaries ages those still waiting, so the limit counts calls to it, not time.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Reset.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
namespace {

constexpr int kFramesKept = 30;

struct Spare {
  Ptr<RenderTexture> texture;
  int idleFrames = 0;
};

Resettable<std::vector<Spare>> spares;

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height, TextureFormat::Rgba32), depthBits_(depthBits) {}

Ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
  return New<RenderTexture>(width, height, depthBits);
}

Ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
  auto found = std::ranges::find_if(*spares, [&](const Spare& spare) {
    const auto& texture = spare.texture;
    return !texture->IsDestroyed() && texture->Width() == width && texture->Height() == height &&
           texture->DepthBits() == depthBits;
  });
  if (found == spares->end()) return Create(width, height, depthBits);
  // Moved out first, because the erase destroys the entry that holds it.
  Ptr<RenderTexture> texture = std::move(found->texture);
  spares->erase(found);
  return texture;
}

void RenderTexture::ReleaseTemporary(Ref<RenderTexture> texture) {
  // Null is ignored, and so is a texture already in the pool: a second entry would let two callers
  // be given the same one.
  if (texture &&
      std::ranges::none_of(*spares, [&](const Spare& spare) { return spare.texture.Get() == texture.Get(); }))
    spares->push_back({std::static_pointer_cast<RenderTexture>(texture->shared_from_this())});
}

void RenderTexture::TrimTemporaries() {
  for (Spare& spare : *spares) ++spare.idleFrames;
  // The test is strict, so a spare outlasts 30 trims and goes in the 31st.
  std::erase_if(*spares, [](const Spare& spare) { return spare.idleFrames > kFramesKept; });
}

Bitmap RenderTexture::ReadPixels() const {
  GlDevice& device = GlDevice::Instance();
  device.Require();
  device.BeginTarget(this);
  Bitmap bitmap = device.Read();
  for (Color32& pixel : bitmap.pixels) pixel = Unpremultiplied(pixel);
  return bitmap;
}

}  // namespace engine
