/*
 * Writes floats and byte blocks, and checks the remaining room before filling it. CheckNoSpaceLeft
 * belongs at the very end, when the buffer must be exactly full.
 */
#include "protocol/wire/CodedOutputStream.h"

#include <algorithm>

namespace proto {

void CodedOutputStream::WriteFloat(float value) {
  Require(4);
  const auto bits = std::bit_cast<uint32_t>(value);
  // Lowest byte first, whatever the machine's own order: 1.0 becomes 00 00 80 3F.
  for (int shift = 0; shift < 32; shift += 8) *position_++ = static_cast<uint8_t>(bits >> shift);
}

void CodedOutputStream::WriteBytes(ByteView bytes) {
  WriteLength(static_cast<int>(bytes.size()));
  Require(bytes.size());
  position_ = std::copy(bytes.begin(), bytes.end(), position_);
}

void CodedOutputStream::CheckNoSpaceLeft() const {
  if (position_ != limit_) throw engine::StateError("Did not write as much data as expected.");
}

void CodedOutputStream::Require(size_t size) const {
  if (size > static_cast<size_t>(limit_ - position_)) {
    throw engine::IoError("CodedOutputStream was writing to a flat byte array and ran out of space.");
  }
}

}  // namespace proto
