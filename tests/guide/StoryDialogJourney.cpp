/*
 * Plays story dialogs in a signed-in test client and checks what the player sees and what the
 * caller gets back. Dialogs start through UIUtils::ShowDialog, a server command or the debug
 * console; frames type the words out and taps move the dialog on. The first two tests open no
 * window and check just the parsing of marked-up text into DialogItem objects. The window tests
 * share one order: show, wait for the typing, tap, then run a few frames before reading the window
 * or the task. The task yields the chosen answer's index, or -1 where a dialog ends without one.
 */
#include <algorithm>
#include <cmath>

#include "assets/AC_UI.h"
#include "config/guide/Guide.h"
#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleSetup.h"
#include "engine/core/Error.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "guide/dialog/DialogItem.h"
#include "guide/dialog/DialogWindow.h"
#include "protocol/guide/Progress.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"

namespace game {
namespace {

using Kind = DialogItem::DialogType;
using Dir = DialogItem::Direction;

// The taps below depend on these rows: the introduction is a narration line followed by a guide
// line, while the other three have a single line each, the last one ending in two answers.
constexpr int kIntroduction = 3121, kHeroLine = 3122, kShadowLine = 3124, kWithAnswers = 10025;
constexpr std::string_view kWindow = "DialogWindow";

class StoryDialogJourney : public test::SignedInOverCityTest {
 protected:
  // During typing this holds just the part shown so far, so comparing a whole sentence needs
  // TypeOut or a completing tap first.
  std::string Words() const { return TextOf("DialogWindow/band/words"); }
  /// Runs frames until the line has been typed and the window waits for a tap.
  void TypeOut() {
    RunUntil([&] { return IsShown("DialogWindow/band/next"); });
  }
  /// Taps until the line is typed and waits for the click, then taps once more to go on.
  void FinishLine() {
    Tap("DialogWindow/tap");
    Frame(2);
    Tap("DialogWindow/tap");
    Frame(2);
  }
};

TEST_F(StoryDialogJourney, MarkupGivesSpeakerSideAndWords) {
  struct Case {
    std::string_view line;
    Kind type;
    Dir dir;
    std::string_view word;
    bool shadow = false;
  };
  // A mark in front puts the speaker on the left, a mark at the end on the right. A line without a
  // mark stays Raw and keeps [nick] unfilled. The b in #hb10054 sets isShadowHero, and the
  // full-width colon inside the words does not split the line.
  for (const Case& c : {
           Case{"#g:Welcome, [nick].", Kind::Guide, Dir::Left, "Welcome, my lord."},
           Case{"Welcome, [nick].", Kind::Raw, Dir::Left, "Welcome, [nick]."},
           Case{"Onward!:#p", Kind::Player, Dir::Right, "Onward!"},
           Case{"#h10027:Hold the road.", Kind::Hero, Dir::Left, "Hold the road."},
           Case{"Who：goes there?:#hb10054", Kind::Hero, Dir::Right, "Who：goes there?", true},
       }) {
    const DialogItem item(c.line, "", "my lord");
    EXPECT_EQ(item.Type, c.type) << c.line;
    EXPECT_EQ(item.Dir, c.dir) << c.line;
    EXPECT_EQ(item.Word, c.word) << c.line;
    EXPECT_EQ(item.isShadowHero, c.shadow) << c.line;
  }
  // In order: too many colons, a mark without a colon, an unknown mark, a hero id that is no
  // number, an empty id, and a numeric id that is refused all the same.
  for (const std::string_view bad : {"a:b:c", "#g says hello", "#x:Who?", "#habc:Who?", "#h:Who?", "#h999:Who?"}) {
    EXPECT_THROW(DialogItem(bad, "", "my lord"), FormatError) << bad;
  }
}

TEST_F(StoryDialogJourney, BlankLinesShiftNoVoiceAndArgumentsFillTheText) {
  const List<std::string> clips{"v1", "v2"};
  // Five lines go in and the two blank ones are dropped before clips are paired by position: One
  // takes v1, Two takes v2, and Three, past the end of the clips, gets an empty string.
  const List<DialogItem> items = DialogDefineExtension::GetDialogItems("#g:One\n \n\nTwo:#p\nThree", &clips, "my lord");
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items[1].audioClip, "v2");
  EXPECT_EQ(items[2].audioClip, "");

