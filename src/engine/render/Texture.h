#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/GpuHandle.h"
#include "engine/scene/Asset.h"

namespace engine {

enum class TextureFormat : uint8_t {
  Rgba32,
  Alpha8,  // coverage alone, which draws as white: glyphs
};
enum class FilterMode : uint8_t { Bilinear, Point };
enum class WrapMode : uint8_t { Clamp, Repeat };

// A picture that can be drawn. Row 0 is at v = 0, the bottom. It is decoded and sent to the driver only when first
// drawn, so none of this needs a context.
class Texture : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Texture";

  // Clear all over.
  static Ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::Rgba32);
  static Ptr<Texture> FromBitmap(const Bitmap& bitmap);
  // PNG or JPEG, with mipmaps. Throws when the bytes are neither.
  static Ptr<Texture> FromEncoded(std::vector<uint8_t> encoded);
  // With mipmaps. The source gives premultiplied RGBA, and is asked whenever the pixels are needed and not at hand.
  static Ptr<Texture> FromSource(int width, int height, std::function<std::vector<uint8_t>()> source);

  static Ref<Texture> White();
  static Ref<Texture> Transparent();
  // A white dot that fades towards its edge: the look of a particle without a sprite.
  static Ref<Texture> SoftDot();

  Texture(int width, int height, TextureFormat format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2 Size() const { return {width_, height_}; }
  TextureFormat Format() const { return format_; }
  // Whether its pixels live with the driver alone; the pixel operations below then throw.
  virtual bool IsTarget() const { return false; }
  // Rises with every change of its pixels, drawing into a render texture outside the frame included.
  uint32_t Version() const { return version_; }
  void MarkChanged() const { ++version_; }

  // Changes show when it is next drawn. All of these throw outside the texture.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  void Fill(Color color);
  // Copies a block of the texture's own format, premultiplied. The block's first row lands on row `y`;
  // `pitch` is the distance in bytes from one of its rows to the next, and negative for a block stored top-down.
  void Write(int x, int y, int width, int height, const uint8_t* firstRow, int pitch);

  // The least block, in texels, that holds every texel of the given block at least `minimumAlpha` opaque; none when no
  // texel is. Read once for each block and threshold while the pixels stay as they are. Pixels decoded from the source
  // only to answer this are let go again, so a picture that is measured keeps no copy of them beside the driver's: it
  // keeps one bit for each texel and threshold instead, which answers its other blocks without decoding it again.
  std::optional<Rect> OpaqueBlock(const Rect& block, float minimumAlpha) const;

  // Set these before it is first drawn.
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  bool mipmaps = false;

 private:
  friend class GlDevice;

  size_t RowBytes() const;
  std::vector<uint8_t>& Pixels() const;
  void CheckInside(int x, int y, int width, int height) const;
  void OnUploaded() const;

  int width_, height_;
  TextureFormat format_;
  std::function<std::vector<uint8_t>()> source_;  // while there is one, `pixels_` is only a cache of it
  mutable std::vector<uint8_t> pixels_;           // premultiplied
  mutable int dirtyFrom_ = 0, dirtyTo_ = 0;
  mutable uint32_t version_ = 0;
  mutable GpuHandle gpu_;
  mutable uint32_t lastDrawn_ = 0;  // the device's count of frames when it was last drawn
  struct Measured {
    Rect block;
    float minimumAlpha;
    uint32_t version;
    std::optional<Rect> opaque;
  };
  mutable std::vector<Measured> measured_;
  struct OpaqueMask {
    float minimumAlpha;
    uint32_t version;
    std::vector<uint64_t> bits;  // texel y * width + x is at least `minimumAlpha` opaque
  };
  mutable std::vector<OpaqueMask> opaqueMasks_;
};

}  // namespace engine
