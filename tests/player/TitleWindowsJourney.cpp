/*
 * Drives the title windows by taps over the city, with sandbox commands granting the titles. One
 * test follows a title through choosing, wearing, running out and a refused request, another the
 * queue of newly gained titles. The last calls the static text and plate helpers directly, without
 * opening a window.
 */
#include "config/player/Bonuses.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/titles/TitleModule.h"
#include "player/titles/TitleSystemManager.h"
#include "player/titles/TitleWindow.h"
#include "protocol/player/Privileges.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class TitleWindowsJourney : public test::SignedInOverCityTest {
 protected:
  // Needs the main city window on show, since the path starts at its portrait; the frames at the
  // end let the title window open and fill before it is looked up.
  Ref<TitleWindow> OpenFromProfile() {
    Tap("MainCityWindow/TopLeft/Image");
    Tap("PlayerDetailWindow/mainRoot/body/page/record/buttons/titles");
    Frame(3);
    return UIManager::Instance().FindWindow<TitleWindow>();
  }

  // The row drawn for that index of the list.
  static Ref<TitleSysListItem> Row(const Ref<TitleWindow>& window, int index) {
    // Rows without info are passed over even if their index matches, and an empty reference comes
    // back when no drawn row fits.
    for (const auto& row : window->data.listView->node->GetAllInChildren<TitleSysListItem>()) {
      if (row->itemIn == index && row->info) return row;
    }
    return {};
  }

  static TitleSystemManager& Titles() { return *GameDocument::Instance()->TitleSystemManager; }
  static constexpr std::string_view kDetail = "TitleWindow/mainRoot/body/page/detail/";
};

TEST_F(TitleWindowsJourney, TheListShowsHeldTitlesFirstAndTheChosenOnesBonusesAndButtons) {
  // Title 3 is held for 60 seconds and title 1 without an end. Both grants raise the new-title
  // window, which is finished below so that the taps reach the city and the profile.
  server->RunCommand("title 3 60");
  server->RunCommand("title 1");
  Frame(2);
  UIManager::Instance().FinishWindow<TitleGetNewWindow>();
  const Ref<TitleWindow> window = OpenFromProfile();
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->currentData);
  EXPECT_EQ(window->currentData->Id, 1);  // the first row, held and of the best quality
  EXPECT_TRUE(Shows("Be the mightiest lord of the realm."));
  EXPECT_EQ(TextOf(Concat(kDetail, "held")), "Troop attack +5%  Troop defence +3%");
  EXPECT_EQ(TextOf(Concat(kDetail, "time/fixed")), "Held for good");
  EXPECT_FALSE(IsShown(Concat(kDetail, "buttons/takeOff")));
  Picture("TitleWindow");

  // Wearing it: the panel that follows moves the buttons, and the profile's badge shows it.
  Tap(Concat(kDetail, "buttons/wear"));
  Frame(3);
  EXPECT_EQ(Titles().UseId, 1);
  EXPECT_TRUE(IsShown(Concat(kDetail, "buttons/takeOff")));
  EXPECT_FALSE(IsShown(Concat(kDetail, "buttons/wear")));
  EXPECT_TRUE(IsShown("PlayerDetailWindow/mainRoot/body/page/show/badge/title"));

  // A timed title counts down and, once run out, is shown as not held.
  Tap(Row(window, 1)->tData.btn_Item->node);
  Frame(2);
  ASSERT_EQ(window->currentData->Id, 3);
  EXPECT_TRUE(IsShown(Concat(kDetail, "time/left")));
  // One second past the 60 granted, so the title has certainly run out.
  Advance(61s);
  EXPECT_FALSE(Titles().titleDatas[1]->UnLocked);

  EXPECT_EQ(window->currentData->Id, 3);  // the refresh keeps the choice, now locked
  EXPECT_FALSE(IsShown(Concat(kDetail, "buttons/wear")));
  EXPECT_TRUE(IsShown(Concat(kDetail, "time/notHeld")));
  // Back to title 1, which is still worn, so its button takes it off and UseId returns to 0.
  Tap(Row(window, 0)->tData.btn_Item->node);
  Tap(Concat(kDetail, "buttons/takeOff"));
  Frame(3);
  EXPECT_EQ(Titles().UseId, 0);
  // Set only after the title was taken off, so that the request before went through and the next
  // wear is the one refused.
  server->Refuse<CS_UsePlayerTitle>();
  Tap(Concat(kDetail, "buttons/wear"));
  Frame(3);
  EXPECT_TRUE(Shows("That did not work. Please try again."));
}

TEST_F(TitleWindowsJourney, NewTitlesArePresentedOneAtATime) {
  server->RunCommand("title 2");
  server->RunCommand("title 4");
  Frame(2);
  const Ref<TitleGetNewWindow> window = UIManager::Instance().FindWindow<TitleGetNewWindow>();
  ASSERT_TRUE(window);
  // Two titles were granted: the first is on display and the second waits, so the queue counts 1.
  EXPECT_EQ(window->Queued(), 1);
  Advance(1s);
  EXPECT_TRUE(window->WaitsForTap());
  EXPECT_TRUE(IsShown("TitleGetNewWindow/stage/badge"));
  Picture("TitleGetNewWindow");
  Tap("TitleGetNewWindow/shade");
  // The tap sends the first badge flying, and until it has landed the window takes no tap. A
  // second tap that counted here would skip title 4.
  EXPECT_FALSE(window->WaitsForTap());
  Tap("TitleGetNewWindow/shade");  // ignored while the badge flies
  Advance(2s);
  EXPECT_EQ(window->Queued(), 0);
  EXPECT_TRUE(window->WaitsForTap());
  Tap("TitleGetNewWindow/shade");
  Advance(2s);
  EXPECT_FALSE(IsShown("TitleGetNewWindow"));
}

TEST_F(TitleWindowsJourney, BonusesAreDividedByTheirFormatAndPlatesFollowTheQuality) {
  struct Case {
    int value, format;
    std::string shown;
  };
  // The value is divided as an integer: 1500 by 100 gives 15, 1500 by 7 gives 214, and -1500 by 7
  // gives -214, cut towards zero. A format of 0 leaves the value undivided. The plus sign comes
  // from ValueFormat, so the negative case reads "+-214".
  for (const auto& [value, format, shown] :
       {Case{1500, 100, "15"}, Case{1500, 0, "1500"}, Case{1500, 7, "214"}, Case{-1500, 7, "-214"}}) {
    const AdditiveDefine row{.Value = value, .DescId = 64130, .ValueFormat = "+{0}", .Format = format};
    EXPECT_EQ(TitleWindow::GetAdditiveDes(row), Concat("Troop attack <color=#5AE12E>+", shown, "</color>"));
  }
  // The ids are separated by commas; their texts keep that order and are joined by two spaces.
  EXPECT_EQ(TitleWindow::GetAdditivesDes("64201,64202,64203"),
            "Troop attack <color=#5AE12E>+5%</color>  Troop defence <color=#5AE12E>+3%</color>  Troop "
            "health <color=#5AE12E>+10%</color>");
  EXPECT_EQ(TitleWindow::GetAdditivesDes(""), "");
  // Qualities 0 and 7 have no plate of their own and fall back to that of quality 1.
  for (const int quality : {0, 1, 7}) EXPECT_EQ(TitleModule::PlateOf(quality), "chenghao_01lv");
  EXPECT_EQ(TitleModule::PlateOf(5), "chenghao_05hong");
}

}  // namespace
}  // namespace game
