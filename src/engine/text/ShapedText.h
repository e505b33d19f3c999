#pragma once

#include <string_view>
#include <vector>

#include "engine/text/FontFace.h"
#include "engine/text/RichText.h"

namespace engine {

struct ShapeOptions {
  bool richText = true;
  bool bold = false;
  bool italic = false;

  bool operator==(const ShapeOptions&) const = default;
};

// A text turned into glyphs, before it has a size or lines. Lengths are in ems.
struct ShapedText {
  // One for each code point of the source, those of tags included.
  struct Character {
    char32_t code = 0;
    CharacterStyle style;
    float advance = 0;  // The first character of a cluster carries all of it.
    bool startsCluster = false;
    bool mayStartLine = false;
  };

  struct Glyph {
    const FontFace* face = nullptr;
    uint32_t id = 0;
    uint32_t character = 0;
    float x = 0;  // From its character's pen position.
    float y = 0;
    bool embolden = false;
  };

  std::vector<Character> characters;
  std::vector<Glyph> glyphs;  // In character order. Blanks have none.
  float ascent = 1;
  float descent = 0;
};

ShapedText ShapeText(std::string_view text, const FontFamily& family, ShapeOptions options = {});
// The same into `into`, whose memory it reuses.
void ShapeText(std::string_view text, const FontFamily& family, ShapeOptions options, ShapedText& into);

}  // namespace engine
