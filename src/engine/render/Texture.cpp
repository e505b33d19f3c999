/*
 * Keeps the pixels of a drawable picture in main memory, premultiplied, and makes them as late as
 * it can. Pixels() is the way to the bytes: it decodes from the source, or clears, when the cache
 * is empty. Write() is where every edit lands; it drops the source, widens the range of dirty rows
 * and raises the version. GlDevice sends those rows and then calls OnUploaded(), which frees
 * whatever the source can give again. OpaqueBlock() stores its answers under the version, so an
 * edit makes them stale.
 */
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Reset.h"

namespace engine {
namespace {

// At this limit an RGBA picture takes 16384 * 16384 * 4 = 1073741824 bytes, which still fits in an
// int.
constexpr int kMaxSide = 16384;

// Adding 127 rounds the division to nearest: channel 99 at alpha 128 gives (12672 + 127) / 255 =
// 50, where plain truncation gives 49. Opaque texels are skipped since they would not change.
std::vector<uint8_t> PremultipliedBytes(const Bitmap& bitmap) {
  std::vector<uint8_t> bytes(bitmap.pixels.size() * 4);
  std::memcpy(bytes.data(), bitmap.pixels.data(), bytes.size());
  for (uint8_t *p = bytes.data(), *end = p + bytes.size(); p != end; p += 4)
    if (const int alpha = p[3]; alpha != 255)
      for (int channel = 0; channel < 3; ++channel) p[channel] = static_cast<uint8_t>((p[channel] * alpha + 127) / 255);
  return bytes;
}

// One texture for each place that calls this, made at first use and kept until shut-down.
template <class Make>
Ref<Texture> Shared(Make make) {
  // Each lambda has a type of its own, so each caller instantiates its own static.
  static Resettable<Ptr<Texture>> shared;
  if (!*shared) *shared = make();
  return *shared;
}

// Bytes 0, 0, 2, 128 give 640. A first byte of 128 or more turns the result negative, which the
// constructor then refuses as a size.
int BigEndian(const uint8_t* p) { return static_cast<int>(uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]); }

}  // namespace

Texture::Texture(int width, int height, TextureFormat format) : width_(width), height_(height), format_(format) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw ArgumentError(fmt::format("a texture cannot be {} x {}", width, height));
}

Ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
  return New<Texture>(width, height, format);
}

Ptr<Texture> Texture::FromBitmap(const Bitmap& bitmap) {
  auto texture = Create(bitmap.width, bitmap.height);
  texture->pixels_ = PremultipliedBytes(bitmap);
  texture->mipmaps = true;
  return texture;
}

Ptr<Texture> Texture::FromEncoded(std::vector<uint8_t> encoded) {
  // A PNG says its size in its first chunk, which spares decoding it now.
  constexpr char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
  // Eight bytes of signature, four of chunk length and four of chunk name make the 16 compared;
  // width and height follow at 16 and 20, hence at least 24 bytes.
  if (encoded.size() < 24 || std::memcmp(encoded.data(), kPngStart, 16) != 0)
    return FromBitmap(Bitmap::Decode(encoded));
  // Both sizes must be read before the next statement moves the bytes into the closure.
  const int width = BigEndian(&encoded[16]), height = BigEndian(&encoded[20]);
  return FromSource(width, height, [png = std::move(encoded)] { return PremultipliedBytes(Bitmap::Decode(png)); });
}

Ptr<Texture> Texture::FromSource(int width, int height, std::function<std::vector<uint8_t>()> source) {
  auto texture = Create(width, height);
  texture->source_ = std::move(source);
  texture->mipmaps = true;
  return texture;
}

Ref<Texture> Texture::White() {
  return Shared([] { return FromBitmap(Bitmap(1, 1, {255, 255, 255, 255})); });
}

Ref<Texture> Texture::Transparent() {
  return Shared([] { return Create(1, 1); });
}

