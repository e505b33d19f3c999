/*
 * Reads and writes integers, byte runs and hex text at a moving cursor. Calls go through
 * TakeField, which checks the range, cuts out the field and advances the cursor; Store and Load
 * then convert between a field and a number, with the field's length setting the width.
 */
#include "common/net/NetBufferExtension.h"

#include <algorithm>

#include "common/Prelude.h"
#include "common/text/Format.h"

namespace game::NetBufferExtension {
namespace {

template <class Byte>
std::span<Byte> TakeField(std::span<Byte> buffer, int& cursor, int length) {
  // The sum is taken in 64 bits, since a cursor near the top of int plus a length would overflow.
  if (cursor < 0 || length < 0 || int64_t{cursor} + length > std::ssize(buffer)) {
    throw IndexError(Format("{0} bytes at {1} lie outside a buffer of {2}.", length, cursor, buffer.size()));
  }
  const auto field = buffer.subspan(cursor, length);
  cursor += length;
  return field;
}

void Store(std::span<uint8_t> field, uint32_t value) {
  // Fills from the last byte back, so the lowest bits land last: 0x0102 in two bytes gives 01 02,
  // and -2 as int16_t gives FF FE.
  for (size_t i = field.size(); i-- > 0; value >>= 8) field[i] = static_cast<uint8_t>(value);
}

uint32_t Load(std::span<const uint8_t> field) {
  uint32_t value = 0;
  for (uint8_t byte : field) value = value << 8 | byte;
  return value;
}

}  // namespace

void WriteByte(std::span<uint8_t> buffer, int& cursor, uint8_t value) { Store(TakeField(buffer, cursor, 1), value); }

void WriteInt16(std::span<uint8_t> buffer, int& cursor, int16_t value) { Store(TakeField(buffer, cursor, 2), value); }

void WriteInt32(std::span<uint8_t> buffer, int& cursor, int32_t value) { Store(TakeField(buffer, cursor, 4), value); }

void WriteBytes(std::span<uint8_t> buffer, int& cursor, std::span<const uint8_t> source, int length) {
  int start = 0;
  // Both ranges are checked before a byte is copied, and the source check has a cursor of its own.
  const auto bytes = TakeField(source, start, length);
  std::ranges::copy(bytes, TakeField(buffer, cursor, length).begin());
}

uint8_t ReadByte(std::span<const uint8_t> buffer, int& cursor) { return TakeField(buffer, cursor, 1)[0]; }

int16_t ReadInt16(std::span<const uint8_t> buffer, int& cursor) {
  // The cast brings the sign back: FF FE loads as 65534 and becomes -2.
  return static_cast<int16_t>(Load(TakeField(buffer, cursor, 2)));
}

int32_t ReadInt32(std::span<const uint8_t> buffer, int& cursor) {
  return static_cast<int32_t>(Load(TakeField(buffer, cursor, 4)));
}

// The position is a copy, so the advance is lost on return.
int16_t ReadInt16At(std::span<const uint8_t> buffer, int position) { return ReadInt16(buffer, position); }

int32_t ReadInt32At(std::span<const uint8_t> buffer, int position) { return ReadInt32(buffer, position); }

std::vector<uint8_t> ReadBytes(std::span<const uint8_t> buffer, int& cursor, int length) {
  const auto field = TakeField(buffer, cursor, length);
  return {field.begin(), field.end()};
}

std::string ReadString(std::span<const uint8_t> buffer, int& cursor, int length) {
  std::string text;
  for (uint8_t byte : TakeField(buffer, cursor, length)) text += Format(text.empty() ? "{0:X2}" : "-{0:X2}", byte);
  return text;
}

}  // namespace game::NetBufferExtension
