/*
 * Turns shaped and laid out text into textured quads, rasterising a glyph into a shared texture
 * page when its style is first needed. Pages fill with shelves, rows of glyphs of equal rounded
 * height. When the allowed pages are used up, all entries are forgotten and glyphs are rasterised
 * again as they are asked for, so a reference from `Find` holds only until the next `Find`.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reset.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Clear pixels that each quad includes around its glyph, so that its edge fades and no neighbour bleeds in.
constexpr int kMargin = 1;
// Larger glyphs are stretched.
constexpr float kLargestRaster = 256;
// Small letters are rasterised at thirds of a pixel, or their spacing would be visibly uneven.
constexpr int kShiftSteps = 3;
constexpr float kLargestShifted = 40;
constexpr char32_t kFirstSquareScript = 0x1100;

Color InkOf(const ShapedText::Glyph& glyph, const CharacterStyle& style, Color color) {
  if (const auto tag = style.color) {
    const float alpha = color.a;
    // Packed as RRGGBBAA: 0xFF800040 is red 255, green 128, blue 0, alpha 64. The text's own alpha
    // still multiplies it, so tagged letters fade along with the rest.
    color = Color::FromBytes(*tag >> 24, *tag >> 16 & 255, *tag >> 8 & 255, *tag & 255);
    color.a *= alpha;
  }
  // A coloured picture takes only the alpha, as a tint would change its colours.
  return glyph.face->IsColor() ? kWhite.WithAlpha(color.a) : color;
}

}  // namespace

GlyphAtlas& GlyphAtlas::Instance() {
  static Resettable<GlyphAtlas> atlas;
  return *atlas;
}

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
  const GlyphStyle& style = key.style;
  return std::hash<const void*>{}(key.face) ^ size_t { key.glyph } << 20 ^ size_t { style.pixelSize } << 8 ^
         size_t { style.shift } << 2 ^ size_t { style.embolden } << 1 ^ size_t { style.slant };
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const FontFace& face, uint32_t glyph, GlyphStyle style) {
  const Key key{&face, glyph, style};
  if (const auto found = entries_.find(key); found != entries_.end()) return found->second;
  face.Rasterize(glyph, style, raster_);
  // Stored before the slot is made, because `Store` may clear `entries_`. Glyphs without pixels
  // are kept as well, so a space is not rasterised again each time.
  Entry entry = Store(raster_);
  return entries_[key] = std::move(entry);
}

GlyphAtlas::Entry GlyphAtlas::Store(const GlyphBitmap& bitmap) {
  const Vec2Int size(bitmap.width + 2 * kMargin, bitmap.height + 2 * kMargin);
  if (bitmap.pixels.empty() || size.x > kPageSize || size.y > kPageSize) return {};
  const Vec2Int at = Reserve(size.x, size.y);
  const int pitch = bitmap.width * 4;
  // Begins at the bitmap's last row and steps backwards, since the entry's rectangles run upwards
  // from the bottom.
  page_->Write(at.x + kMargin, at.y + kMargin, bitmap.width, bitmap.height, &bitmap.pixels.back() + 1 - pitch, -pitch);
  const Vec2 corner(bitmap.left - kMargin, bitmap.top - bitmap.height - kMargin);
  return {page_, Rect::FromMinMax(corner, corner + Vec2(size)),
          Rect::FromMinMax(Vec2(at) / float{kPageSize}, Vec2(at + size) / float{kPageSize})};
}

Vec2Int GlyphAtlas::Reserve(int width, int height) {
  height = (height + 3) / 4 * 4;  // Glyphs of nearly one height share a shelf.
  for (Shelf& shelf : shelves_) {
    // Only a shelf of exactly this height will do: 13 is rounded to 16 and never goes into a shelf
    // of 20.
    if (shelf.height == height && shelf.usedWidth + width <= kPageSize) {
      return {std::exchange(shelf.usedWidth, shelf.usedWidth + width), shelf.y};
    }
  }
  int y = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
  if (!page_ || y + height > kPageSize) {
    StartPage();
    y = 0;
  }
  shelves_.push_back({y, height, width});
  return {0, y};
}

void GlyphAtlas::StartPage() {
  if (++pageCount_ > kMostPages) {
    entries_.clear();
    pageCount_ = 1;
  }
  page_ = New<Texture>(kPageSize, kPageSize, TextureFormat::Rgba32);
  page_->name = "Glyphs";
  shelves_.clear();
}

void AppendGlyphQuads(const ShapedText& text, const TextLayout& layout, Vec2 topLeft, float pixelsPerUnit, Color color,
                      std::vector<GlyphQuad>& quads) {
  for (const ShapedText::Glyph& glyph : text.glyphs) {
    if (glyph.character >= layout.ShownCount()) break;
    const ShapedText::Character& character = text.characters[glyph.character];
    const TextLayout::Place& place = layout.places[glyph.character];
    const float size = std::fmax(1, std::round(place.size * pixelsPerUnit));
    // At 512 pixels the glyph is drawn at 256, and `size / rasterSize` doubles its quad below.
    const float rasterSize = std::fmin(size, kLargestRaster);
    GlyphStyle style{
        .pixelSize = static_cast<uint16_t>(rasterSize), .embolden = glyph.embolden, .slant = character.style.italic};

    Vec2 pen(place.x + glyph.x * place.size, glyph.y * place.size - layout.lines[place.line].baseline);
    pen = (topLeft + pen) * pixelsPerUnit;
    if (!std::isfinite(pen.x)) continue;
    if (size <= kLargestShifted && character.code < kFirstSquareScript) {
      // At 10.4 this gives 31 / 3, about 10.33, so the pen goes to 10 and the shift is 21 of 64.
      // At 10.9 it gives 11 and no shift.
      const float snapped = std::round(pen.x * kShiftSteps) / kShiftSteps;
      pen.x = std::floor(snapped);
      style.shift = static_cast<uint8_t>(std::lround((snapped - pen.x) * 64));
    }
    pen = glm::floor(pen + 0.5f);

    const GlyphAtlas::Entry& entry = GlyphAtlas::Instance().Find(*glyph.face, glyph.id, style);
    // Blank glyphs and those too large for a page have none.
    if (!entry.page) continue;
    const auto corner = [&](Vec2 pixel) { return (pen + pixel * (size / rasterSize)) / pixelsPerUnit; };
    quads.push_back({glyph.character, Rect::FromMinMax(corner(entry.pixels.Min()), corner(entry.pixels.Max())),
                     entry.uv, InkOf(glyph, character.style, color), entry.page});
  }
}

}  // namespace engine
