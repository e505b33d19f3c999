/*
 * Turns the points in `path_` into a strip of quads that faces the camera. DrawRibbon first cleans
 * the path in place, then measures it, then walks its segments and cuts each one where a tile of
 * the sprite ends. Width and colour depend on the fraction of the whole length covered so far, so
 * the length has to be known before the first quad.
 */
#include "engine/render/RibbonRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Sharp corners are widened to keep the band's thickness, but no more than this.
constexpr float kMaxMitre = 2.5f;
// Bounds the quads of a band whose tiles are far too short for it.
constexpr float kMaxTiles = 4096;

}  // namespace

COMPONENT(RibbonRenderer, Renderer, FIELDS(startWidth, endWidth, color, colors, sprite, tileLength, scroll));

void RibbonRenderer::DrawRibbon(DrawList& list, bool closed) {
  if (closed && !path_.empty()) path_.push_back(path_.front());
  // A segment without length has no direction to take a side from, so neighbours that nearly
  // coincide collapse into the first of them.
  const auto repeats = std::ranges::unique(path_, [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-5f; });
  path_.erase(repeats.begin(), repeats.end());
  if (path_.size() < 2) return;
  const size_t last = path_.size() - 1;
  float length = 0;
  for (size_t i = 0; i < last; ++i) length += glm::distance(path_[i], path_[i + 1]);
  if (!std::isfinite(length)) return;

  const Vec4 eye = list.GetView().eye;
  // With eye.w at 1 the second factor points from the path to the eye; at 0 the point drops out
  // and eye.xyz serves as one direction for the whole band.
  auto side = [&](size_t segment) {
    return Normalized(glm::cross(path_[segment + 1] - path_[segment], Vec3(eye) - path_[segment] * eye.w));
  };
  // The dot product is the cosine of half the turn: a right angle gives 0.71 and widens the joint
  // 1.41 times. On a closed band the first and last points borrow each other's segments, so the
  // seam meets.
  auto across = [&](size_t point) {
    const Vec3 before = side(point > 0 ? point - 1 : (closed ? last - 1 : 0));
    const Vec3 after = side(point < last ? point : (closed ? 0 : last - 1));
    const Vec3 mitre = Normalized(before + after);
    return mitre / std::max(glm::dot(mitre, after), 1 / kMaxMitre);
  };

  Geometry& geometry = BeginStream(list, path_[path_.size() / 2], sprite ? sprite->texture.Get() : nullptr);
  const Vec4 uv = sprite ? sprite->OuterUv() : Vec4(0, 0, 1, 1);
  // A sprite in an atlas cannot wrap, so each tile is cut as a quad of its own.
  const float tiles = tileLength > 0 ? std::min(length / tileLength, kMaxTiles) : 1;
  // fract keeps the shift from going negative, so the cast to int in the tile loop rounds down.
  const float shift = tileLength > 0 ? static_cast<float>(glm::fract(-Time::Now() * scroll)) : 0;
  float travelled = 0;
  for (size_t i = 0; i < last; ++i) {
    const float from = travelled / length;
    travelled += glm::distance(path_[i], path_[i + 1]);
    const float to = std::min(travelled / length, 1.f);
    const Vec3 acrossFrom = across(i), acrossTo = across(i + 1);
    const float begin = from * tiles + shift, end = to * tiles + shift;
    // From 0.5 to 2.25 this cuts three quads, 0.5 to 1, 1 to 2 and 2 to 2.25, each within one copy
    // of the sprite.
    for (int tile = static_cast<int>(begin); tile < end; ++tile) {
      auto corner = [&](float at, float v) {
        const float t = InverseLerp(begin, end, at), along = Lerp(from, to, t);
        const float width = Lerp(startWidth, endWidth.value_or(startWidth), along);
        return Vertex{Lerp(path_[i], path_[i + 1], t) + Lerp(acrossFrom, acrossTo, t) * (width * (v - 0.5f)),
                      ToColor32(color * colors.Evaluate(along)),
                      {Lerp(uv.x, uv.z, at - tile), Lerp(uv.y, uv.w, v)}};
      };
      const float a = std::max<float>(begin, tile), b = std::min<float>(end, tile + 1);
      geometry.AddQuad(corner(a, 0), corner(a, 1), corner(b, 1), corner(b, 0));
    }
  }
}

}  // namespace engine
