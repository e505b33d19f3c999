#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the tags around a character ask for.
struct CharacterStyle {
  std::optional<uint32_t> color;  // 0xRRGGBBAA
  uint16_t size = 0;              // 0: the text's own.
  bool bold = false;
  bool italic = false;
  bool markup = false;  // The character is part of a tag and is not shown.

  bool operator==(const CharacterStyle&) const = default;
};

// One style per character, from <color=...>, <size=...>, <b> and <i>. A tag left open runs to the end; anything else
// in angle brackets, and a closing tag that closes nothing, is plain text.
std::vector<CharacterStyle> ParseRichText(std::u32string_view text);

// The text as it reads on screen.
std::string StripRichText(std::string_view text);

// A colour name, or 3, 4, 6 or 8 hex digits with or without "#", as 0xRRGGBBAA.
std::optional<uint32_t> ParseTagColor(std::string_view text);

}  // namespace engine
