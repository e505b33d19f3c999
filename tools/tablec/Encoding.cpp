/*
 * Encodes single values and tags in the protobuf wire format. Each function computes the exact
 * size first and then lets a stream write into a string of that size.
 */
#include "tools/tablec/Encoding.h"

#include "protocol/wire/CodedOutputStream.h"

namespace tools {
namespace {

using proto::CodedOutputStream;
using proto::WireType;

// The size must match what `write` puts out, as the string is not shortened afterwards and unused
// bytes would remain as zeros.
std::string Written(size_t size, auto write) {
  std::string bytes(size, '\0');
  CodedOutputStream output({reinterpret_cast<uint8_t*>(bytes.data()), size});
  write(output);
  return bytes;
}

}  // namespace

std::string EncodeInteger(int64_t value) {
  return Written(CodedOutputStream::ComputeInt64Size(value), [&](auto& output) { output.WriteInt64(value); });
}

std::string EncodeFloat(float value) {
  return Written(sizeof value, [&](auto& output) { output.WriteFloat(value); });
}

// The length goes before the bytes: "ab" becomes 02 61 62. Nested records and packed lists use the
// same form.
std::string EncodeText(std::string_view text) {
  return Written(CodedOutputStream::ComputeStringSize(text), [&](auto& output) { output.WriteString(text); });
}

// A tag is the field number times 8 plus the wire type, so TextTag(1) is 1 * 8 + 2, the byte 0A.
std::string VarintTag(int number) { return EncodeInteger(proto::MakeTag(number, WireType::Varint)); }
std::string FloatTag(int number) { return EncodeInteger(proto::MakeTag(number, WireType::Fixed32)); }
std::string TextTag(int number) { return EncodeInteger(proto::MakeTag(number, WireType::LengthDelimited)); }

}  // namespace tools