Ref<Texture> Texture::SoftDot() {
  return Shared([] {
    constexpr int kSide = 64;
    Bitmap dot(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Dividing by 63 puts the first and last texels at exactly -1 and 1, so the dot is
        // symmetric. Corners lie at about 1.41, where smoothstep is held at 1 and alpha is 0.
        const float distance = glm::length(Vec2(x, y) / (kSide - 1.f) * 2.f - 1.f);
        dot.At(x, y) = {255, 255, 255, static_cast<uint8_t>(255 * (1 - glm::smoothstep(0.f, 1.f, distance)))};
      }
    }
    return FromBitmap(dot);
  });
}

// Rows are packed without padding, which the unpack alignment of 1 set in GlDevice::Adopt relies
// on.
size_t Texture::RowBytes() const { return static_cast<size_t>(width_) * (format_ == TextureFormat::Alpha8 ? 1 : 4); }

std::vector<uint8_t>& Texture::Pixels() const {
  if (IsTarget()) throw StateError("the pixels of a render texture are read with ReadPixels and written by drawing");
  const size_t size = RowBytes() * height_;
  if (pixels_.empty() && source_) {
    // A damaged texture is reported once and is clear from then on.
    Guard("decoding a texture", [&] {
      pixels_ = source_();
      if (pixels_.size() != size) throw FormatError(fmt::format("the pixels of \"{}\" are damaged", name));
    });
  }
  // Covers a texture created clear, which has no bytes until now, as well as a decode that left
  // none or the wrong number.
  if (pixels_.size() != size) pixels_.assign(size, 0);
  return pixels_;
}

// Subtracting from the size, once x and y are known not to be negative, avoids the overflow that x
// + width could have. An empty block may start right at the far edge.
void Texture::CheckInside(int x, int y, int width, int height) const {
  if (x < 0 || y < 0 || width < 0 || height < 0 || width > width_ - x || height > height_ - y)
    throw IndexError(
        fmt::format("{} x {} pixels at ({}, {}) are outside a {} x {} texture", width, height, x, y, width_, height_));
}

Color Texture::GetPixel(int x, int y) const {
  CheckInside(x, y, 1, 1);
  const uint8_t* row = &Pixels()[y * RowBytes()];
  if (format_ == TextureFormat::Alpha8) return {1, 1, 1, row[x] / 255.f};
  return ToColor(Unpremultiplied({row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]}));
}

void Texture::SetPixel(int x, int y, Color color) {
  const Color32 pixel = Premultiplied(ToColor32(color));
  Write(x, y, 1, 1, format_ == TextureFormat::Alpha8 ? &pixel.a : reinterpret_cast<const uint8_t*>(&pixel), 0);
}

void Texture::Fill(Color color) {
  for (int x = 0; x < width_; ++x) SetPixel(x, 0, color);
  // A pitch of 0 repeats row 0, just filled, into all the others. SetPixel has made sure that
  // pixels_ has its full size, so the pointer stays good during the copy. With a height of 1 the
  // block is empty and Write returns early.
  Write(0, 1, width_, height_ - 1, pixels_.data(), 0);
}

void Texture::Write(int x, int y, int width, int height, const uint8_t* firstRow, int pitch) {
  CheckInside(x, y, width, height);
  if (width == 0 || height == 0) return;
  const size_t pixelBytes = RowBytes() / width_;
  uint8_t* corner = &Pixels()[y * RowBytes() + x * pixelBytes];
  for (int row = 0; row < height; ++row)
    std::memcpy(corner + row * RowBytes(), firstRow + ptrdiff_t{row} * pitch, width * pixelBytes);
  // From here the bytes are the only copy: a source left in place would bring the old picture
  // back. It goes only after Pixels() has decoded it, so the texels around the block are kept.
  source_ = nullptr;
  // Equal ends mean that nothing is dirty. Rows 10 to 12 followed by a write of two rows at 5 give
  // 5 to 12, so the untouched rows between are sent too.
  dirtyFrom_ = dirtyTo_ > dirtyFrom_ ? std::min(dirtyFrom_, y) : y;
  dirtyTo_ = std::max(dirtyTo_, y + height);
  MarkChanged();
}

