#pragma once

#include <string>
#include <string_view>

#include "common/Prelude.h"
#include "common/text/Format.h"

// Everyday text helpers. `starts_with`, `ends_with` and `contains` are members of the standard strings already.
namespace game {

enum class EmptyPieces { Keep, Drop };

// Pieces are not trimmed. With `Keep`, n separators always give n + 1 pieces.
List<std::string> Split(std::string_view text, char separator, EmptyPieces empty = EmptyPieces::Keep);
List<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty = EmptyPieces::Keep);
// Splits at each of the given ASCII characters.
List<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyPieces empty = EmptyPieces::Keep);

// Joins anything that `ToText` can write.
template <class Range>
std::string Join(std::string_view separator, const Range& items) {
  std::string text;
  bool first = true;
  for (const auto& item : items) {
    if (!first) text += separator;
    first = false;
    text += ToText(item);
  }
  return text;
}

// Removes white space of any script, or else the given characters.
std::string Trim(std::string_view text, std::string_view characters = {});
std::string TrimStart(std::string_view text, std::string_view characters = {});
std::string TrimEnd(std::string_view text, std::string_view characters = {});
// True for the empty text too.
bool IsWhiteSpace(std::string_view text);

// Replaces every occurrence, left to right. An empty `from` replaces nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// Widths count characters, not bytes.
std::string PadLeft(std::string_view text, int width, char fill = ' ');
std::string PadRight(std::string_view text, int width, char fill = ' ');

// Letter case is that of ASCII only, so results never depend on the device's locale.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Dictionary order: letter case only breaks ties, lower case first. Gives -1, 0 or 1.
int CompareText(std::string_view a, std::string_view b);

}  // namespace game
