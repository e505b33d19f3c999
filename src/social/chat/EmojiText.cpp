/*
 * Turns posted link markup into coloured text and emoji keys into pictures, and makes the links
 * clickable. DisplayedText first expands the links and notes their character ranges, then swaps
 * known keys for a placeholder and notes where each stands. BuildMesh lets the base class draw the
 * text, then lays the emoji and the link underlines over it. Clicks are tested against the same
 * link boxes that carry the underlines.
 */
#include "social/chat/EmojiText.h"

#include <regex>

#include "assets/AC_UI.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicMesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "social/chat/ChatManager.h"
#include "worldmap/links/HrefHub.h"

namespace game {
namespace {

// Takes a key's place: one em wide, and drawn as nothing by the font.
constexpr std::string_view kEmojiPlaceholder = "\u3000";
constexpr std::string_view kLinkClose = "</color>";
constexpr Color kUnderlineGreen = Color::FromBytes(0, 255, 0);

const std::regex& HrefRegex() {
  // Across line breaks, the shortest attribute and text.
  static const std::regex pattern(R"(\{a href=([\s\S]*?)\}([\s\S]*?)\{/a\})");
  return pattern;
}

// Matches anything shaped like a key; DisplayedText looks it up in the table and leaves unknown
// ones as text.
const std::regex& EmojiRegex() {
  static const std::regex pattern(R"(\[[a-z0-9A-Z]+\])");
  return pattern;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. The
// placeholder has three bytes and counts as one.
size_t CodePoints(std::string_view text) {
  return static_cast<size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct SharedTable {
  OrderedMap<std::string, EmojiInfo> table;
  bool loaded = false;
};
// One table serves every emoji text. The separate flag lets an empty table count as loaded, so it
// is not read again at each use.
Resettable<SharedTable> sharedTable;

}  // namespace

COMPONENT(EmojiText, Text);

EmojiText::EmojiText() { SetRaycastTarget(true); }

const OrderedMap<std::string, EmojiInfo>& EmojiText::EmojiIndex() {
  if (!sharedTable->loaded) {
    const Ref<GameDocument> document = GameDocument::Instance();
    // The manager's table is copied if it is filled by the first use; before that, the catalog's
    // table is read directly.
    if (document && document->ChatManager && !document->ChatManager->EmojiInfoDic.empty()) {
      sharedTable->table = document->ChatManager->EmojiInfoDic;
    } else {
      sharedTable->table = ChatManager::ReadyTextAsset();
    }
    sharedTable->loaded = true;
  }
  return sharedTable->table;
}

std::string EmojiText::GetOutputText(std::string_view text) {
  std::string output;
  m_HrefInfos.clear();
  auto rest = text.begin();
  for (std::cregex_iterator match(text.data(), text.data() + text.size(), HrefRegex()), end; match != end; ++match) {
    const auto& found = *match;
    output.append(rest, text.begin() + found.position(0));
    output += kLinkColorTag;
    const std::string shown = found[2].str();
    // Counted after the colour tag is added, so the range covers the shown words only, yet markup
    // counts as characters in it. "Hi {a href=7}Bo{/a}" gives a start of 3 plus the tag's length,
    // an end 2 further on, and the content "7".
    const size_t start = CodePoints(output);
    m_HrefInfos.push_back({.startIndex = start, .endIndex = start + CodePoints(shown), .content = found[1].str()});
    output += shown;
    output += kLinkClose;
    rest = text.begin() + found.position(0) + found.length(0);
  }
  output.append(rest, text.end());
  return output;
}

std::string EmojiText::DisplayedText() {
  std::string output = GetOutputText(Value());
  emojiPlaces_.clear();
  // Without rich text the keys stay as written, though the links have already been expanded.
  if (!RichText()) return output;
  const auto& table = EmojiIndex();
  std::string replaced;
  size_t removed = 0;  // characters taken out so far
  auto rest = output.cbegin();
  for (std::sregex_iterator match(output.begin(), output.end(), EmojiRegex()), end; match != end; ++match) {
    const auto found = table.Find(match->str());
    // The copying position does not move here, so an unknown key is carried over with the next
    // piece of text.
    if (!found) continue;
    replaced.append(rest, output.cbegin() + match->position(0));
    const size_t character = CodePoints(replaced);
    const size_t length = CodePoints(match->str());
    EmojiInfo info = *found;
    info.len = static_cast<int>(length);
    emojiPlaces_.push_back({.character = character, .info = info});
    replaced += kEmojiPlaceholder;
    // Links after the key, or around it, now count one character for the whole key.
    const size_t keyStart = character + removed;
    for (HrefInfo& link : m_HrefInfos) {
      if (link.startIndex > keyStart) link.startIndex -= length - 1;
      if (link.endIndex > keyStart) link.endIndex -= std::min(link.endIndex - keyStart, length) - 1;
    }
    removed += length - 1;
    rest = output.cbegin() + match->position(0) + match->length(0);
  }
  replaced.append(rest, output.cend());
  return replaced;
}

List<size_t> EmojiText::EmojiCharacters() const {
  List<size_t> characters;
  for (const EmojiPlace& place : emojiPlaces_) characters.push_back(place.character);
  return characters;
}

const List<EmojiText::HrefInfo>& EmojiText::HrefInfos() {
  CurrentLayout();
  PlaceLinkBoxes();
  return m_HrefInfos;
}

Rect EmojiText::EmojiSquare(size_t character) {
  const Rect box = CharacterBox(character);
  // The square is centred in the character's box: in a box 30 wide and 40 high at size 24, the
  // side is 24, set in by 3 and 8.
  const float side = std::fmin(box.width, CurrentLayout().fontSize);
  return {box.x + (box.width - side) / 2, box.y + (box.height - side) / 2, side, side};
}

void EmojiText::PlaceLinkBoxes() {
  const size_t shown = CurrentLayout().ShownCount();
  const std::vector<GlyphQuad> drawn = CharacterQuads();
  for (HrefInfo& link : m_HrefInfos) {
    // Both drawing and clicking come through here, so the old boxes are dropped first and do not
    // pile up.
    link.boxes.clear();
    std::optional<Rect> open;
    for (size_t i = link.startIndex; i < link.endIndex && i < shown; ++i) {
      // Blanks and markup draw nothing; the emoji's placeholder stands for its square.
      const bool isEmoji =
          std::ranges::any_of(emojiPlaces_, [&](const EmojiPlace& place) { return place.character == i; });
      if (!drawn[i].page && !isEmoji) continue;
      const Rect box = CharacterBox(i);
      // A new line, or a line that ends further right than the next begins.
      if (open && (box.y != open->y || box.x < open->x)) {
        link.boxes.push_back(*open);
        open.reset();
      }
      open = open ? Rect::FromMinMax(glm::min(open->Min(), box.Min()), glm::max(open->Max(), box.Max())) : box;
    }
    // The last line's box is still open when the loop ends. A link that wraps once thus gets two
    // boxes.
    if (open) link.boxes.push_back(*open);
  }
}

void EmojiText::BuildMesh(GraphicMesh& mesh) {
  Text::BuildMesh(mesh);
  const float fontSize = CurrentLayout().fontSize;
  const Color tint = GetColor();
  const size_t shown = CurrentLayout().ShownCount();
  if (!emojiPlaces_.empty()) {
    const Ref<Texture> atlas = AC_UI::GetAsset<Texture>(AC_UI::Items::emoji_tex);
    // Without the atlas the placeholders stay blank, and the underlines are still drawn.
    if (atlas) {
      mesh.UseTexture(atlas);
      for (const EmojiPlace& place : emojiPlaces_) {
        if (place.character >= shown) continue;
        // A thin inset keeps the neighbouring cells out.
        const float inset = place.info.size / 32 / 2;
        // A cell of side 0.5 has an inset of 0.0078125 and is read over a side of 0.484375.
        const Rect uv{place.info.x + inset, place.info.y + inset, place.info.size - 2 * inset,
                      place.info.size - 2 * inset};
        // White keeps the picture's own colours; only the text's alpha is taken over, so that both
        // fade together.
        mesh.AddRect(EmojiSquare(place.character), uv, Color{1, 1, 1, tint.a});
      }
    }
  }
  PlaceLinkBoxes();
  if (m_HrefInfos.empty()) return;
  mesh.UseTexture(Texture::White());
  for (const HrefInfo& link : m_HrefInfos) {
    for (const Rect& box : link.boxes) {
      // From 6 units left of the box to 4 right of it, its lower edge 5 units under the box, a tenth of the size thick.
      const Rect line{box.x - 6, box.y - 5, box.width + 10, fontSize * 0.1f};
      mesh.AddRect(line, Rect{0.5f, 0.5f, 0, 0}, kUnderlineGreen.WithAlpha(tint.a));
    }
  }
}

void EmojiText::OnPointerClick(PointerEvent& event) {
  const std::optional<Vec2> local = CanvasSpace::ScreenToLocal(node, event.position);
  if (!local) return;
  for (const HrefInfo& link : HrefInfos()) {
    for (const Rect& box : link.boxes) {
      if (!box.Contains(*local)) continue;
      // A handler does not replace the hub: both get the content, the handler first. Returning
      // after the first box hit lets one click follow one link.
      if (onHrefClick) onHrefClick(link.content);
      HrefHub::GoOut(link.content);
      return;
    }
  }
}

}  // namespace game
