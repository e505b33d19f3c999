#pragma once

#include <string>
#include <string_view>

// Text is UTF-8 everywhere; positions in a text (carets, quads, limits) count code points.
namespace engine::unicode {

// A malformed byte becomes U+FFFD.
std::u32string Decode(std::string_view text);
// The same into `into`, whose memory it reuses.
void Decode(std::string_view text, std::u32string& into);
std::string Encode(std::u32string_view text);

// A blank at which a line may wrap.
bool IsSpace(char32_t c);
// A blank that hangs past a line's end: it neither counts in the line's width nor wraps when it overflows. The
// ideographic space is not one: it keeps its cell, as the square that an inline picture stands on needs.
bool Hangs(char32_t c);
// Draws nothing of its own and takes no room.
bool IsControl(char32_t c);
// Whether text[index] belongs to the character before it: an accent, a skin tone, the rest of a joined emoji or flag.
bool ContinuesCluster(std::u32string_view text, size_t index);
// Whether the cluster at `index` should be a colour picture even if a text face has it too.
bool PrefersEmoji(std::u32string_view text, size_t index);
// Latin and Hangul wrap at blanks and hyphens; Chinese, Japanese and emoji anywhere but next to binding punctuation.
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace engine::unicode
