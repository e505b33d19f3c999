#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Indexing of UTF-8 text by character (code point). A malformed byte counts as one character, kReplacement.
namespace game::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

int Length(std::string_view text);
// Throws when the index is outside the text.
char32_t At(std::string_view text, int index);
// Up to `count` characters from `start`. Throws when either is negative or `start` is past the end.
std::string Substring(std::string_view text, int start, int count = INT_MAX);
// The character index of the first occurrence, or -1.
int IndexOf(std::string_view text, std::string_view part);

// Reads the character at byte `offset`, which must be inside the text, and moves `offset` past it.
char32_t Next(std::string_view text, size_t& offset);
std::u32string Decode(std::string_view text);
std::string Encode(char32_t character);
std::string Encode(std::u32string_view text);
// Well-formed text from any bytes.
std::string FromBytes(std::span<const uint8_t> bytes);

bool IsWhiteSpace(char32_t character);

}  // namespace game::Utf8
