/*
 * Shapes text with HarfBuzz and rasterises single glyphs with FreeType, both reading the same font
 * bytes in memory. A process-wide registry creates a face on first request and hands out the same
 * one afterwards, keyed by path or content hash and by face index. Shaping gives positions in ems
 * and needs no pixel size; rasterising opens FreeType on first need and yields premultiplied RGBA,
 * from an outline or from a scaled colour picture. The one shaping buffer and FreeType's glyph
 * slot are reused by successive calls without a lock, so calls must not overlap.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Error.h"

namespace engine {
namespace {

constexpr char kSystemRegular[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr char kSystemBold[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr char kSystemEmoji[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The faces differ only in their default forms, and this one has the narrow quotes that English needs.
constexpr int kKoreanFace = 1;

template <auto Destroy>
struct Deleter {
  void operator()(auto* handle) const { Destroy(handle); }
};
template <class T, auto Destroy>
using Handle = std::unique_ptr<T, Deleter<Destroy>>;
using Blob = Handle<hb_blob_t, hb_blob_destroy>;

// Members are destroyed in reverse: the faces go before the library that made them.
struct Registry {
  Handle<FT_LibraryRec_, FT_Done_FreeType> library;
  Handle<hb_buffer_t, hb_buffer_destroy> buffer{hb_buffer_create()};
  // Map nodes and the faces they point to stay put, so references given out survive later
  // insertions.
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
};

Registry& Shared() {
  static Registry registry;
  return registry;
}

FT_Library Library() {
  if (!Shared().library) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw Error("FreeType could not start");
    Shared().library.reset(library);
  }
  return Shared().library.get();
}

void FromCoverage(const FT_GlyphSlotRec& slot, GlyphBitmap& result) {
  const FT_Bitmap& source = slot.bitmap;
  result.width = static_cast<int>(source.width);
  result.height = static_cast<int>(source.rows);
  result.left = slot.bitmap_left;
  result.top = slot.bitmap_top;
  result.pixels.resize(size_t{source.width} * source.rows * 4);
  uint8_t* pixel = result.pixels.data();
  for (int y = 0; y < result.height; ++y) {
    // Coverage goes into all four channels: 128 becomes 128, 128, 128, 128, which is premultiplied
    // white at half opacity. `pitch` is used because a row may be padded.
    for (int x = 0; x < result.width; ++x, pixel += 4) std::fill_n(pixel, 4, source.buffer[y * source.pitch + x]);
  }
}

// Colour glyphs come in one size, as premultiplied BGRA. Each new pixel is the mean of those it covers.
void FromPicture(const FT_GlyphSlotRec& slot, float scale, GlyphBitmap& result) {
  const FT_Bitmap& source = slot.bitmap;
  const int sourceWidth = static_cast<int>(source.width), sourceHeight = static_cast<int>(source.rows);
  const auto scaled = [scale](int length) { return static_cast<int>(std::lround(static_cast<float>(length) * scale)); };
  result.width = scaled(sourceWidth);
  result.height = scaled(sourceHeight);
  result.left = scaled(slot.bitmap_left);
  result.top = scaled(slot.bitmap_top);
  result.pixels.clear();
  result.pixels.reserve(static_cast<size_t>(result.width * result.height) * 4);
  for (int y = 0; y < result.height; ++y) {
    // Splits the source without gaps: 10 rows onto 4 give 0 to 2, 2 to 5, 5 to 7 and 7 to 10, ends
    // excluded. When enlarging, the maximum keeps at least one row, which avoids a division by
    // zero below.
    const int y0 = y * sourceHeight / result.height, y1 = std::max(y0 + 1, (y + 1) * sourceHeight / result.height);
    for (int x = 0; x < result.width; ++x) {
      const int x0 = x * sourceWidth / result.width, x1 = std::max(x0 + 1, (x + 1) * sourceWidth / result.width);
      std::array<int, 4> sum{};
      for (int row = y0; row < y1; ++row) {
        for (int byte = x0 * 4; byte < x1 * 4; ++byte) sum[byte % 4] += source.buffer[row * source.pitch + byte];
      }
      // Turns BGRA into RGBA. A plain mean is right here because the colours are already
      // multiplied by their alpha.
      for (const int channel : {2, 1, 0, 3}) {
        result.pixels.push_back(static_cast<uint8_t>(sum[channel] / ((x1 - x0) * (y1 - y0))));
      }
    }
  }
}

}  // namespace

struct FontFace::Data {
  Data(Blob bytes, int faceIndex, const std::string& name) : blob(std::move(bytes)), index(faceIndex) {
    // A file that cannot be read gives an empty blob with no faces, so it fails here too.
    if (index < 0 || static_cast<unsigned>(index) >= hb_face_count(blob.get())) {
      throw Error("The font " + name + " is missing or has no face " + std::to_string(index));
    }
    const Handle<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), index));
    // The font keeps its own reference to the face, so `face` may be released at the end of the
    // constructor. Its scale starts out as the units per em, on which `Shape` relies.
    font.reset(hb_font_create(face.get()));
    unitsPerEm = static_cast<float>(hb_face_get_upem(face.get()));
    color = hb_ot_color_has_png(face.get());
  }

  // Opened on first use: measuring a text does not need it.
  FT_Face Rasterizer() {
    if (!rasterizer) {
      unsigned length = 0;
      const auto* bytes = reinterpret_cast<const FT_Byte*>(hb_blob_get_data(blob.get(), &length));
      FT_Face face = nullptr;
      if (FT_New_Memory_Face(Library(), bytes, length, index, &face) != 0) throw Error("A font file is damaged");
      rasterizer.reset(face);
    }
    return rasterizer.get();
  }

  // Must stay ahead of `rasterizer`: FreeType does not copy the bytes, so they have to be
  // destroyed after it.
  Blob blob;
  int index;
  Handle<hb_font_t, hb_font_destroy> font;
  Handle<FT_FaceRec_, FT_Done_Face> rasterizer;
  float unitsPerEm = 1;
  bool color = false;
};

FontFace::FontFace(std::unique_ptr<Data> data) : data_(std::move(data)) {}
FontFace::~FontFace() = default;

const FontFace& FontFace::Open(const std::string& path, int index) {
  // Leaves an empty slot if loading throws, so the next request tries again.
  auto& face = Shared().faces[{path, index}];
  if (!face)
    face.reset(new FontFace(std::make_unique<Data>(Blob(hb_blob_create_from_file(path.c_str())), index, path)));
  return *face;
}

const FontFace& FontFace::FromBytes(std::string_view bytes, int index) {
  auto& face = Shared().faces[{"#" + std::to_string(std::hash<std::string_view>{}(bytes)), index}];
  if (!face) {
    Blob blob(
        hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
    face.reset(new FontFace(std::make_unique<Data>(std::move(blob), index, "in the bundle")));
  }
  return *face;
}

bool FontFace::Has(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(data_->font.get(), c, &glyph);
}

bool FontFace::IsColor() const { return data_->color; }

void FontFace::Shape(std::u32string_view text, size_t start, size_t count, std::vector<FaceGlyph>& glyphs) const {
  // Without ligatures each letter keeps a quad and a caret position of its own.
  static constexpr hb_feature_t kNoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, 0, static_cast<unsigned>(-1)};
  hb_buffer_t* buffer = Shared().buffer.get();
  hb_buffer_clear_contents(buffer);
  // Passes the whole text, so the neighbours of the range serve as context and each cluster is an
  // index into `text`, not into the range: start 5 gives clusters from 5 on.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(start), static_cast<int>(count));
  // Set before the guess, which fills in only what is still unset.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  // Not the machine's locale. The language picks a CJK face's forms of Han characters and of punctuation.
  if (hb_buffer_get_script(buffer) == HB_SCRIPT_INVALID) hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
  const hb_script_t script = hb_buffer_get_script(buffer);
  const char* language = script == HB_SCRIPT_LATIN ? "en" : script == HB_SCRIPT_HAN ? "zh-Hans" : "und";
  hb_buffer_set_language(buffer, hb_language_from_string(language, -1));
  // Passing no features leaves ligatures on in colour faces, where several characters may have to
  // join into one picture.
  hb_shape(data_->font.get(), buffer, &kNoLigatures, data_->color ? 0 : 1);

  unsigned length = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
  const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
  const auto ems = [this](hb_position_t units) { return static_cast<float>(units) / data_->unitsPerEm; };
  for (unsigned i = 0; i < length; ++i) {
    glyphs.push_back({infos[i].codepoint, infos[i].cluster, ems(places[i].x_advance), ems(places[i].x_offset),
                      ems(places[i].y_offset)});
  }
}

void FontFace::Rasterize(uint32_t glyph, GlyphStyle style, GlyphBitmap& into) const {
  into = {.pixels = std::move(into.pixels)};
  // Emptied here, so each early return below means no picture, which `GlyphAtlas::Store` checks
  // for.
  into.pixels.clear();
  FT_Face face = data_->Rasterizer();
  FT_GlyphSlot slot = face->glyph;
  if (data_->color) {
    if (FT_Select_Size(face, face->num_fixed_sizes - 1) != 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0 ||
        slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
      return;
    }
    return FromPicture(*slot, static_cast<float>(style.pixelSize) / face->size->metrics.y_ppem, into);
  }

  // Light hinting moves points only vertically, so the shaped advances stay true.
  if (FT_Set_Pixel_Sizes(face, 0, style.pixelSize) != 0 ||
      FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
    return;
  }
  // In 64ths of a pixel and sideways only: 48 * 64 / 24 is 128, so a 48 pixel glyph grows up to 2
  // pixels wider.
  if (style.embolden) FT_Outline_EmboldenXY(&slot->outline, style.pixelSize * 64 / 24, 0);
  if (style.slant) {
    // In 16.16 fixed point: 0x3600 / 0x10000 is about 0.21, so a point 100 above the baseline
    // moves 21 to the right.
    constexpr FT_Matrix kSlant{0x10000, 0x3600, 0, 0x10000};  // About 12 degrees.
    FT_Outline_Transform(&slot->outline, &kSlant);
  }
  FT_Outline_Translate(&slot->outline, style.shift, 0);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  FromCoverage(*slot, into);
}

const FontFamily& FontFamily::System() {
  // Built on the first call. A missing system font throws, and a later call tries again.
  static const FontFamily family{
      .regular = {&FontFace::Open(kSystemRegular, kKoreanFace), &FontFace::Open(kSystemEmoji)},
      .bold = {&FontFace::Open(kSystemBold, kKoreanFace)}};
  return family;
}

}  // namespace engine
