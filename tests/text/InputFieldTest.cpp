/*
 * Drives an input field through real taps, keys, typed text and composition, and checks its text,
 * its events and what is in view. Each test calls Show first, which builds the field and starts
 * logging its events into one string, so that their order and number can be compared at once.
 */
#include "engine/text/InputField.h"

#include "engine/canvas/Canvas.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Template.h"
#include "support/ScreenTest.h"

namespace engine {
namespace {

using Keys = engine::Key;
constexpr KeyModifiers kControl{.control = true}, kShift{.shift = true};

class InputFieldTest : public test::ScreenTest {
 protected:
  // The log is not cleared here, so a second Show in the same test adds to it.
  void Show(const std::string& attributes) {
    field = InstantiateXml(R"(<Canvas><Image name="field" component="InputField" size="200 64" fontSize="20" )" +
                           attributes + "/></Canvas>")
                ->GetInChildren<InputField>();
    field->onValueChanged.Add(kNoOwner, [this](std::string text) { heard += "[" + text + "]"; });
    field->onEndEdit.Add(kNoOwner, [this](std::string text) { heard += "end:" + text; });
    Frame();
  }

  // The index one past the last character is valid too and gives the caret's place at the end of
  // the text.
  Vec2 Before(size_t character) {
    const Rect box = field->Label()->CharacterBox(character);
    return CanvasSpace::LocalToScreen(field->Label()->node, {box.x, box.Center().y});
  }

  bool IsInView(size_t character) { return CanvasSpace::ContainsScreenPoint(Find("field/view"), Before(character)); }

