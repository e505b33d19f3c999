#pragma once

#include <optional>

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace game {

/// One spoken line of a story dialog, parsed from its markup: "#KEY:speech" speaks from the left, "speech:#KEY" from
/// the right, and a line without a colon is narration. KEY is "#p" (the player), "#g" (the guide) or "#h" with a hero
/// id,
/// "#hb" and an id for a hero still hidden in shadow. Markup that breaks these rules throws.
class DialogItem {
 public:
  enum class DialogType { Raw = 0, Player = 1, Hero = 2, Guide = 3 };
  enum class Direction { Left = 0, Right = 1 };

  static constexpr std::string_view RoleSymbol = "#";
  static constexpr std::string_view HeroKeyword = "#h";
  static constexpr std::string_view PlayerKeyword = "#p";
  static constexpr std::string_view GuideKeyword = "#g";
  static constexpr std::string_view PlayerNickKeyword = "[nick]";

  DialogItem(std::string_view content, std::string audioClip, std::string_view playerNick);

  DialogType Type = DialogType::Raw;
  Direction Dir = Direction::Left;
  std::string Word;
  std::string audioClip;
  Maybe<const HeroDefine> HeroConfig;
  bool isShadowHero = false;
};

/// Reads a Dialog row's text into its lines and answers.
namespace DialogDefineExtension {

/// `dynamicArgs`, when given (even empty), fill the text's "{0}" placeholders first.
List<DialogItem> GetAllDialogItems(const DialogDefine& dialogDefine, std::string_view playerNick,
                                   const std::optional<List<std::string>>& dynamicArgs);
/// Blank lines are dropped before the voices are paired with the lines, so they shift nothing.
List<DialogItem> GetDialogItems(std::string_view content, const List<std::string>* audioClip,
                                std::string_view playerNick);
List<std::string> GetAllAnswers(const DialogDefine& dialogDefine);

}  // namespace DialogDefineExtension
}  // namespace game
