#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a bundle file. The packer compiles this file too, so it uses nothing else of the engine.
//
//   header   "BNDL", format version, size of the index (32-bit little-endian numbers)
//   index    one block: the bundle's name, then its entries
//   data     one block per entry, in index order
//
// A block is a checksummed zstd frame, so damage is found when the block is read and opening reads only the index.
namespace engine::bundle_format {

inline constexpr size_t kHeaderSize = 12;

// The bundle of the theme and the built-in resources. It lies beside the bundle folder and is never patched.
inline constexpr std::string_view kBuiltInFile = "builtin.bundle";

using Rows = std::vector<std::vector<std::string>>;

struct Entry {
  std::string_view name;    // what other assets call it
  std::string_view type;    // chooses the decoder
  std::string_view path;    // what catalogs and code load it by
  std::string_view source;  // the file it was made from, for error messages
  uint32_t size = 0;        // of its block
  uint32_t checksum = 0;    // of its block, so that pixels are known to be sound long before they are unpacked
};

struct Index {
  std::string_view bundleName;
  std::vector<Entry> entries;
};

// A rectangle of an atlas page, in pixels from the page's bottom-left corner.
struct SpriteRecord {
  std::string texture;  // the page's path in the same bundle
  float x = 0, y = 0, width = 0, height = 0;
  float pivotX = 0.5f, pivotY = 0.5f;
  float left = 0, bottom = 0, right = 0, top = 0;
  float pixelsPerUnit = 100;
};

// Pixels are the block of an entry of type "Pixels": RGBA, premultiplied, bottom row first.
struct TextureRecord {
  std::string pixels;  // that entry's path in the same bundle
  uint32_t width = 0, height = 0;
  bool repeat = false;
};

std::string Compress(std::string_view bytes);
uint32_t Checksum(std::string_view block);

// The header and index block; the entries' blocks follow them in the file.
std::string EncodeHead(const Index& index);
std::string EncodeSprite(const SpriteRecord& sprite);
std::string EncodeTexture(const TextureRecord& texture);
// A table of texts: the form of the manifest, the catalogs and sprite atlases.
std::string EncodeRows(const Rows& rows);

// Each of these gives nothing for damaged bytes.
std::optional<std::string> Decompress(std::string_view block);
// The same into the bytes that a picture keeps, which spares copying the largest blocks; false and empty when damaged.
bool DecompressInto(std::string_view block, std::vector<uint8_t>& bytes);
std::optional<uint32_t> DecodeIndexSize(std::string_view header);
// The result points into `bytes`, the decompressed index block.
std::optional<Index> DecodeIndex(std::string_view bytes);
std::optional<SpriteRecord> DecodeSprite(std::string_view bytes);
std::optional<TextureRecord> DecodeTexture(std::string_view bytes);
std::optional<Rows> DecodeRows(std::string_view bytes);

}  // namespace engine::bundle_format