  DialogDefine row;
  row.Id = 1;
  row.ContentId = 11054;  // "Dialog {0} cannot be filled with the arguments {1}."
  EXPECT_EQ(DialogDefineExtension::GetAllDialogItems(row, "", List<std::string>{"7", "x"})[0].Word,
            "Dialog 7 cannot be filled with the arguments x.");
  // An empty argument list leaves both placeholders unfilled, so the call reports errors as well
  // as throwing; the expected texts are named before it runs.
  ExpectError("DialogError");
  ExpectError("cannot be filled");
  EXPECT_THROW(DialogDefineExtension::GetAllDialogItems(row, "", List<std::string>{}), FormatError);
}

TEST_F(StoryDialogJourney, ALineTypesOutATapCompletesItAndTheNextGoesOn) {
  const Task<int> dialog = UIUtils::ShowDialog(kIntroduction, 0);
  Frame(3);
  ASSERT_TRUE(IsShown(kWindow));
  const std::string partly = Words();
  EXPECT_FALSE(partly.empty());
  // The bound is the 45 characters of the sentence's first part, so a line that appears at once
  // fails here.
  EXPECT_LT(partly.size(), std::string("The clans of the north have crossed the river").size());
  EXPECT_FALSE(IsShown("DialogWindow/left/plate"));  // narration has no name

  Tap("DialogWindow/tap");
  Frame();
  EXPECT_EQ(Words(), "The clans of the north have crossed the river, and the border towns are burning.");
  // The first tap only completed the typing; this one moves on to the guide's line.
  Tap("DialogWindow/tap");
  TypeOut();
  EXPECT_TRUE(IsShown("DialogWindow/left/figure/guide"));
  EXPECT_EQ(TextOf("DialogWindow/left/plate/name"), "Elder Osric");
  EXPECT_TRUE(Shows(". The allied armies are marching out of the three forts."));
  Picture("DialogWindow");
  Tap("DialogWindow/tap");
  Frame(2);
  ASSERT_TRUE(dialog.IsDone());
  EXPECT_EQ(dialog.Result(), -1);
  EXPECT_FALSE(IsShown(kWindow));
}

// The share of the places where the first picture is drawn at which the second shows another colour, on a grid laid
// over both sprites.
double Unlike(const Sprite& a, const Sprite& b) {
  constexpr int kSteps = 60;
  int drawn = 0, unlike = 0;
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      const auto at = [&](const Sprite& s) {
        // Sampling at cell centres keeps the point inside the sprite: for a width of 120 the
        // offsets run from 1 to 119. Each sprite is scaled by its own rect, so two sizes can be
        // compared.
        return s.texture->GetPixel(static_cast<int>(s.rect.x + (i + 0.5f) * s.rect.width / kSteps),
                                   static_cast<int>(s.rect.y + (j + 0.5f) * s.rect.height / kSteps));
      };
      const Color first = at(a), second = at(b);
      // Only the first sprite's transparency counts, so swapping the arguments can change the
      // result.
      if (first.a < 0.5f) continue;
      ++drawn;
      const float gap =
          std::max({std::abs(first.r - second.r), std::abs(first.g - second.g), std::abs(first.b - second.b)});
      if (gap > 0.12f) ++unlike;
    }
  }
  // With 900 unlike places among 3000 drawn this gives 0.3. A first sprite with nothing drawn
  // gives 0, which reads as identical and fails the test below.
  return drawn ? static_cast<double>(unlike) / drawn : 0;
}

// The elder who speaks for the guide has a face of his own: no look that a new lord may choose wears it, so a lord
// never hears the elder speak with the lord's own face.
TEST_F(StoryDialogJourney, TheEldersFaceIsNoLordsOwn) {
  const Task<int> dialog = UIUtils::ShowDialog(kIntroduction, 0);
  Frame(3);
  Tap("DialogWindow/tap");
  Frame();
  Tap("DialogWindow/tap");
  TypeOut();
  ASSERT_EQ(TextOf("DialogWindow/left/plate/name"), "Elder Osric");
  const Ref<Sprite> elder = AC_UI::GetAssetFromUI<Sprite>("GuideFigure");
  ASSERT_TRUE(elder);
  // A further look is compared only once its name is added to this list.
  for (const std::string_view look : {"RoleFigure01", "RoleFigure02", "RoleFigure03", "RoleFigure04"}) {
    const Ref<Sprite> lord = AC_UI::GetAssetFromUI<Sprite>(look);
    ASSERT_TRUE(lord) << look;
    EXPECT_GT(Unlike(*elder, *lord), 0.2) << look;
  }
  Picture("DialogWindowElder");
  Tap("DialogWindow/tap");
  Frame(2);
  EXPECT_TRUE(dialog.IsDone());
}

TEST_F(StoryDialogJourney, HeroesStandInTheirModelOrInShadowAndLinesCloseByThemselves) {
  // A second argument above zero lets the dialog end without a tap, here once two seconds have
  // passed after the typing; the shadow line below passes 0 and is tapped away.
  const Task<int> hero = UIUtils::ShowDialog(kHeroLine, 2);
  TypeOut();
  EXPECT_EQ(TextOf("DialogWindow/left/plate/name"), "Aldric the Bold");
  EXPECT_TRUE(IsShown("DialogWindow/left/figure/hero"));
  Picture("DialogWindowHero");
  Advance(2s);
  Frame(3);
  EXPECT_TRUE(hero.IsDone());

  const Task<int> shadow = UIUtils::ShowDialog(kShadowLine, 0);
  TypeOut();
  EXPECT_EQ(TextOf("DialogWindow/left/plate/name"), "A hooded stranger");
  Tap("DialogWindow/tap");
  Frame(2);
  EXPECT_TRUE(shadow.IsDone());
}

