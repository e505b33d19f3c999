/*
 * Writes and reads the byte layouts of bundle files. Encoders append numbers and length-prefixed
 * texts to a string, and decoders take them back through a `Cursor` in exactly the same order, so
 * the two sides of a record must change together. A decoder mostly reads on without looking at
 * each field and asks the cursor at the end whether the bytes ran out or some were left over.
 * Compression is separate: the record functions work on plain bytes, except `EncodeHead`, which
 * compresses the index itself.
 */
#include "engine/bundle/BundleFormat.h"

#include <zlib.h>
#include <zstd.h>

#include <bit>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace engine::bundle_format {
namespace {

// `PutNumber` writes the low byte first, so the file begins with the letters in reading order.
constexpr uint32_t kMagic = 0x4C444E42;  // "BNDL"
constexpr uint32_t kVersion = 1;
// This limit and the next keep a damaged size from causing a huge allocation.
constexpr size_t kLargestBlock = size_t{512} << 20;
constexpr uint32_t kLargestTextureSide = 8192;
constexpr int kCompressionLevel = 3;

// Both the encoder and the decoder of sprites walk this list, so its order is part of the file
// format.
constexpr float SpriteRecord::* kSpriteNumbers[] = {
    &SpriteRecord::x,      &SpriteRecord::y,      &SpriteRecord::width,        &SpriteRecord::height,
    &SpriteRecord::pivotX, &SpriteRecord::pivotY, &SpriteRecord::left,         &SpriteRecord::bottom,
    &SpriteRecord::right,  &SpriteRecord::top,    &SpriteRecord::pixelsPerUnit};

// Writes the low 32 bits, lowest byte first: 258 becomes 2, 1, 0, 0.
void PutNumber(std::string& out, size_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

// The length in front lets a text hold any bytes: "ab" takes six, 2, 0, 0, 0, 'a', 'b'.
void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out += text;
}

// Reading past the end gives zeros and empty texts, and is remembered.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : rest_(bytes) {}

  uint32_t Number() {
    uint32_t value = 0;
    int shift = 0;
    for (char byte : Take(4)) {
      // `char` may be signed; without the cast through `uint8_t`, a byte such as 0xFF would be
      // sign-extended and set the higher bits.
      value |= uint32_t{static_cast<uint8_t>(byte)} << shift;
      shift += 8;
    }
    return value;
  }
  // The result is a view into the bytes given to the cursor, which must outlive it.
  std::string_view Text() { return Take(Number()); }
  bool Good() const { return good_; }
  bool AtCleanEnd() const { return good_ && rest_.empty(); }

 private:
  std::string_view Take(size_t count) {
    if (count > rest_.size()) {
      // Nothing is consumed, so a later, shorter read may still succeed, but `good_` stays false
      // for good.
      good_ = false;
      return {};
    }
    std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
  }

  std::string_view rest_;
  bool good_ = true;
};

}  // namespace

std::string Compress(std::string_view bytes) {
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kCompressionLevel);
  // Stores a checksum of the contents in the frame, which zstd verifies when decompressing.
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
  // Room for the worst case; the string is cut to the real size afterwards.
  std::string block(ZSTD_compressBound(bytes.size()), '\0');
  size_t size = ZSTD_compress2(context.get(), block.data(), block.size(), bytes.data(), bytes.size());
  if (ZSTD_isError(size)) throw std::runtime_error(ZSTD_getErrorName(size));
  block.resize(size);
  return block;
}

uint32_t Checksum(std::string_view block) {
  return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(block.data()), block.size()));
}

std::optional<std::string> Decompress(std::string_view block) {
  // The "unknown" and "error" sizes are above the limit too.
  unsigned long long size = ZSTD_getFrameContentSize(block.data(), block.size());
  if (size > kLargestBlock) return std::nullopt;
  std::string bytes;
  bool complete = false;
  bytes.resize_and_overwrite(size, [&](char* data, size_t) {
    // An error code of zstd is a very large `size_t`, so this one comparison catches errors and
    // short results alike.
    complete = ZSTD_decompress(data, size, block.data(), block.size()) == size;
    return complete ? size : 0;
  });
  if (!complete) return std::nullopt;
  return bytes;
}

bool DecompressInto(std::string_view block, std::vector<uint8_t>& bytes) {
  const unsigned long long size = ZSTD_getFrameContentSize(block.data(), block.size());
  // Cleared before the size check, so that an oversized frame leaves the vector empty too.
  bytes.clear();
  if (size > kLargestBlock) return false;
  bytes.resize(size);
  if (ZSTD_decompress(bytes.data(), size, block.data(), block.size()) == size) return true;
  bytes.clear();
  return false;
}

