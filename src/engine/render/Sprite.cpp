/*
 * Builds sprites and turns their pixel rectangles into texture coordinates, with one helper
 * serving both the outer and the inner rectangle.
 */
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// A 32 x 32 rectangle at (64, 0) in a 128 x 64 texture gives (0.5, 0, 0.75, 0.5). Without a
// texture the divisor is 1 and the result stays in pixels.
Vec4 InsetUv(const Sprite& sprite, Vec4 inset) {
  const Rect& r = sprite.rect;
  const Vec2 size = sprite.texture ? sprite.texture->Size() : Vec2(1.f);
  return Vec4(r.x + inset.x, r.y + inset.y, r.x + r.width - inset.z, r.y + r.height - inset.w) / Vec4(size, size);
}

}  // namespace

Ptr<Sprite> Sprite::Create(AssetRef<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, Vec4 border) {
  // Written as a negation so that NaN is refused too.
  if (!(pixelsPerUnit > 0)) throw ArgumentError("a sprite needs a positive number of pixels per unit");
  auto sprite = New<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->border = border;
  return sprite;
}

Ptr<Sprite> Sprite::Create(AssetRef<Texture> texture) {
  // Read before the move, which may leave `texture` empty.
  const Vec2 size = texture->Size();
  return Create(std::move(texture), Rect{0, 0, size.x, size.y});
}

Vec4 Sprite::OuterUv() const { return InsetUv(*this, Vec4(0.f)); }
Vec4 Sprite::InnerUv() const { return InsetUv(*this, border); }

}  // namespace engine
