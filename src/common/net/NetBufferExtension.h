#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Big-endian access to a byte buffer. Each call moves the cursor past its field; the `...At` forms take a fixed
// position. A field that does not lie inside the buffer throws IndexError, and neither buffer nor cursor changes.
namespace game::NetBufferExtension {

void WriteByte(std::span<uint8_t> buffer, int& cursor, uint8_t value);
void WriteInt16(std::span<uint8_t> buffer, int& cursor, int16_t value);
void WriteInt32(std::span<uint8_t> buffer, int& cursor, int32_t value);
void WriteBytes(std::span<uint8_t> buffer, int& cursor, std::span<const uint8_t> source, int length);

uint8_t ReadByte(std::span<const uint8_t> buffer, int& cursor);
int16_t ReadInt16(std::span<const uint8_t> buffer, int& cursor);
int32_t ReadInt32(std::span<const uint8_t> buffer, int& cursor);
int16_t ReadInt16At(std::span<const uint8_t> buffer, int position);
int32_t ReadInt32At(std::span<const uint8_t> buffer, int position);
std::vector<uint8_t> ReadBytes(std::span<const uint8_t> buffer, int& cursor, int length);
// A hexadecimal dump, such as "01-AB-00".
std::string ReadString(std::span<const uint8_t> buffer, int& cursor, int length);

}  // namespace game::NetBufferExtension
