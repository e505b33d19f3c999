/*
 * Holds the less frequent reads of the stream: skipping unknown fields, floats, byte fields and
 * nested limits. Skipping depends on the tag that ReadTag stored last, so it must directly follow
 * that read. Groups and embedded messages share one depth counter.
 */
#include "protocol/wire/CodedInputStream.h"

#include <bit>

namespace proto {

using Failure = InvalidProtocolBufferException;

void CodedInputStream::Reset(ByteView bytes) {
  position_ = bytes.data();
  limit_ = position_ + bytes.size();
  lastTag_ = 0;
  recursionDepth_ = 0;
}

// The copy holds position, limit and last tag, so a mismatch undoes the read completely.
bool CodedInputStream::MaybeConsumeTag(uint32_t tag) {
  const CodedInputStream before = *this;
  if (ReadTag() == tag) return true;
  *this = before;
  return false;
}

void CodedInputStream::CheckReadEndOfStreamTag() const {
  // A nonzero tag means the field loop stopped before its limit.
  if (lastTag_ != 0) throw Failure::MoreDataAvailable();
}

void CodedInputStream::SkipLastField() {
  if (lastTag_ == 0) throw engine::StateError("SkipLastField cannot be called at the end of a stream");
  switch (TagWireType(lastTag_)) {
    case WireType::Varint: ReadVarint(); return;
    case WireType::Fixed64: Take(8); return;
    case WireType::LengthDelimited: Take(ReadLength()); return;
    case WireType::StartGroup: SkipGroup(); return;
    case WireType::Fixed32: Take(4); return;
    case WireType::EndGroup:
      throw Failure(
          "SkipLastField called on an end-group tag, indicating that the corresponding start-group was missing");
  }
  throw Failure("Protocol message contained a tag with an invalid wire type.");
}

void CodedInputStream::SkipGroup() {
  // Saved first because the loop overwrites lastTag_.
  const uint32_t started = TagFieldNumber(lastTag_);
  Descend();
  while (TagWireType(ReadTag()) != WireType::EndGroup) {
    // Tag 0 does not have the end-group type, so running out of input lands here.
    if (lastTag_ == 0) throw Failure::TruncatedMessage();
    SkipLastField();
  }
  if (const uint32_t ended = TagFieldNumber(lastTag_); ended != started) {
    throw Failure("Mismatched end-group tag. Started with field " + std::to_string(started) + "; ended with field " +
                  std::to_string(ended));
  }
  --recursionDepth_;
}

float CodedInputStream::ReadFloat() {
  uint32_t bits = 0;
  // Each byte enters at the top and moves down, making the first the lowest: 00 00 80 3F reads as
  // 1.0.
  for (const uint8_t byte : Take(4)) bits = bits >> 8 | uint32_t{byte} << 24;
  return std::bit_cast<float>(bits);
}

ByteString CodedInputStream::ReadBytes() { return ByteString::CopyFrom(Take(ReadLength())); }

CodedInputStream::Limit CodedInputStream::PushLimit(int32_t length) {
  const Limit outer = limit_;
  // Peek checks against the current limit, so an inner limit cannot reach past the outer one.
  limit_ = position_ + Peek(length).size();
  return outer;
}

void CodedInputStream::Descend() {
  // Depth 64 is allowed; a 65th level throws before the stack grows further.
  if (recursionDepth_ == DefaultRecursionLimit) throw Failure::RecursionLimitExceeded();
  ++recursionDepth_;
}

}  // namespace proto
