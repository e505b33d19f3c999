#pragma once

#include <functional>

#include "common/containers/OrderedMap.h"
#include "engine/input/PointerEvent.h"
#include "engine/text/Text.h"
#include "social/chat/EmojiInfo.h"

namespace game {

/// A text with emoji keys such as "[smile]", drawn as pictures of the emoji atlas, and links
/// "{a href=KIND|CONTENT}shown text{/a}", drawn green and underlined and handed on when tapped:
///
///     <Text component="EmojiText" bind="msgText" width="420"/>
///
/// A key takes the place of one square in the line, whatever its length, and the link boxes follow the characters as
/// they are drawn. With rich text off keys and links stay as written.
class EmojiText : public Text, public ClickHandler {
  REFLECTED;

 public:
  static constexpr std::string_view kLinkColorTag = "<color=#33ff33>";

  /// One link of the current text.
  struct HrefInfo {
    /// Characters of the displayed text: the first shown one, and one past the last.
    size_t startIndex = 0;
    size_t endIndex = 0;
    /// KIND "|" CONTENT.
    std::string content;
    /// One for each line it covers, in the node's space.
    List<Rect> boxes;
  };
  using VoidOnHrefClick = std::function<void(const std::string&)>;

  EmojiText();

  /// The emoji table that every element shares: the chat manager's, or read once.
  static const OrderedMap<std::string, EmojiInfo>& EmojiIndex();

  /// Called before the link is followed. No view sets it.
  VoidOnHrefClick onHrefClick;

  /// The text with each link's markup replaced by its coloured shown text.
  virtual std::string GetOutputText(std::string_view text);
  /// Laid out, with their boxes.
  const List<HrefInfo>& HrefInfos();
  /// The characters of the displayed text drawn as emoji.
  List<size_t> EmojiCharacters() const;

  void OnPointerClick(PointerEvent& event) override;

 protected:
  std::string DisplayedText() override;
  void BuildMesh(GraphicMesh& mesh) override;

 private:
  struct EmojiPlace {
    size_t character = 0;
    EmojiInfo info;
  };

  void PlaceLinkBoxes();
  Rect EmojiSquare(size_t character);

  List<HrefInfo> m_HrefInfos;
  List<EmojiPlace> emojiPlaces_;
};

}  // namespace game
