/*
 * Encodes values into a fixed buffer and computes beforehand how many bytes they take. Each
 * Compute function must match its Write function, or writing runs out of room or leaves some over.
 */
#pragma once

#include <bit>

#include "protocol/wire/ByteString.h"
#include "protocol/wire/WireFormat.h"

namespace proto {

// Writes the wire format into a buffer that the caller has sized with the Compute functions. It never grows.
class CodedOutputStream {
 public:
  explicit CodedOutputStream(std::span<uint8_t> buffer)
      : position_(buffer.data()), limit_(buffer.data() + buffer.size()) {}

  void WriteRawTag(uint32_t tag) { WriteVarint(tag); }
  void WriteTag(int number, WireType type) { WriteRawTag(MakeTag(number, type)); }
  void WriteLength(int length) { WriteVarint(static_cast<uint32_t>(length)); }
  // Widening keeps the sign, so a negative number such as -1 takes ten bytes; ComputeInt32Size
  // widens the same way.
  void WriteInt32(int32_t value) { WriteInt64(value); }
  void WriteInt64(int64_t value) { WriteVarint(static_cast<uint64_t>(value)); }
  void WriteEnum(int32_t value) { WriteInt32(value); }
  void WriteBool(bool value) { WriteVarint(value); }
  void WriteFloat(float value);
  void WriteString(std::string_view text) { WriteBytes(engine::AsBytes(text)); }
  void WriteBytes(ByteView bytes);
  void CheckNoSpaceLeft() const;

  static constexpr int ComputeRawVarint32Size(uint32_t value) { return ComputeInt64Size(value); }
  static constexpr int ComputeLengthSize(int length) { return ComputeRawVarint32Size(static_cast<uint32_t>(length)); }
  static constexpr int ComputeInt32Size(int32_t value) { return ComputeInt64Size(value); }
  static constexpr int ComputeEnumSize(int32_t value) { return ComputeInt32Size(value); }
  static constexpr int ComputeInt64Size(int64_t value) {
    // Seven bits fit in a byte, rounded up: 300 has 9 bits, and (9 + 6) / 7 is 2. The `| 1` gives
    // zero its one byte.
    return (std::bit_width(static_cast<uint64_t>(value) | 1) + 6) / 7;
  }
  // Counts the length prefix and the body, but not the field's tag.
  static constexpr int ComputeMessageSize(int bodySize) { return ComputeLengthSize(bodySize) + bodySize; }
  static constexpr int ComputeBytesSize(ByteView bytes) { return ComputeMessageSize(static_cast<int>(bytes.size())); }
  static int ComputeStringSize(std::string_view text) { return ComputeBytesSize(engine::AsBytes(text)); }

 private:
  static constexpr int kMaxVarintSize = 10;

  void WriteVarint(uint64_t value) {
    // With ten bytes free no value can overrun, so the exact size is worked out only near the end.
    if (limit_ - position_ < kMaxVarintSize) Require(ComputeInt64Size(static_cast<int64_t>(value)));
    uint8_t* next = position_;
    // Low seven bits go first, with the top bit set while more follow: 300 becomes AC 02.
    for (; value >= 0x80; value >>= 7) *next++ = static_cast<uint8_t>(value | 0x80);
    *next++ = static_cast<uint8_t>(value);
    position_ = next;
  }
  // Throws when fewer than `size` bytes remain; it reserves nothing.
  void Require(size_t size) const;

  uint8_t* position_;
  uint8_t* limit_;
};

}  // namespace proto
