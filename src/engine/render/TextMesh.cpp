/*
 * Shapes and lays out a text, keeps the resulting glyph quads, and draws them in runs that share a
 * page of the font. LocalBounds and Draw both call Quads first, because `bounds_` is up to date
 * only after it. Quads and bounds are stored before scaling; characterSize and the node's matrix
 * are applied on use, so changing either needs no new layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Font.h"
#include "engine/text/ShapedText.h"

namespace engine {

COMPONENT(TextMesh, Renderer, FIELDS(text, font, fontSize, characterSize, color, anchor));

namespace {

// Font points per unit at characterSize 1.
constexpr float kPointsPerUnit = 13;

// Where the anchor puts the layout's top left corner, y growing upwards.
Vec2 TopLeftFor(TextAlign anchor, float width, float height) {
  // The anchors are numbered row by row, three to a row from the top left. Number 5 is column 2,
  // row 1 and gives (-width, height / 2), which puts the middle of the right edge on the node.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  return {-width * static_cast<float>(column) / 2, height * (1 - static_cast<float>(row) / 2)};
}

}  // namespace

const std::vector<GlyphQuad>& TextMesh::Quads() {
  const FontFamily& family = font ? font->family : Font::DefaultFamily();
  // Whatever the layout depends on must be both compared here and copied below, or a change to it
  // would leave the old quads on screen. The family is compared by address.
  if (built_ && builtText_ == text && builtSize_ == fontSize && builtAnchor_ == anchor && builtColor_ == color &&
      builtFamily_ == &family) {
    return quads_;
  }
  built_ = true;
  builtText_ = text;
  builtSize_ = fontSize;
  builtAnchor_ = anchor;
  builtColor_ = color;
  builtFamily_ = &family;
  // Cleared before the early return, so an empty text or a size of 0 leaves no quads and empty
  // bounds.
  quads_.clear();
  bounds_ = {};
  if (text.empty() || fontSize <= 0) return quads_;
  const ShapedText shaped = ShapeText(text, family);
  const TextLayout layout = LayOutText(shaped, {.fontSize = fontSize, .wrap = false});
  const Vec2 topLeft = TopLeftFor(anchor, layout.width, layout.height);
  AppendGlyphQuads(shaped, layout, topLeft, 1, color, quads_);
  // The layout hangs down from its top left corner, while a Rect starts at the bottom left, hence
  // the height taken off.
  bounds_ = {topLeft.x, topLeft.y - layout.height, layout.width, layout.height};
  return quads_;
}

Rect TextMesh::LocalBounds() {
  Quads();
  const float scale = characterSize / kPointsPerUnit;
  return {bounds_.x * scale, bounds_.y * scale, bounds_.width * scale, bounds_.height * scale};
}

void TextMesh::Draw(DrawList& list) {
  const std::vector<GlyphQuad>& quads = Quads();
  if (quads.empty() || color.a <= 0) return;
  const Mat4& world = node->WorldMatrix();
  const float scale = characterSize / kPointsPerUnit;
  const Vec3 origin(world[3]), right = Vec3(world[0]) * scale, up = Vec3(world[1]) * scale;
  auto place = [&](Vec2 local) { return origin + right * local.x + up * local.y; };
  const Vec2 middle(bounds_.x + bounds_.width / 2, bounds_.y + bounds_.height / 2);
  const float reach = (glm::length(right * bounds_.width) + glm::length(up * bounds_.height)) / 2;
  if (!list.Sees(BoundingSphere{place(middle), reach})) return;

  const Texture* page = nullptr;
  Geometry* geometry = nullptr;
  for (const GlyphQuad& quad : quads) {
    // The test for null covers the first quad, whose page could itself be null and so equal the
    // initial `page`. Later quads open a new stream only where the page changes.
    if (!geometry || page != quad.page.Get()) {
      page = quad.page.Get();
      geometry = &BeginStream(list, origin, page);
    }
    // Each quad carries the colour it was built with, which is why `color` is among the values
    // that Quads compares.
    const Color32 tint = ToColor32(quad.color);
    const Vec2 low = quad.rect.Min(), high = quad.rect.Max();
    const Vec2 uvLow = quad.uv.Min(), uvHigh = quad.uv.Max();
    auto corner = [&](float x, float y, float u, float v) { return Vertex{place({x, y}), tint, {u, v}}; };
    geometry->AddQuad(corner(low.x, low.y, uvLow.x, uvLow.y), corner(low.x, high.y, uvLow.x, uvHigh.y),
                      corner(high.x, high.y, uvHigh.x, uvHigh.y), corner(high.x, low.y, uvHigh.x, uvLow.y));
  }
}

}  // namespace engine
