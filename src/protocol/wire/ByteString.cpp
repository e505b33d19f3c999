/*
 * Implements an immutable byte value, its Base64 decoding and the UTF-8 repair used when bytes
 * become text. RepairUtf8 walks the input, lets ScanSequence judge each multi-byte character, and
 * copies the valid stretches between faults in one go.
 */
#include "protocol/wire/ByteString.h"

#include "engine/core/Error.h"

namespace proto {
namespace {

struct Sequence {
  size_t length;
  bool valid;
};

// Measures the multi-byte character at the start of `bytes`, or as much of one as is there.
Sequence ScanSequence(ByteView bytes) {
  // The caller must pass at least one byte.
  const uint8_t lead = bytes[0];
  // Below 0xC2 lie continuation bytes and overlong leads; above 0xF4 nothing maps to a code point.
  if (lead < 0xC2 || lead > 0xF4) return {1, false};
  const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF.
  uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  // The narrowed range holds for the second byte only, so the step resets it.
  for (size_t i = 1; i < length; ++i, low = 0x80, high = 0xBF) {
    // The length stops before the offending byte, which is then scanned afresh: E2 82 41 gives one
    // U+FFFD and keeps the letter A.
    if (i == bytes.size() || bytes[i] < low || bytes[i] > high) return {i, false};
  }
  return {length, true};
}

}  // namespace

std::string RepairUtf8(ByteView bytes) {
  const std::string_view raw = engine::AsText(bytes);
  std::string repaired;
  // End of the input already dealt with in `repaired`; valid bytes from here on are still to be
  // copied.
  size_t copied = 0;
  for (size_t at = 0; at < bytes.size();) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    const Sequence sequence = ScanSequence(bytes.subspan(at));
    if (!sequence.valid) {
      repaired.append(raw.substr(copied, at - copied)).append("\uFFFD");
      copied = at + sequence.length;
    }
    at += sequence.length;
  }
  // An invalid sequence is at least one byte long, so zero means none was found.
  if (copied == 0) return std::string(raw);
  repaired.append(raw.substr(copied));
  return repaired;
}

const ByteString ByteString::Empty;

ByteString ByteString::CopyFrom(ByteView bytes) { return CopyFromUtf8(engine::AsText(bytes)); }

ByteString ByteString::CopyFromUtf8(std::string_view text) {
  ByteString result;
  result.bytes_ = text;
  return result;
}

ByteString ByteString::FromBase64(std::string_view text) {
  constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  constexpr std::string_view kSpace = " \t\r\n";
  ByteString result;
  uint32_t bits = 0;
  int digits = 0;
  int padding = 0;
  for (const char c : text) {
    if (kSpace.contains(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos || padding > 0)
      throw engine::FormatError("Invalid character in a Base64 text.");
    bits = bits << 6 | static_cast<uint32_t>(digit);
    // The first digit of four completes no byte; the others do, with shifts of 4, 2 and 0. For
    // "TWE=", W completes 0x4D and E completes 0x61. Older bits fall off the top of `bits`
    // harmlessly.
    if (const int place = digits++ % 4; place > 0) result.bytes_ += static_cast<char>(bits >> (6 - 2 * place));
  }
  // Padding is required: five digits would need three signs, which is refused. An empty text gives
  // an empty value.
  if (padding > 2 || (digits + padding) % 4 != 0) throw engine::FormatError("Invalid length of a Base64 text.");
  return result;
}

uint8_t ByteString::operator[](int index) const {
  if (index < 0 || index >= Length()) throw engine::IndexError("index");
  return static_cast<uint8_t>(bytes_[index]);
}

Bytes ByteString::ToByteArray() const { return {bytes_.begin(), bytes_.end()}; }

std::string ByteString::ToStringUtf8() const { return RepairUtf8(*this); }

}  // namespace proto
