/*
 * Splits, trims, replaces, pads and compares UTF-8 text held in standard strings. The splitting
 * functions share one loop and differ in how they find the next separator, while the trimming
 * functions and `IsWhiteSpace` all read the range found by `KeptRange`. Trimming and padding go by
 * character through `Utf8`, whereas letter case works byte by byte on ASCII letters.
 */
#include "common/text/Strings.h"

#include <algorithm>

#include "common/text/Utf8.h"

namespace game {
namespace {

// Bytes of multi-byte characters lie outside 'A' to 'Z', so they pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

template <class Find>
List<std::string> SplitWith(std::string_view text, size_t width, EmptyPieces empty, Find find) {
  List<std::string> pieces;
  for (;;) {
    // An empty separator would be found at 0 for ever without advancing, so a width of 0 gives the
    // whole text as one piece.
    const size_t end = width == 0 ? text.npos : find(text);
    const std::string_view piece = text.substr(0, end);
    if (!piece.empty() || empty == EmptyPieces::Keep) pieces.emplace_back(piece);
    // This test follows the append, so the rest after the last separator counts as a piece: "a,"
    // gives "a" and "".
    if (end == text.npos) return pieces;
    text.remove_prefix(end + width);
  }
}

// The bytes from the first to the last character that trimming keeps; an empty range when it keeps none.
std::pair<size_t, size_t> KeptRange(std::string_view text, std::string_view characters) {
  const std::u32string trimmed = Utf8::Decode(characters);
  // These starting values survive when no character is kept, so three spaces give {3, 0}:
  // `TrimStart` then cuts from the end and `TrimEnd` up to 0, both leaving an empty text. "  ab "
  // gives {2, 4}.
  size_t begin = text.size();
  size_t end = 0;
  for (size_t offset = 0; offset < text.size();) {
    const size_t start = offset;
    const char32_t character = Utf8::Next(text, offset);
    if (trimmed.empty() ? Utf8::IsWhiteSpace(character) : trimmed.contains(character)) continue;
    begin = std::min(begin, start);
    end = offset;
  }
  return {begin, end};
}

std::string Padding(std::string_view text, int width, char fill) {
  const int length = Utf8::Length(text);
  return std::string(width > length ? width - length : 0, fill);
}

}  // namespace

List<std::string> Split(std::string_view text, char separator, EmptyPieces empty) {
  return Split(text, std::string_view(&separator, 1), empty);
}

List<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty) {
  return SplitWith(text, separator.size(), empty, [&](std::string_view rest) { return rest.find(separator); });
}

List<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyPieces empty) {
  // The width of 1 steps over one byte, which is why the separators must be ASCII.
  return SplitWith(text, 1, empty, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::string Trim(std::string_view text, std::string_view characters) {
  const auto [begin, end] = KeptRange(text, characters);
  return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string TrimStart(std::string_view text, std::string_view characters) {
  return std::string(text.substr(KeptRange(text, characters).first));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
  return std::string(text.substr(0, KeptRange(text, characters).second));
}

bool IsWhiteSpace(std::string_view text) { return KeptRange(text, {}).second == 0; }

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  for (size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
    result.append(text.substr(0, at)).append(to);
    // The view moves past the match, so inserted text is not searched again: replacing "a" by "aa"
    // in "aa" ends with "aaaa".
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::string PadLeft(std::string_view text, int width, char fill) { return Padding(text, width, fill).append(text); }

std::string PadRight(std::string_view text, int width, char fill) {
  return std::string(text) + Padding(text, width, fill);
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Lower);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Upper);
  return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, Lower, Lower); }

int CompareText(std::string_view a, std::string_view b) {
  int order = ToLower(a).compare(ToLower(b));
  // The operands are swapped because capitals have the smaller byte values: for "a" and "A" this
  // gives -1, which puts the lower case first.
  if (order == 0) order = b.compare(a);
  return (order > 0) - (order < 0);
}

}  // namespace game