  Ref<InputField> field;
  std::string heard;
};

TEST_F(InputFieldTest, ReportsEachChangeAndOneEnd) {
  Show(R"(placeholder="Amount" contentType="Integer" characterLimit="3")");
  EXPECT_TRUE(IsShown("placeholder"));
  Tap("field");
  EXPECT_TRUE(Input::IsTextEntryActive());
  // The "x" is refused and reports nothing; of "2345" only "23" fits the limit of three, so one
  // change to "123" is heard. The "9" sent after Enter finds no field in edit.
  for (const char* typed : {"1", "x", "2345"}) Type(typed);
  EXPECT_FALSE(IsShown("placeholder"));
  Key(Keys::Backspace);
  Key(Keys::Enter);
  Send({.kind = InputEvent::Kind::Text, .text = "9"});
  EXPECT_EQ(heard, "[1][123][12]end:12");
  EXPECT_FALSE(Input::IsTextEntryActive());
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndGoesNoFurther) {
  Show(R"(text="old")");
  Type("field", "new");
  Send({.kind = InputEvent::Kind::KeyDown, .key = Keys::Escape});
  // The field consumes Escape, so that the same key does not also close something behind it.
  EXPECT_FALSE(Input::WasPressed(Keys::Escape));
  EXPECT_EQ(field->Text(), "old");
  EXPECT_FALSE(field->IsEditing());
}

TEST_F(InputFieldTest, SelectsByDraggingAndUsesTheClipboard) {
  Show(R"(text="one two three")");
  // Selects characters 4 to 7, "two " with its space; cutting leaves "one three", and pasting at
  // the start gives "two one three".
  DragTo(Before(4), Before(8));
  Key(Keys::X, kControl);
  Key(Keys::Home);
  Key(Keys::V, kControl);
  EXPECT_EQ(field->Text(), "two one three");
  // The caret stands after the pasted "two ", so this selects the rest. The typed tag must then
  // show as plain letters, not act as markup.
  Key(Keys::End, kShift);
  Type("<b>");
  EXPECT_EQ(field->Label()->PlainText(), "two <b>");
}

TEST_F(InputFieldTest, APasswordIsNeitherShownNorCopied) {
  Show(R"(contentType="Password")");
  Input::SetClipboard("before");
  Type("field", "sécret");
  Key(Keys::A, kControl);
  Key(Keys::C, kControl);
  EXPECT_EQ(Input::Clipboard(), "before");
  // One star for each character, not each byte: "é" takes two bytes in UTF-8, yet six stars stand
  // for six letters.
  EXPECT_EQ(field->Label()->Value(), "******");
  field->SetContentType(ContentType::Standard);
  EXPECT_EQ(field->Label()->Value(), "sécret");
}

TEST_F(InputFieldTest, ComposedTextCountsOnceCommittedOrLeft) {
  Show("");
  Tap("field");
  Compose("하");
  // During composition Enter neither ends the edit nor reports a change. The typed "한" then
  // replaces the composed text, and tapping elsewhere commits "글" before the end is reported.
  Key(Keys::Enter);
  EXPECT_EQ(field->Label()->Value(), "하");
  EXPECT_EQ(heard, "");
  Type("한");
  Compose("글");
  Tap(Vec2(5, 5));
  EXPECT_EQ(heard, "[한][한글]end:한글");
}

TEST_F(InputFieldTest, ScrollsToKeepTheCaretInView) {
  Show("");
  Type("field", std::string(40, 'm'));
  EXPECT_TRUE(IsInView(40) && !IsInView(0));
  // Ending the edit scrolls back to the start of the text.
  Key(Keys::Enter);
  EXPECT_TRUE(IsInView(0));
}

TEST_F(InputFieldTest, ALineOfAnyLengthShowsItsEndAndItsCaret) {
  const auto redPixels = [] {
    return static_cast<int>(std::ranges::count(Rendering::Capture().pixels, Color32{255, 0, 0, 255}));
  };
  for (const std::string align : {"Left", "Center", "Right"}) {
    for (const size_t length : {40, 240, 1000}) {
      SCOPED_TRACE(align + " " + std::to_string(length));
      Show(R"(textColor="#ff0000" align=")" + align + "\"");
      Type("field", std::string(length, 'm'));
      Frame();
      EXPECT_TRUE(IsInView(length) && !IsInView(0));
      EXPECT_GT(redPixels(), 40);  // the last letters and the caret, drawn
      Key(Keys::Home);
      EXPECT_TRUE(IsInView(0));
      EXPECT_GT(redPixels(), 40);
      // The old field must be gone before the next Show, since the test finds the field by its
      // name.
      field->node->Destroy();
      Frame();
    }
  }
}

TEST_F(InputFieldTest, MovesBetweenLines) {
  Show(R"(multiLine="true")");
  Type("field", "11\n22\n33");
  // Enter breaks the line here instead of ending the edit. The text is then ten characters long,
  // so index 10 is its end.
  Key(Keys::Enter);
  Type("4");
  EXPECT_TRUE(IsInView(10) && !IsInView(0));
  // The caret is in column 1 of the fourth line; three steps up keep that column, and the dash
  // lands between the two ones.
  for (int i = 0; i < 3; ++i) Key(Keys::Up);
  Type("-");
  EXPECT_EQ(field->Text(), "1-1\n22\n33\n4");
  EXPECT_TRUE(IsInView(0));
}

TEST_F(InputFieldTest, HandlersMayRewriteHideOrDestroyIt) {
  Show("");
  // Each branch changes the field from inside its own report. The text is the handler's own copy,
  // and the destroying branch comes last because nothing may touch the field after it.
  field->onValueChanged.Add(kNoOwner, [this](std::string text) {
    if (text == "999") field->SetText("511");
    if (text == "511h") field->SetActive(false);
    if (text == "d") field->node->DestroyNow();
  });
  Type("field", "999");
  Type("h");
  EXPECT_FALSE(Input::IsTextEntryActive());
  field->SetActive(true);
  Frame();
  Type("field", "d");
  EXPECT_FALSE(field);
  EXPECT_FALSE(Input::IsTextEntryActive());
}

}  // namespace
}  // namespace engine