std::optional<Rect> Texture::OpaqueBlock(const Rect& block, float minimumAlpha) const {
  if (IsTarget()) throw StateError("the pixels of a render texture are read with ReadPixels and written by drawing");
  for (const Measured& known : measured_) {
    if (known.block == block && known.minimumAlpha == minimumAlpha && known.version == version_) return known.opaque;
  }
  const int left = std::max(static_cast<int>(block.x), 0), bottom = std::max(static_cast<int>(block.y), 0);
  const int right = std::min(static_cast<int>(block.x + block.width), width_);
  const int top = std::min(static_cast<int>(block.y + block.height), height_);
  const size_t pixelBytes = RowBytes() / width_, alphaAt = format_ == TextureFormat::Alpha8 ? 0 : 3;
  const auto reaches = [minimumAlpha](uint8_t alpha) { return alpha / 255.f >= minimumAlpha; };

  // Must come before the search, which compares thresholds alone and would accept a mask of older
  // pixels.
  std::erase_if(opaqueMasks_, [&](const OpaqueMask& mask) { return mask.version != version_; });
  auto mask = std::ranges::find(opaqueMasks_, minimumAlpha, &OpaqueMask::minimumAlpha);
  if (mask == opaqueMasks_.end() && pixels_.empty() && source_) {
    // Decoded only to be measured, as the blocks of an atlas are one after another: one bit for each texel is kept for
    // the next block in place of the pixels.
    const std::vector<uint8_t>& pixels = Pixels();
    // Rounded up to whole words: 100 x 100 texels need (10000 + 63) / 64 = 157.
    std::vector<uint64_t> bits((static_cast<size_t>(width_) * height_ + 63) / 64);
    for (size_t texel = 0, texels = static_cast<size_t>(width_) * height_; texel < texels; ++texel)
      if (reaches(pixels[texel * pixelBytes + alphaAt])) bits[texel / 64] |= uint64_t{1} << texel % 64;
    // Swapping with an empty vector gives the memory back, which clear() would not.
    if (source_) std::vector<uint8_t>().swap(pixels_);
    opaqueMasks_.push_back({minimumAlpha, version_, std::move(bits)});
    mask = std::prev(opaqueMasks_.end());
  }
  // Pixels() is called only without a mask, as it could decode the whole picture again.
  const uint8_t* pixels = mask == opaqueMasks_.end() ? Pixels().data() : nullptr;
  const auto opaqueAt = [&](int x, int y) {
    const size_t texel = static_cast<size_t>(y) * width_ + x;
    return pixels ? reaches(pixels[texel * pixelBytes + alphaAt]) : (mask->bits[texel / 64] >> texel % 64 & 1) != 0;
  };
  int minX = right, minY = top, maxX = left - 1, maxY = bottom - 1;
  for (int y = bottom; y < top; ++y) {
    for (int x = left; x < right; ++x) {
      if (!opaqueAt(x, y)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  std::erase_if(measured_, [&](const Measured& known) { return known.version != version_; });
  std::optional<Rect> opaque;
  // Both bounds are inclusive, hence the + 1: a single texel at 5 is 1 wide.
  if (maxX >= minX)
    opaque = Rect{static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX + 1 - minX),
                  static_cast<float>(maxY + 1 - minY)};
  measured_.push_back({block, minimumAlpha, version_, opaque});
  return opaque;
}

void Texture::OnUploaded() const {
  dirtyFrom_ = dirtyTo_ = 0;
  // Without a source the bytes stay, for later reads and uploads.
  if (source_) std::vector<uint8_t>().swap(pixels_);
}

}  // namespace engine
