#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Lengths are in ems, so one shaping serves every size.
struct FaceGlyph {
  uint32_t id = 0;
  uint32_t character = 0;  // The first character of the glyph's cluster.
  float advance = 0;
  float offsetX = 0;
  float offsetY = 0;
};

struct GlyphStyle {
  uint16_t pixelSize = 0;
  uint8_t shift = 0;  // To the right, in 64ths of a pixel.
  bool embolden = false;
  bool slant = false;

  bool operator==(const GlyphStyle&) const = default;
};

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;                 // From the pen.
  int top = 0;                  // Above the baseline.
  std::vector<uint8_t> pixels;  // Premultiplied RGBA, top row first. White unless the face is in colour.
};

// One face of one font file. A face is immutable and stays for the life of the process, so booting again costs nothing.
class FontFace {
 public:
  // Maps the file into memory. Throws when it is missing or is no font.
  static const FontFace& Open(const std::string& path, int index = 0);
  // For a font that comes in a bundle. The bytes are copied the first time that they are seen.
  static const FontFace& FromBytes(std::string_view bytes, int index = 0);

  ~FontFace();

  bool Has(char32_t c) const;
  bool IsColor() const;
  // Appends the glyphs of text[start, start + count), left to right.
  void Shape(std::u32string_view text, size_t start, size_t count, std::vector<FaceGlyph>& glyphs) const;
  /// Into a bitmap whose pixels keep their room from one glyph to the next; no pixels where the face has no outline.
  void Rasterize(uint32_t glyph, GlyphStyle style, GlyphBitmap& into) const;

 private:
  struct Data;
  explicit FontFace(std::unique_ptr<Data> data);

  std::unique_ptr<Data> data_;
};

// The faces that a text draws from, each list in order of preference.
struct FontFamily {
  std::vector<const FontFace*> regular;  // Never empty.
  std::vector<const FontFace*> bold;     // What these lack is a thickened regular glyph.
  float ascent = 1.0f;                   // In ems; with the descent, the height of a line.
  float descent = 0.25f;

  // The system's Noto Sans CJK and Noto Color Emoji.
  static const FontFamily& System();
};

}  // namespace engine
