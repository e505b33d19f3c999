#pragma once

#include <algorithm>

#include "protocol/wire/ByteString.h"
#include "protocol/wire/WireFormat.h"

namespace proto {

// Reads the wire format from bytes that outlive it. Malformed input throws InvalidProtocolBufferException and leaves
// the position undefined. A length is checked against the bytes that remain before anything is allocated for it.
class CodedInputStream {
 public:
  static constexpr int DefaultRecursionLimit = 64;
  using Limit = const uint8_t*;

  explicit CodedInputStream(ByteView bytes) { Reset(bytes); }
  void Reset(ByteView bytes);

  // 0 at the end of the input or of the current limit.
  [[gnu::always_inline]] uint32_t ReadTag() {
    if (ReachedLimit()) return lastTag_ = 0;
    lastTag_ = static_cast<uint32_t>(ReadVarint());
    if (lastTag_ == 0) throw InvalidProtocolBufferException::InvalidTag();
    return lastTag_;
  }
  uint32_t LastTag() const { return lastTag_; }
  bool MaybeConsumeTag(uint32_t tag);
  void CheckReadEndOfStreamTag() const;
  void SkipLastField();

  int32_t ReadInt32() { return static_cast<int32_t>(ReadVarint()); }
  int64_t ReadInt64() { return static_cast<int64_t>(ReadVarint()); }
  int32_t ReadEnum() { return ReadInt32(); }
  bool ReadBool() { return ReadVarint() != 0; }
  int32_t ReadLength() { return ReadInt32(); }
  float ReadFloat();
  [[gnu::visibility("hidden")]] std::string ReadString() {
    const ByteView bytes = Take(ReadLength());
    // Most texts are ASCII, which needs no repair.
    if (std::ranges::all_of(bytes, [](uint8_t byte) { return byte < 0x80; })) return std::string(engine::AsText(bytes));
    return RepairUtf8(bytes);
  }
  ByteString ReadBytes();

  // Reads an embedded message's length and calls `readFields`, which must read tags until it gets 0.
  void ReadMessage(auto&& readFields) {
    const int32_t length = ReadLength();
    Descend();
    const Limit outer = PushLimit(length);
    readFields();
    CheckReadEndOfStreamTag();
    PopLimit(outer);
    --recursionDepth_;
  }

  // Hides everything past the next `length` bytes until the returned limit is popped.
  Limit PushLimit(int32_t length);
  void PopLimit(Limit outer) { limit_ = outer; }
  bool ReachedLimit() const { return position_ == limit_; }

 private:
  // The reader's hot paths stay in this header so that each parse inlines them.
  [[gnu::always_inline]] uint64_t ReadVarint() {
    return position_ != limit_ && *position_ < 0x80 ? *position_++ : ReadLongVarint();
  }
  [[gnu::visibility("hidden")]] uint64_t ReadLongVarint() {
    const uint8_t* next = position_;
    if (limit_ - next >= 10) {  // No need to watch the end.
      uint64_t value = *next++ & 0x7Fu;
      for (int shift = 7; shift < 70; shift += 7) {
        const uint8_t byte = *next++;
        value |= uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) {
          position_ = next;
          return value;
        }
      }
      throw InvalidProtocolBufferException::MalformedVarint();
    }
    uint64_t value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      if (next == limit_) throw InvalidProtocolBufferException::TruncatedMessage();
      const uint8_t byte = *next++;
      value |= uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80) {
        position_ = next;
        return value;
      }
    }
    throw InvalidProtocolBufferException::MalformedVarint();
  }
  [[gnu::always_inline]] ByteView Peek(int32_t length) const {
    if (length < 0) throw InvalidProtocolBufferException::NegativeSize();
    if (length > limit_ - position_) throw InvalidProtocolBufferException::TruncatedMessage();
    return {position_, static_cast<size_t>(length)};
  }
  [[gnu::always_inline]] ByteView Take(int32_t length) {
    const ByteView bytes = Peek(length);
    position_ += length;
    return bytes;
  }
  void SkipGroup();
  void Descend();

  const uint8_t* position_ = nullptr;
  Limit limit_ = nullptr;
  uint32_t lastTag_ = 0;
  int recursionDepth_ = 0;
};

}  // namespace proto
