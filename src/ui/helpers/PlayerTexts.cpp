#include "ui/helpers/PlayerTexts.h"

#include "common/text/Utf8.h"
#include "engine/text/Text.h"

namespace game::UIUtils {
namespace {

// A zero-width space after "<": the rich-text reader sees no tag name, and nothing more is drawn.
constexpr std::string_view kOpenNoTag = "<\u200B";

bool IsDirectionMark(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

}  // namespace

// Read a character at a time, so that a short name, drawn again with each change of the player's figures, is cleaned
// in the string's own room.
std::string CleanPlayerText(std::string_view text, PlayerTextLines lines) {
  std::string cleaned;
  for (size_t offset = 0; offset < text.size();) {
    char32_t c = Utf8::Next(text, offset);
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool keptBreak = c == '\n' && lines == PlayerTextLines::Many;
    if ((control && !keptBreak) || IsDirectionMark(c) || c == 0x2028 || c == 0x2029) c = ' ';
    cleaned += Utf8::Encode(c);
  }
  return cleaned;
}

void SetPlayerText(const Ref<engine::Text>& label, std::string_view text, PlayerTextLines lines) {
  if (!label) return;
  label->SetRichText(false);
  label->SetText(CleanPlayerText(text, lines));
}

std::string PlayerTextInRich(std::string_view text, PlayerTextLines lines) {
  const std::string cleaned = CleanPlayerText(text, lines);
  std::string escaped;
  escaped.reserve(cleaned.size());
  for (const char c : cleaned) {
    if (c == '<') {
      escaped += kOpenNoTag;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace game::UIUtils
