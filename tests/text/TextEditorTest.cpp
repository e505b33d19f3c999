/*
 * Checks the editing rules on the bare editor, with no field or screen: what typing admits, how
 * the limit applies, and what one erase removes.
 */
#include "engine/text/TextEditor.h"

#include <gtest/gtest.h>

#include "engine/text/Unicode.h"

namespace engine {
namespace {

std::string TextIn(const TextEditor& editor) { return unicode::Encode(editor.Characters()); }

TEST(TextEditor, AdmitsOnlyWhatItsRulesAllow) {
  const struct {
    TextEditor::Rules rules;
    const char *typed, *kept;
  } cases[] = {
      {{ContentType::Integer}, "-1a2.-3", "-123"},
      {{ContentType::Decimal}, "1.2.3", "1.23"},
      {{ContentType::Alphanumeric}, "a 1_é", "a1"},
      {{ContentType::Email}, "a b@c@d.e", "ab@cd.e"},
      {{}, "a\r\nb\x01", "ab"},
      {{.multiLine = true}, "a\r\nb", "a\nb"},
      {{.characterLimit = 3}, "가나다라", "가나다"},
      {{.characterLimit = 2}, "a👍🏽", "a"},
  };
  // The emoji in the last case is two code points; after "a" a limit of two has room for one, so
  // the whole cluster is left out rather than split.
  for (const auto& c : cases) {
    TextEditor editor;
    editor.rules = c.rules;
    editor.Insert(c.typed);
    EXPECT_EQ(TextIn(editor), c.kept);
  }
}

TEST(TextEditor, TheLimitCutsWhatIsTypedAndNotWhatIsThere) {
  TextEditor editor;
  editor.rules.characterLimit = 4;
  editor.Assign("abc");
  editor.MoveTo(1);
  editor.Insert("XYZ");
  EXPECT_EQ(TextIn(editor), "aXbc");
  // Selecting "bc" frees two places, so "12" of "123" goes in.
  editor.MoveTo(4, true);
  editor.Insert("123");
  EXPECT_EQ(TextIn(editor), "aX12");
}

TEST(TextEditor, ErasesWholeClustersAndWords) {
  TextEditor editor;
  editor.Assign("one two 👨‍👩‍👧🇰🇷🇯🇵");
  editor.Erase(-1);
  EXPECT_EQ(TextIn(editor), "one two 👨‍👩‍👧🇰🇷");
  // Steps over the remaining flag, so the erases take the family, then "two ", then the flag
  // ahead; the last finds nothing to erase.
  editor.Move(-1, TextEditor::Step::Character, false);
  editor.Erase(-1);
  editor.Erase(-1, TextEditor::Step::Word);
  editor.Erase(+1);
  editor.Erase(+1);
  EXPECT_EQ(TextIn(editor), "one ");
}

}  // namespace
}  // namespace engine
