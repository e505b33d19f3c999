/*
 * Builds the exceptions for malformed input; each factory returns one and leaves the throwing to
 * its caller.
 */
#include "protocol/wire/WireFormat.h"

namespace proto {

using Failure = InvalidProtocolBufferException;

// Field numbers start at 1, so a valid tag is at least 8.
Failure Failure::InvalidTag() { return Failure("Protocol message contained an invalid tag (zero)."); }

Failure Failure::TruncatedMessage() {
  return Failure(
      "While parsing a protocol message, the input ended unexpectedly in the middle of a field.  This could mean "
      "either that the input has been truncated or that an embedded message misreported its own length.");
}

Failure Failure::NegativeSize() {
  return Failure("CodedInputStream encountered an embedded string or message which claimed to have negative size.");
}

// A varint carries 7 bits per byte, so a 64-bit value ends within ten bytes.
Failure Failure::MalformedVarint() { return Failure("CodedInputStream encountered a malformed varint."); }

// The reader recurses once per nested record, so the depth of the input becomes depth of the
// stack.
Failure Failure::RecursionLimitExceeded() {
  return Failure(
      "Protocol message had too many levels of nesting.  May be malicious.  Use CodedInputStream.SetRecursionLimit() "
      "to increase the depth limit.");
}

Failure Failure::MoreDataAvailable() {
  return Failure("Completed reading a message while more data was available in the stream.");
}

}  // namespace proto
