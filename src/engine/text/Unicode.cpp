/*
 * Converts between UTF-8 and code points, and answers the questions about single characters that
 * wrapping, caret clusters and emoji choice depend on. Decoding has no failure result: bad input
 * turns into replacement characters. The tests keep no state and work on code point ranges, except
 * that HarfBuzz's Unicode data decides what is a combining mark.
 */
#include "engine/text/Unicode.h"

#include <hb.h>

namespace engine::unicode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr std::u32string_view kNeverStartsLine = U",.!?:;)]}%、。，．！？：；）】》」』〉〕”’…ー々ゃゅょっャュョッ～";
constexpr std::u32string_view kNeverEndsLine = U"([{（【《「『〈〔“‘";

bool Within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }
bool IsFlagLetter(char32_t c) { return Within(c, 0x1F1E6, 0x1F1FF); }
bool IsPictograph(char32_t c) { return Within(c, 0x1F000, 0x1FAFF); }

bool BreaksAnywhere(char32_t c) {
  if (Within(c, 0x3130, 0x318F)) return false;  // Lone Hangul letters stay with their word.
  return Within(c, 0x2E80, 0x9FFF) || Within(c, 0xF900, 0xFAFF) || Within(c, 0xFF00, 0xFF9F) ||
         Within(c, 0x20000, 0x3FFFF) || IsPictograph(c);
}

// Decodes the sequence that starts `text` and removes it; a malformed one loses only its first byte.
char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  // 0x80 to 0xBF cannot lead, 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4
  // would pass U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return kReplacement;
  const size_t trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  if (text.size() < trailing) return kReplacement;
  // The mask keeps the lead's payload bits. For E2 82 AC, two bytes trail, the mask is 0x0F and c
  // goes 0x2, 0x82, 0x20AC.
  char32_t c = lead & (0x3F >> trailing);
  for (const char byte : text.substr(0, trailing)) {
    // Returns before the trailing bytes are removed, so a good character right after a broken lead
    // is still decoded.
    if ((byte & 0xC0) != 0x80) return kReplacement;
    c = c << 6 | (byte & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, values past the last code point, and surrogates.
  if (c < kSmallest[trailing] || c > 0x10FFFF || Within(c, 0xD800, 0xDFFF)) return kReplacement;
  text.remove_prefix(trailing);
  return c;
}

}  // namespace

std::u32string Decode(std::string_view text) {
  std::u32string result;
  Decode(text, result);
  return result;
}

void Decode(std::string_view text, std::u32string& into) {
  into.clear();
  // Each code point uses up at least one byte, so the byte count is enough room.
  into.reserve(text.size());
  while (!text.empty()) into += TakeCodePoint(text);
}

std::string Encode(std::u32string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char32_t c : text) {
    constexpr char32_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
    const int trailing = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    result += static_cast<char>(kLead[trailing] | c >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) result += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
  }
  return result;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool Hangs(char32_t c) { return c == ' ' || c == '\t'; }

bool IsControl(char32_t c) { return (c < 0x20 && c != '\t') || Within(c, 0x7F, 0x9F); }

bool ContinuesCluster(std::u32string_view text, size_t index) {
  if (index == 0 || index >= text.size()) return false;
  const char32_t c = text[index];
  // A mark after a control character, such as a line feed, starts its own cluster.
  if (c < 0x300 || IsControl(text[index - 1])) return false;
  if (c == kJoiner || text[index - 1] == kJoiner) return true;
  if (Within(c, 0x1F3FB, 0x1F3FF) || Within(c, 0xE0020, 0xE007F) || Within(c, 0x1160, 0x11FF)) return true;
  if (IsFlagLetter(c)) {
    size_t first = index;
    while (first > 0 && IsFlagLetter(text[first - 1])) --first;
    // Flag letters pair up from the start of their run: in a run of four, the second and fourth
    // continue a cluster, the first and third begin one.
    return (index - first) % 2 == 1;
  }
  const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool PrefersEmoji(std::u32string_view text, size_t index) {
  return IsPictograph(text[index]) || (index + 1 < text.size() && text[index + 1] == kEmojiSelector);
}

bool CanBreakBetween(char32_t before, char32_t after) {
  // Tested first, so that in a run of blanks the only break is after the last one.
  if (IsSpace(after)) return false;
  if (IsSpace(before) || before == kZeroWidthSpace) return true;
  // "well-known" may wrap after its hyphen, "-5" and "1-2" may not.
  if (before == '-') return Within(after, 'a', 'z') || Within(after, 'A', 'Z');
  if (!BreaksAnywhere(before) && !BreaksAnywhere(after)) return false;
  return !kNeverStartsLine.contains(after) && !kNeverEndsLine.contains(before);
}

}  // namespace engine::unicode
