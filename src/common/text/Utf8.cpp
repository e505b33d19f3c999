/*
 * Decodes and encodes UTF-8, and lets callers index text by character although it is stored in
 * bytes. Everything that reads characters goes through `Next`, which moves a byte offset forward
 * by one character, so finding an index takes a walk from the start of the text. Malformed input
 * yields `kReplacement` rather than an error; the errors thrown here concern indices outside the
 * text.
 */
#include "common/text/Utf8.h"

#include "common/Prelude.h"

namespace game::Utf8 {
namespace {

// Surrogates, 0xD800 to 0xDFFF, are not characters of their own and have no valid UTF-8 form.
bool IsScalar(char32_t character) { return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF); }

// Moves `offset` over up to `count` characters and returns how many there were.
int Skip(std::string_view text, size_t& offset, int count) {
  int skipped = 0;
  for (; skipped < count && offset < text.size(); ++skipped) Next(text, offset);
  return skipped;
}

}  // namespace

char32_t Next(std::string_view text, size_t& offset) {
  // The offset moves by one byte at once, so each failure below consumes just the lead byte and
  // the next call resumes right behind it.
  const auto lead = static_cast<uint8_t>(text[offset++]);
  if (lead < 0x80) return lead;
  const size_t extra = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || text.size() - offset < extra) return kReplacement;

  // The mask keeps the payload bits of the lead byte. For E2 82 AC, `extra` is 2 and the mask
  // 0x0F, which leaves 2; the loop then makes 0x82 and finally 0x20AC.
  char32_t character = lead & (0x3F >> extra);
  for (size_t i = 0; i < extra; ++i) {
    const auto byte = static_cast<uint8_t>(text[offset + i]);
    if ((byte & 0xC0) != 0x80) return kReplacement;
    character = character << 6 | (byte & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms: C0 80 would decode to 0, which is below the 0x80 that two bytes must
  // at least encode.
  if (character < kSmallest[extra] || !IsScalar(character)) return kReplacement;
  offset += extra;
  return character;
}

int Length(std::string_view text) {
  size_t offset = 0;
  return Skip(text, offset, INT_MAX);
}

char32_t At(std::string_view text, int index) {
  size_t offset = 0;
  Skip(text, offset, index);
  if (index < 0 || offset == text.size()) throw IndexError("The character index is outside the text.");
  return Next(text, offset);
}

std::string Substring(std::string_view text, int start, int count) {
  size_t begin = 0;
  // A negative start fails here as well, because `Skip` then returns 0. A start equal to the
  // length is allowed and gives an empty text.
  if (count < 0 || Skip(text, begin, start) != start) throw IndexError("The range is outside the text.");
  size_t end = begin;
  Skip(text, end, count);
  return std::string(text.substr(begin, end - begin));
}

int IndexOf(std::string_view text, std::string_view part) {
  // The search yields a byte offset; counting the characters before it turns that into a character
  // index.
  const size_t offset = text.find(part);
  return offset == text.npos ? -1 : Length(text.substr(0, offset));
}

std::u32string Decode(std::string_view text) {
  std::u32string characters;
  for (size_t offset = 0; offset < text.size();) characters += Next(text, offset);
  return characters;
}

std::string Encode(char32_t character) {
  if (!IsScalar(character)) character = kReplacement;
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  const int extra = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
  constexpr char32_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
  // 0x20AC has `extra` 2, so the lead is 0xE0 | 2 = 0xE2, and the loop adds 0x82 and 0xAC.
  std::string text(1, static_cast<char>(kLead[extra] | character >> (6 * extra)));
  for (int i = extra - 1; i >= 0; --i) text += static_cast<char>(0x80 | (character >> (6 * i) & 0x3F));
  return text;
}

std::string Encode(std::u32string_view text) {
  std::string encoded;
  for (char32_t character : text) encoded += Encode(character);
  return encoded;
}

std::string FromBytes(std::span<const uint8_t> bytes) {
  return Encode(Decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace game::Utf8
