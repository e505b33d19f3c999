#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ptr.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Texture;

/// Glyph pictures, rasterised at first use into texture pages. After `kMostPages` it starts afresh; a page that it
/// has let go of lives on for as long as some text still draws from it.
class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMostPages = 6;

  struct Entry {
    Ptr<Texture> page;  ///< None for a glyph without ink.
    Rect pixels;        ///< From the pen.
    Rect uv;
  };

  static GlyphAtlas& Instance();

  /// The result holds until the next call.
  const Entry& Find(const FontFace& face, uint32_t glyph, GlyphStyle style);

 private:
  struct Key {
    const FontFace* face;
    uint32_t glyph;
    GlyphStyle style;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  struct Shelf {
    int y, height, usedWidth;
  };

  Entry Store(const GlyphBitmap& bitmap);
  Vec2Int Reserve(int width, int height);
  void StartPage();

  std::unordered_map<Key, Entry, KeyHash> entries_;
  Ptr<Texture> page_;
  std::vector<Shelf> shelves_;
  int pageCount_ = 0;
  GlyphBitmap raster_;  // The glyph being stored, its pixels' room kept for the next.
};

/// One glyph, ready to draw.
struct GlyphQuad {
  size_t character = 0;
  Rect rect;
  Rect uv;
  Color color;
  Ptr<Texture> page;
};

/// Appends the quads of the shown glyphs, with the layout's origin at `topLeft` and y growing upwards. They are
/// rasterised at `pixelsPerUnit`, and lie on whole pixels if the point (0, 0) does.
void AppendGlyphQuads(const ShapedText& text, const TextLayout& layout, Vec2 topLeft, float pixelsPerUnit, Color color,
                      std::vector<GlyphQuad>& quads);

}  // namespace engine
