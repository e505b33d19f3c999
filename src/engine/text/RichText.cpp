/*
 * Gives each character of a tagged text its style. ParseRichText walks the text once and hands
 * each candidate tag to OpenTags, which keeps track of the open bold, italic, colour and size tags
 * and tells whether the candidate was markup. The result has one entry for each decoded character,
 * tags included and flagged, and StripRichText relies on that to drop them by index.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/text/Unicode.h"

namespace engine {
namespace {

constexpr size_t kLongestTag = 32;
constexpr int kLargestSize = 500;

constexpr std::pair<std::string_view, uint32_t> kNamedColors[] = {
    {"aqua", 0x00FFFF},     {"black", 0x000000},     {"blue", 0x0000FF},   {"brown", 0xA52A2A},   {"cyan", 0x00FFFF},
    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"gray", 0x808080},   {"green", 0x008000},   {"grey", 0x808080},
    {"lime", 0x00FF00},     {"lightblue", 0xADD8E6}, {"maroon", 0x800000}, {"magenta", 0xFF00FF}, {"navy", 0x000080},
    {"olive", 0x808000},    {"orange", 0xFFA500},    {"purple", 0x800080}, {"red", 0xFF0000},     {"silver", 0xC0C0C0},
    {"teal", 0x008080},     {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
};

// The whole text must be a number: 12 is read, while 12px and an empty text give none.
template <class T>
std::optional<T> Number(std::string_view text, int base) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc{} && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// Each kind of tag nests on its own, so "<b><i></b></i>" does what its writer meant.
class OpenTags {
 public:
  // False when `tag` (without its brackets) is not markup.
  bool Apply(std::string tag) {
    for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::erase_if(tag, [](char c) { return c == '"' || c == '\''; });
    if (tag == "b") return ++bold_;
    if (tag == "i") return ++italic_;
    // An end tag with nothing to close returns false and is therefore shown as text.
    if (tag == "/b") return bold_ > 0 && bold_--;
    if (tag == "/i") return italic_ > 0 && italic_--;
    if (tag == "/color") return Close(colors_);
    if (tag == "/size") return Close(sizes_);

    const std::string_view value = std::string_view(tag).substr(tag.find('=') + 1);
    const CharacterStyle outer = Style();
    if (tag.starts_with("color=")) {
      const auto color = ParseTagColor(value);
      // An unreadable value still opens a level, with the colour already in force, so that its end
      // tag closes this level and not an outer one.
      colors_.push_back(color ? color : outer.color);
    } else if (tag.starts_with("size=")) {
      const auto size = Number<int>(value, 10);
      sizes_.push_back(size ? static_cast<uint16_t>(std::clamp(*size, 1, kLargestSize)) : outer.size);
    } else {
      return false;
    }
    return true;
  }

  CharacterStyle Style() const {
    return {.color = colors_.empty() ? std::nullopt : colors_.back(),
            .size = sizes_.empty() ? uint16_t{0} : sizes_.back(),
            .bold = bold_ > 0,
            .italic = italic_ > 0};
  }

 private:
  static bool Close(auto& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  std::vector<std::optional<uint32_t>> colors_;
  std::vector<uint16_t> sizes_;
  int bold_ = 0;
  int italic_ = 0;
};

}  // namespace

std::optional<uint32_t> ParseTagColor(std::string_view text) {
  for (const auto& [name, rgb] : kNamedColors) {
    // Full alpha is added at the low end: red becomes 0xFF0000FF. Names match in lower case only,
    // which Apply sees to for tags.
    if (name == text) return rgb << 8 | 0xFF;
  }
  if (text.starts_with('#')) text.remove_prefix(1);
  std::string digits;
  // Up to four digits are doubled: f80 becomes ff8800 and, with full alpha added, ff8800ff.
  // Lengths other than 3, 4, 6 and 8 give none.
  for (const char digit : text) digits.append(text.size() <= 4 ? 2 : 1, digit);
  if (digits.size() == 6) digits += "ff";
  return digits.size() == 8 ? Number<uint32_t>(digits, 16) : std::nullopt;
}

std::vector<CharacterStyle> ParseRichText(std::u32string_view text) {
  std::vector<CharacterStyle> styles;
  styles.reserve(text.size());
  OpenTags tags;
  while (!text.empty()) {
    // The search covers 32 characters, brackets included, so a stray bracket costs little and a
    // longer tag stays text.
    const size_t end = text.front() == '<' ? text.substr(0, kLongestTag).find('>') : text.npos;
    const bool isTag = end != text.npos && tags.Apply(unicode::Encode(text.substr(1, end - 1)));
    // Anything that is no tag advances by one character, so a tag can still start right after a
    // stray bracket.
    const size_t length = isTag ? end + 1 : 1;
    styles.insert(styles.end(), length, isTag ? CharacterStyle{.color = {}, .markup = true} : tags.Style());
    text.remove_prefix(length);
  }
  return styles;
}

std::string StripRichText(std::string_view text) {
  const std::u32string source = unicode::Decode(text);
  const std::vector<CharacterStyle> styles = ParseRichText(source);
  std::u32string shown;
  for (size_t i = 0; i < source.size(); ++i) {
    if (!styles[i].markup) shown += source[i];
  }
  return unicode::Encode(shown);
}

}  // namespace engine
