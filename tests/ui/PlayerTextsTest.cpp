/*
 * Checks how text written by a player is made harmless to show. CleanPlayerText swaps control and
 * direction characters for spaces and leaves tags alone, so the tags are dealt with later.
 * SetPlayerText switches rich text off for a whole label, while PlayerTextInRich breaks the tags
 * inside a message that has markup of its own.
 */
#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "support/EngineTest.h"
#include "ui/helpers/PlayerTexts.h"

namespace game {
namespace {

using UIUtils::PlayerTextLines;

class PlayerTexts : public test::EngineTest {};

TEST_F(PlayerTexts, ControlAndDirectionCharactersBecomeSpacesAndTagsStay) {
  const struct {
    std::string_view written;
    PlayerTextLines lines;
    std::string_view shown;
  } cases[] = {
      {"Ann", PlayerTextLines::One, "Ann"},
      {"<size=500>Ann</size>", PlayerTextLines::One, "<size=500>Ann</size>"},
      {"Hold\nthe pass", PlayerTextLines::One, "Hold the pass"},
      {"Hold\nthe pass", PlayerTextLines::Many, "Hold\nthe pass"},
      {"A\tB\rC\x7f"
       "D",
       PlayerTextLines::Many, "A B C D"},
      {"evil\u202Eexe.txt", PlayerTextLines::One, "evil exe.txt"},
      {"\u2028\u2069", PlayerTextLines::Many, "  "},
      {"김민지 王", PlayerTextLines::One, "김민지 王"},
  };
  // One space replaces one character, not one byte: the pair U+2028 and U+2069 takes six bytes in
  // UTF-8 and comes out as two spaces.
  for (const auto& [written, lines, shown] : cases)
    EXPECT_EQ(UIUtils::CleanPlayerText(written, lines), shown) << written;
}

TEST_F(PlayerTexts, ALabelShowsTheTagsAsLettersAndRichTextAroundItKeepsItsOwn) {
  const Ref<engine::Node> node = engine::Node::Create("label");
  const Ref<engine::Text> label = node->Add<engine::Text>();
  label->SetText("<b>bold</b>");
  UIUtils::SetPlayerText(label, "<size=500><b>Ann");
  EXPECT_EQ(label->PlainText(), "<size=500><b>Ann");
  EXPECT_FALSE(label->RichText());
  UIUtils::SetPlayerText(nullptr, "nothing happens");

  // Inside a message that is rich text itself, the player's part opens no tag and reads the same.
  const std::string message = "<color=gold>" + UIUtils::PlayerTextInRich("<size=500><b>Ann</b>") + "</color> arrives";
  const std::string shown = engine::StripRichText(message);
  EXPECT_EQ(shown, "<\u200Bsize=500><\u200Bb>Ann<\u200B/b> arrives");
  const std::vector<engine::CharacterStyle> styles = engine::ParseRichText(U"<color=gold><\u200Bsize=500>A");
  // The tag <color=gold> fills places 0 to 11, so 12 is the player's own "<", which must count as
  // a letter.
  EXPECT_FALSE(styles[12].markup);
  EXPECT_EQ(styles.back().size, 0);
}

}  // namespace
}  // namespace game
