/*
 * Parses the text of a dialog into items, one per line that is not blank. A line is either plain
 * narration or a speaker key and words parted by a colon, and the side on which the key stands
 * decides the speaker's direction. The extension functions fetch and fill in the text, split it
 * and pair each line with its audio clip. A malformed line throws, which ends the parsing of the
 * whole dialog.
 */
#include "guide/dialog/DialogItem.h"

#include "common/debug/DebugUtils.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/guide/Guide.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/Error.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kDialogFormatError{11054};

// Turns a failed lookup into an empty result, so that the constructor can report the id in its own
// error.
Maybe<const HeroDefine> HeroOf(int id) {
  try {
    return ToHeroDefine(id);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

DialogItem::DialogItem(std::string_view content, std::string clip, std::string_view playerNick)
    : audioClip(std::move(clip)) {
  const List<std::string> parts = Split(content, ':');
  // No colon means narration, whose text is kept as it is, without the nickname being put in. A
  // full-width colon does not split, so a role symbol at the start points to that slip.
  if (parts.Count() == 1) {
    if (content.starts_with(RoleSymbol)) {
      throw FormatError(Concat("独白不能以#开头!可能是用了中文的冒号! ", parts[0]));
    }
    Type = DialogType::Raw;
    Word = std::string(content);
    return;
  }
  // The words themselves cannot contain a colon, as it would make a third part.
  if (parts.Count() > 2) throw FormatError(Concat("Content长度错误 != 1 or 2 ", DebugUtils::ToDebuggingStr(parts)));

  const bool keyFirst = parts[0].starts_with(RoleSymbol);
  Dir = keyFirst ? Direction::Left : Direction::Right;
  const std::string& key = keyFirst ? parts[0] : parts[1];
  Word = Replace(keyFirst ? parts[1] : parts[0], PlayerNickKeyword, playerNick);

  if (key.starts_with(PlayerKeyword)) {
    Type = DialogType::Player;
  } else if (key.starts_with(HeroKeyword)) {
    Type = DialogType::Hero;
    size_t start = HeroKeyword.size();
    // A `b` right after the keyword marks a shadow hero and is skipped before the number: `b12`
    // gives the shadow of hero 12, `12` the plain one.
    if (key.size() > start && key[start] == 'b') {
      isShadowHero = true;
      ++start;
    }
    const std::optional<int> id = TryParseInt(std::string_view(key).substr(start));
    if (!id) throw FormatError(Concat("解析出错! ", key));
    HeroConfig = HeroOf(*id);
    if (!HeroConfig) throw FormatError(Format("英雄Id找不到! {0}", *id));
  } else if (key.starts_with(GuideKeyword)) {
    Type = DialogType::Guide;
  } else {
    throw FormatError(Concat("关键字找不到! ", parts[0]));
  }
  Log::Info("DialogItem() End");
}

namespace DialogDefineExtension {

List<DialogItem> GetAllDialogItems(const DialogDefine& dialogDefine, std::string_view playerNick,
                                   const std::optional<List<std::string>>& dynamicArgs) {
  std::string text = ToLanguage(dialogDefine.ContentId);
  // Without arguments the text is not formatted at all, so braces in it stay as written.
  if (dynamicArgs) {
    try {
      List<FormatArg> args;
      for (const std::string& arg : *dynamicArgs) args.emplace_back(arg);
      text = FormatWith(text, args);
    } catch (const std::exception&) {
      Log::Error("DialogError {0}", text);
      Log::Error(Format(ToLanguage(kDialogFormatError), dialogDefine.Id, DebugUtils::ToDebuggingStr(*dynamicArgs)));
      throw;
    }
  }
  return GetDialogItems(text, &dialogDefine.AudioClip, playerNick);
}

List<DialogItem> GetDialogItems(std::string_view content, const List<std::string>* audioClip,
                                std::string_view playerNick) {
  List<DialogItem> items;
  int i = 0;
  for (const std::string& line : Split(content, '\n')) {
    if (IsWhiteSpace(line)) continue;
    // `i` counts the lines kept, not the lines read: in "A", blank, "B", the second clip belongs
    // to B. Lines beyond the clips get an empty name.
    std::string clip = audioClip && i < audioClip->Count() ? (*audioClip)[i] : std::string();
    items.emplace_back(line, std::move(clip), playerNick);
    ++i;
  }
  return items;
}

// Blank answers are dropped and the rest move up, so an index into the result may differ from the
// one in the row: "a", "", "b" puts "b" at 1.
List<std::string> GetAllAnswers(const DialogDefine& dialogDefine) {
  List<std::string> answers;
  for (const std::string& answer : dialogDefine.Answers) {
    if (!answer.empty()) answers.push_back(answer);
  }
  return answers;
}

}  // namespace DialogDefineExtension
}  // namespace game
