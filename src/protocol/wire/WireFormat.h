/*
 * Defines the tag that goes before a field on the wire, a field number and wire type packed in one
 * integer, and the exception for malformed input.
 */
#pragma once

#include <cstdint>

#include "engine/core/Error.h"

namespace proto {

enum class WireType : uint32_t {
  Varint = 0,
  Fixed64 = 1,
  LengthDelimited = 2,
  StartGroup = 3,
  EndGroup = 4,
  Fixed32 = 5
};

// The low 3 bits hold the type and the rest the number: field 2 as LengthDelimited gives 2 << 3 |
// 2 = 18, which splits back into 2 and 2.
constexpr uint32_t MakeTag(int number, WireType type) {
  return static_cast<uint32_t>(number) << 3 | static_cast<uint32_t>(type);
}
constexpr uint32_t TagFieldNumber(uint32_t tag) { return tag >> 3; }
// The mask can also yield 6 and 7, which no enumerator names.
constexpr WireType TagWireType(uint32_t tag) { return static_cast<WireType>(tag & 7); }

// Malformed input.
class InvalidProtocolBufferException : public engine::IoError {
 public:
  using IoError::IoError;

  static InvalidProtocolBufferException InvalidTag();
  static InvalidProtocolBufferException TruncatedMessage();
  static InvalidProtocolBufferException NegativeSize();
  static InvalidProtocolBufferException MalformedVarint();
  static InvalidProtocolBufferException RecursionLimitExceeded();
  static InvalidProtocolBufferException MoreDataAvailable();
};

}  // namespace proto