TEST_F(StoryDialogJourney, AnswersComeAfterTheLastLineAndGiveTheirIndex) {
  const Task<int> dialog = UIUtils::ShowDialog(kWithAnswers, 0);
  TypeOut();
  EXPECT_FALSE(IsShown("DialogWindow/answers/answer(Clone)"));
  Tap("DialogWindow/tap");
  Frame(2);
  // The container holds nothing but the two answers, so Child(1) is the second one and its
  // zero-based index is the result.
  ASSERT_EQ(Find("DialogWindow/answers")->ChildCount(), 2);
  EXPECT_TRUE(Shows("I will find my own way."));
  Picture("DialogWindowAnswers");
  Tap(Find("DialogWindow/answers")->Child(1));
  Frame(2);
  ASSERT_TRUE(dialog.IsDone());
  EXPECT_EQ(dialog.Result(), 1);
}

TEST_F(StoryDialogJourney, ANewerDialogTakesOverACancelEndsAllAndAGoneWindowEndsItsCaller) {
  const Task<int> first = UIUtils::ShowDialog(kIntroduction, 0);
  Frame(2);
  const Task<int> second = UIUtils::ShowDialog(kHeroLine, 0);
  Frame(3);
  // The replaced request ends with -1 while the window stays open for the newer one.
  ASSERT_TRUE(first.IsDone());
  EXPECT_EQ(first.Result(), -1);
  EXPECT_TRUE(IsShown(kWindow));
  TypeOut();
  EXPECT_EQ(Words(), "My riders will hold the eastern road. Nobody passes while I stand.");

  UIUtils::CancelDialog();
  Frame(3);
  EXPECT_TRUE(second.IsDone());
  EXPECT_FALSE(IsShown(kWindow));

  // A window destroyed under a request ends its caller as cancelled.
  const Task<int> third = UIUtils::ShowDialog(kIntroduction, 0);
  Frame(2);
  Find(kWindow)->DestroyNow();
  Frame(2);
  ASSERT_TRUE(third.IsDone());
  EXPECT_EQ(third.Result(), -1);

  // A dialog without a row fails before any window opens, and the next one still plays.
  const Task<int> missing = UIUtils::ShowDialog(404, 0);
  // The failure is kept in the task and surfaces when Result is read, not at the ShowDialog call.
  EXPECT_THROW(missing.Result(), KeyError);
  EXPECT_FALSE(IsShown(kWindow));
  const Task<int> after = UIUtils::ShowDialog(kHeroLine, 1);
  RunUntil([&] { return after.IsDone(); });
  EXPECT_TRUE(after.IsDone());
}

TEST_F(StoryDialogJourney, TheServersDialogIsPlayedAndAnswered) {
  server->RunCommand("dialog 10025");
  Frame(3);
  ASSERT_TRUE(IsShown(kWindow));
  TypeOut();
  Tap("DialogWindow/tap");
  Frame(2);
  Tap(Find("DialogWindow/answers")->Child(0));
  Frame(3);
  // Exactly one reply may go out; its Type carries the dialog's id, and AnswerIndex the child
  // tapped.
  ASSERT_EQ(server->Received<CS_Dialog>().Count(), 1);
  EXPECT_EQ(server->Received<CS_Dialog>()[0]->AnswerIndex, 0);
  EXPECT_EQ(server->Received<CS_Dialog>()[0]->Type, kWithAnswers);
  EXPECT_FALSE(IsShown(kWindow));
}

TEST_F(StoryDialogJourney, TheConsolePlaysDialogsOneAfterAnotherAndRefusesWhatIsNoNumber) {
  const auto commands = DebugConsoleSetup::Commands();
  const auto dialog = std::ranges::find(commands, std::string("dialog"), &QxCommon::ConsoleCommand::name);
  ASSERT_NE(dialog, commands.end());
  // The first id is playable, yet one bad entry refuses the whole list and no window opens.
  EXPECT_ANY_THROW(dialog->invoke({"3122 x"}));
  EXPECT_FALSE(IsShown(kWindow));

  dialog->invoke({"3122 3125"});
  TypeOut();
  EXPECT_EQ(Words(), "My riders will hold the eastern road. Nobody passes while I stand.");
  Tap("DialogWindow/tap");
  // These frames let the second dialog replace the first; otherwise TypeOut could return on the
  // marker of the line just finished.
  Frame(2);
  TypeOut();
  EXPECT_EQ(Words(), "The southern gate is ours. Send word to the lord.");
  Tap("DialogWindow/tap");
  Frame(3);
  EXPECT_FALSE(IsShown(kWindow));
}

}  // namespace
}  // namespace game
