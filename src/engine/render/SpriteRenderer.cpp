/*
 * Draws a sprite as one quad, or as nine when its border must keep its thickness, and tells where
 * its picture lies and where it is opaque. Everything is measured from the pivot, and a flip
 * mirrors about the pivot too. Drawing flips the axes, the bounds flip the pivot and the opacity
 * tests flip the point, so these have to change together or clicks and bounds will stop matching
 * the picture.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(SpriteRenderer, Renderer, FIELDS(sprite, color, flipX, flipY, drawSize));

Rect SpriteRenderer::LocalBounds() const {
  if (!sprite) return {};
  const Vec2 size = drawSize.value_or(sprite->Size());
  // A pivot of 0.25 on a width of 4 covers -1 to 3; flipped, it covers -3 to 1.
  const Vec2 pivot(flipX ? 1 - sprite->pivot.x : sprite->pivot.x, flipY ? 1 - sprite->pivot.y : sprite->pivot.y);
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::optional<Rect> SpriteRenderer::DrawnBounds(float minimumAlpha) const {
  const Sprite* art = sprite.Get();
  const Texture* texture = art ? art->texture.Get() : nullptr;
  const Rect bounds = LocalBounds();
  // A render target's texels are not read here, so its whole rectangle counts as drawn.
  if (!texture || texture->IsTarget()) return bounds;
  const Rect& rect = art->rect;
  const std::optional<Rect> opaque = texture->OpaqueBlock(rect, minimumAlpha);
  if (!opaque || rect.width <= 0 || rect.height <= 0) return std::nullopt;
  // The maximum is the last opaque texel itself, and the 1 added below moves to its far edge:
  // texels 8 to 15 of 32 cover 0.25 to 0.5.
  const float minX = opaque->x, maxX = opaque->x + opaque->width - 1;
  const float minY = opaque->y, maxY = opaque->y + opaque->height - 1;
  // Texels to fractions of the picture, turned as it is drawn, then to the node's space.
  float u0 = (minX - rect.x) / rect.width, u1 = (maxX + 1 - rect.x) / rect.width;
  float v0 = (minY - rect.y) / rect.height, v1 = (maxY + 1 - rect.y) / rect.height;
  // The ends also change places, so the width stays positive: 0.25 to 0.5 becomes 0.5 to 0.75.
  if (flipX) std::tie(u0, u1) = std::pair(1 - u1, 1 - u0);
  if (flipY) std::tie(v0, v1) = std::pair(1 - v1, 1 - v0);
  return Rect{bounds.x + u0 * bounds.width, bounds.y + v0 * bounds.height, (u1 - u0) * bounds.width,
              (v1 - v0) * bounds.height};
}

// The texel under the point alone: nothing around it is reached for.
bool SpriteRenderer::IsOpaqueAt(Vec3 worldPoint, float minimumAlpha) const {
  return IsDrawnAround(worldPoint, minimumAlpha, 0);
}

bool SpriteRenderer::IsDrawnAround(Vec3 worldPoint, float minimumAlpha, int reach) const {
  const Sprite* art = sprite.Get();
  const Texture* texture = art ? art->texture.Get() : nullptr;
  if (!texture || texture->IsTarget()) return false;
  Vec2 at(node->ToLocal(worldPoint));
  // Undoes the flip, since the texture coordinates belong to the unflipped picture.
  if (flipX) at.x = -at.x;
  if (flipY) at.y = -at.y;
  const Vec2 size = drawSize.value_or(art->Size());
  if (size.x == 0 || size.y == 0) return false;
  const Vec2 uv = at / size + art->pivot;
  if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return false;
  const Rect& rect = art->rect;
  const int left = static_cast<int>(rect.x), bottom = static_cast<int>(rect.y);
  const int right = std::min(static_cast<int>(rect.x + rect.width), texture->Width()) - 1;
  const int top = std::min(static_cast<int>(rect.y + rect.height), texture->Height()) - 1;
  // At uv 1 the product lands one texel past the rectangle; the clamp brings it back to the last
  // one.
  const int x = std::clamp(static_cast<int>(rect.x + uv.x * rect.width), left, right);
  const int y = std::clamp(static_cast<int>(rect.y + uv.y * rect.height), bottom, top);
  // Texels outside the rectangle count as clear, so a neighbour in the atlas cannot pass for part
  // of this picture.
  const auto drawn = [&](int px, int py) {
    return px >= left && px <= right && py >= bottom && py <= top && texture->GetPixel(px, py).a >= minimumAlpha;
  };
  if (drawn(x, y)) return true;
  // The nearest drawn texel along a ray, within reach.
  const auto reaches = [&](int dx, int dy) {
    for (int step = 1; step <= reach; ++step) {
      if (drawn(x + dx * step, y + dy * step)) return true;
    }
    return false;
  };
  // Opposite rays must both hit, so a point beside the picture fails. With a reach of 3, a point
  // in the middle of a gap five texels wide passes. With a reach of 0 no ray takes a step and only
  // the texel under the point decides.
  return (reaches(-1, 0) && reaches(1, 0)) || (reaches(0, -1) && reaches(0, 1));
}

void SpriteRenderer::Draw(DrawList& list) {
  const Sprite* art = sprite.Get();
  if (!art || !art->texture || color.a <= 0) return;
  const Mat4& world = node->WorldMatrix();
  const Vec3 origin(world[3]), right = Vec3(world[0]) * (flipX ? -1.f : 1.f),
                               up = Vec3(world[1]) * (flipY ? -1.f : 1.f);
  auto place = [&](Vec2 local) { return origin + right * local.x + up * local.y; };
  const Vec2 size = drawSize.value_or(art->Size()), low = -art->pivot * size, high = low + size;
  // Half the sum of two edges is at least half of either diagonal, so the sphere holds the whole
  // quad even when the node's matrix skews it.
  const float reach = (glm::length(right * size.x) + glm::length(up * size.y)) / 2;
  if (!list.Sees(BoundingSphere{place((low + high) / 2.f), reach})) return;

  Geometry& geometry = BeginStream(list, origin, art->texture.Get());
  const Color32 tint = ToColor32(color);
  // Each stop is a position and its texture coordinate.
  auto addCell = [&](Vec4 from, Vec4 to) {
    auto corner = [&](const Vec4& x, const Vec4& y) { return Vertex{place({x.x, y.y}), tint, {x.z, y.w}}; };
    geometry.AddQuad(corner(from, from), corner(from, to), corner(to, to), corner(to, from));
  };
  const Vec4 outer = art->OuterUv();
  const Vec4 first(low, outer.x, outer.y), last(high, outer.z, outer.w);
  // At its own size nothing is stretched, so one quad gives the same picture as nine.
  if (!drawSize || !art->HasBorder()) return addCell(first, last);

  const Vec4 inner = art->InnerUv(), border = art->border / art->pixelsPerUnit;
  const Vec2 before(border.x, border.y), after(border.z, border.w);
  // When the borders do not fit they shrink in proportion: 0.4 and 0.6 on a width of 0.5 become
  // 0.2 and 0.3, with nothing left between. The 1e-6 avoids a division by zero on an axis without
  // a border.
  const Vec2 squeeze = glm::min(size / glm::max(before + after, 1e-6f), 1.f);
  const Vec4 stops[] = {
      first, {low + before * squeeze, inner.x, inner.y}, {high - after * squeeze, inner.z, inner.w}, last};
  // Four stops on the diagonal serve both axes: stop(1, 0) takes x and u from the second and y and
  // v from the first.
  auto stop = [&](int x, int y) { return Vec4(stops[x].x, stops[y].y, stops[x].z, stops[y].w); };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) addCell(stop(x, y), stop(x + 1, y + 1));
}

}  // namespace engine
