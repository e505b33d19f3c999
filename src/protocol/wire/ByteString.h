#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/Bytes.h"

namespace proto {

using engine::Bytes;
using engine::ByteView;

// The value of a bytes field. Its content never changes; assign another one instead.
class ByteString {
 public:
  static const ByteString Empty;

  static ByteString CopyFrom(ByteView bytes);
  static ByteString CopyFromUtf8(std::string_view text);
  // Throws for a text that is not Base64.
  static ByteString FromBase64(std::string_view text);

  int Length() const { return static_cast<int>(bytes_.size()); }
  bool IsEmpty() const { return bytes_.empty(); }
  uint8_t operator[](int index) const;
  operator ByteView() const { return engine::AsBytes(bytes_); }
  Bytes ToByteArray() const;
  std::string ToStringUtf8() const;

  bool operator==(const ByteString&) const = default;

 private:
  std::string bytes_;
};

// Never fails: each invalid sequence becomes U+FFFD.
std::string RepairUtf8(ByteView bytes);

}  // namespace proto
