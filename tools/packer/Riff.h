/*
 * Builds RIFF data as byte strings, from the inside out: the results of Words and Chunk are joined
 * and passed to List.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The container of WAV and AVI files.
namespace tools::riff {

// 32-bit little-endian numbers.
inline std::string Words(std::initializer_list<uint32_t> words) {
  std::string bytes;
  for (uint32_t word : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(word >> shift));
  return bytes;
}

inline std::string Chunk(std::string_view id, std::string_view bytes) {
  // The size leaves out the padding byte: 5 bytes are stored as 6, but the size says 5.
  return std::string(id).append(Words({static_cast<uint32_t>(bytes.size())})).append(bytes).append(bytes.size() % 2, 0);
}

inline std::string List(std::string_view kind, std::string_view chunks) {
  return Chunk("LIST", std::string(kind).append(chunks));
}

inline std::string MonoPcmFormat(uint32_t sampleRate) {
  // Each word packs two 16-bit fields, the lower half first.
  constexpr uint32_t kPcmOneChannel = 1 << 16 | 1, kTwoBytesOf16Bits = 16 << 16 | 2;
  return Words({kPcmOneChannel, sampleRate, sampleRate * 2, kTwoBytesOf16Bits});
}

}  // namespace tools::riff
