#include "social/chat/ReceivedText.h"

#include <algorithm>
#include <cctype>

#include "engine/text/RichText.h"
#include "engine/text/Unicode.h"

namespace game {
namespace {

// A tag that the text engine reads, without its brackets, as the engine compares it: lower case, no quotes.
bool IsColorTag(std::u32string_view tag) {
  std::string plain = engine::unicode::Encode(tag);
  std::erase_if(plain, [](char c) { return c == '"' || c == '\''; });
  std::ranges::transform(plain, plain.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return plain.starts_with("color=") || plain == "/color";
}

// One pass: drops every tag but the colour ones. True when something went.
bool DropStyleTags(std::u32string& text) {
  const std::vector<engine::CharacterStyle> styles = engine::ParseRichText(text);
  std::u32string kept;
  kept.reserve(text.size());
  bool dropped = false;
  for (size_t i = 0; i < text.size();) {
    if (!styles[i].markup) {
      kept += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && styles[end].markup && (end == i || text[end - 1] != '>')) ++end;
    const std::u32string_view tag = std::u32string_view(text).substr(i, end - i);
    if (tag.size() >= 2 && IsColorTag(tag.substr(1, tag.size() - 2))) {
      kept += tag;
    } else {
      dropped = true;
    }
    i = end;
  }
  text = std::move(kept);
  return dropped;
}

}  // namespace

std::string WithoutStyleTags(std::string_view text) {
  std::u32string characters = engine::unicode::Decode(text);
  // Every pass that changes something is shorter, so this ends.
  while (DropStyleTags(characters)) {
  }
  return engine::unicode::Encode(characters);
}

}  // namespace game