std::string EncodeHead(const Index& index) {
  std::string bytes;
  PutText(bytes, index.bundleName);
  PutNumber(bytes, index.entries.size());
  for (const Entry& entry : index.entries) {
    for (std::string_view text : {entry.name, entry.type, entry.path, entry.source}) PutText(bytes, text);
    PutNumber(bytes, entry.size);
    PutNumber(bytes, entry.checksum);
  }
  std::string head;
  PutNumber(head, kMagic);
  PutNumber(head, kVersion);
  // The length that `PutText` writes is the third number of the header: 4 + 4 + 4 bytes make up
  // `kHeaderSize`.
  PutText(head, Compress(bytes));
  return head;
}

std::optional<uint32_t> DecodeIndexSize(std::string_view header) {
  Cursor in(header);
  // A header that is too short reads as zeros and fails here or at `Good`.
  if (in.Number() != kMagic || in.Number() != kVersion) return std::nullopt;
  uint32_t size = in.Number();
  return in.Good() ? std::optional(size) : std::nullopt;
}

std::optional<Index> DecodeIndex(std::string_view bytes) {
  Cursor in(bytes);
  Index index;
  index.bundleName = in.Text();
  // Braces evaluate their elements from left to right, which matches the order of writing. `Good`
  // ends the loop at the first missing byte, so a damaged count cannot pile up empty entries.
  for (uint32_t left = in.Number(); left > 0 && in.Good(); --left)
    index.entries.push_back({in.Text(), in.Text(), in.Text(), in.Text(), in.Number(), in.Number()});
  if (!in.AtCleanEnd()) return std::nullopt;
  return index;
}

std::string EncodeSprite(const SpriteRecord& sprite) {
  std::string bytes;
  PutText(bytes, sprite.texture);
  for (auto number : kSpriteNumbers) PutNumber(bytes, std::bit_cast<uint32_t>(sprite.*number));
  return bytes;
}

std::optional<SpriteRecord> DecodeSprite(std::string_view bytes) {
  Cursor in(bytes);
  SpriteRecord sprite;
  sprite.texture = in.Text();
  for (auto number : kSpriteNumbers) {
    sprite.*number = std::bit_cast<float>(in.Number());
    // Any bit pattern can arrive here, so NaN and infinity are refused. Missing numbers read as
    // zero and pass, to be caught by `AtCleanEnd` below.
    if (!std::isfinite(sprite.*number)) return std::nullopt;
  }
  if (!in.AtCleanEnd() || sprite.pixelsPerUnit <= 0) return std::nullopt;
  return sprite;
}

std::string EncodeTexture(const TextureRecord& texture) {
  std::string bytes;
  PutText(bytes, texture.pixels);
  for (uint32_t number : {texture.width, texture.height, uint32_t{texture.repeat}}) PutNumber(bytes, number);
  return bytes;
}

std::optional<TextureRecord> DecodeTexture(std::string_view bytes) {
  Cursor in(bytes);
  TextureRecord texture{std::string(in.Text()), in.Number(), in.Number(), in.Number() != 0};
  // A side that is missing from a cut-off record reads as 0 and is refused here as well.
  for (uint32_t side : {texture.width, texture.height})
    if (side == 0 || side > kLargestTextureSide) return std::nullopt;
  if (!in.AtCleanEnd()) return std::nullopt;
  return texture;
}

// Each row carries its own count, so empty rows survive: {{"a"}, {}} is written as 2, 1, "a", 0.
std::string EncodeRows(const Rows& rows) {
  std::string bytes;
  PutNumber(bytes, rows.size());
  for (const auto& row : rows) {
    PutNumber(bytes, row.size());
    for (const std::string& cell : row) PutText(bytes, cell);
  }
  return bytes;
}

std::optional<Rows> DecodeRows(std::string_view bytes) {
  Cursor in(bytes);
  Rows rows;
  for (uint32_t rowsLeft = in.Number(); rowsLeft > 0 && in.Good(); --rowsLeft) {
    auto& row = rows.emplace_back();
    for (uint32_t cellsLeft = in.Number(); cellsLeft > 0 && in.Good(); --cellsLeft) row.emplace_back(in.Text());
  }
  if (!in.AtCleanEnd()) return std::nullopt;
  return rows;
}

}  // namespace engine::bundle_format
