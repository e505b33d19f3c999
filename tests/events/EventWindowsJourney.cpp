// The city's buttons that open the events windows and the zero-price packs, as a player taps them.

#include "engine/text/Text.h"
#include "events/activities/CommonActivityPage.h"
#include "events/signin/SignInWindow.h"
#include "network/ServerConnector.h"
#include "protocol/events/Activities.h"
#include "shop/packs/ZeroPackWindow.h"
#include "shop/recharge/TotalRechargeView.h"
#include "support/journey/LineDrop.h"
#include "tests/city/CityJourney.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tabs/TabPageWindowButton.h"

namespace game {
namespace {

constexpr int kSignIn = 91, kDrills = 40, kLadder = 94;

class EventWindowsJourney : public CityJourney {
 protected:
  EventWindowsJourney() {
    TabPageHub::Init();
    LogIn();
    EnterCity();
  }
  template <class Host>
  Ref<Host> Opened(int pageCode) {
    const auto host = [] { return UIManager::Instance().FindWindow<Host>(); };
    if (!RunUntil([&] { return host() && !host()->IsLoading() && host()->CurrentPageCode() == pageCode; })) return {};
    return host();
  }
};

TEST_F(EventWindowsJourney, TheDailyAndOpeningButtonsOpenTheirWindowsAtTheFirstOpenPage) {
  Tap("MainCityWindow/LeftObg/daily/button/icon");
  const auto daily = Opened<DailyActivityWindow>(kSignIn);
  ASSERT_TRUE(daily);
  EXPECT_TRUE(daily->GetPage<SignInWindow>()->node->ActiveInHierarchy());
  Tap("TabPageRoot/close");
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<DailyActivityWindow>());

  Tap("MainCityWindow/LeftObg/festivals/button/icon");
  ASSERT_TRUE(Opened<OpeningActivityWindow>(kDrills));
  Tap("TabPageWindowButton_94");
  const auto opening = Opened<OpeningActivityWindow>(kLadder);
  ASSERT_TRUE(opening);
  EXPECT_TRUE(opening->GetPage<TotalRechargeView>()->node->ActiveInHierarchy());
  Picture("OpeningActivityWindow");
}

// Opened as the line fails, the window has no page to show; read again once the line is back, it shows the page that
// its opening meant to show, as a fresh opening does.
TEST_F(EventWindowsJourney, AWindowWhosePageCameTooLateShowsItOnceReadAgain) {
  ExpectError("返回数据为空");
  TapAndOutlastTheWait(*server, "MainCityWindow/LeftObg/festivals/button/icon");
  const auto window = UIManager::Instance().FindWindow<OpeningActivityWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->CurrentPageCode(), 0);
  EXPECT_FALSE(Shows("Ends in"));
  Advance(2s);  // the late page comes, and the window is read again
  ASSERT_TRUE(Opened<OpeningActivityWindow>(kDrills));
  EXPECT_TRUE(Shows("Ends in"));
  EXPECT_TRUE(Shows("The Tourney's Trials"));
  Picture("OpeningActivityWindowAnsweredLate");
}

// Open across midnight, then closed and opened again while the server keeps silent: its page's read is still out when
// the line drops, and the re-read of the line's return comes while that page loads, whose answer never comes. The
// window then shows its page, banner and tasks, as a fresh opening does.
TEST_F(EventWindowsJourney, AWindowReadAgainWhileItsPageLoadsShowsThatPageOnceTheLoadFails) {
  AllowError("返回数据为空");
  Tap("MainCityWindow/LeftObg/festivals/button/icon");
  ASSERT_TRUE(Opened<OpeningActivityWindow>(kDrills));
  PlayOnToMidnight();
  Tap("TabPageRoot/close");
  Frame(2);
  server->SetMood(sandbox::GameServer::Mood::Silent);
  Tap("MainCityWindow/LeftObg/festivals/button/icon");
  Advance(1s);
  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(
      *this, *server, {.beforeItComesBack = [&] { server->SetMood(sandbox::GameServer::Mood::Normal); }}));
  const auto window = Opened<OpeningActivityWindow>(kDrills);
  ASSERT_TRUE(window);
  ASSERT_TRUE(RunUntil([&] { return Shows("The Tourney's Trials"); }, 20s)) << AllTexts();
  EXPECT_TRUE(Shows("Ends in"));
  const auto page = window->GetPage<CommonActivityPage>();
  ASSERT_TRUE(page && page->data);
  EXPECT_GT(page->data->Infos.Count(), 0);
  EXPECT_EQ(TopAgainstAfresh(), "");
  Picture("OpeningActivityWindowReadAgainWhileLoading");
}

// A tap on a tab's words (or the wheel's symbol) opens its page, for every tab of both events windows: a group's opens
// its first page.
TEST_F(EventWindowsJourney, EveryTabOpensItsPageWhenItsLabelIsTapped) {
  const auto tapEachLabel = [&]<class Host>(std::string_view opener, int first) {
    Tap(opener);
    const Ref<Host> host = Opened<Host>(first);
    ASSERT_TRUE(host);
    for (const auto& [button, children] : host->GetButtonTree()) {
      if (!button->node->ActiveInHierarchy()) continue;
      SCOPED_TRACE(button->ButtonLabel->Value());
      const int page = children.empty() ? button->PageCode : children[0]->PageCode;
      if (page == host->CurrentPageCode()) continue;
      Advance(1s);  // each tap on its own, not the second of a double tap
      // The wheel's tab shows its symbol in place of words.
      Tap(button->ButtonLabel->node->ActiveSelf() ? button->ButtonLabel->node : button->DialSymbol);
      EXPECT_TRUE(Opened<Host>(page)) << host->CurrentPageCode();
      // A page may greet the player with a story's line, which a tap closes.
      for (int i = 0; i < 3 && IsShown("DialogWindow"); ++i) {
        Advance(1s);
        Tap("DialogWindow/tap");
      }
    }
    Advance(1s);
    Tap("TabPageRoot/close");
    Frame(2);
  };
  tapEachLabel.operator()<DailyActivityWindow>("MainCityWindow/LeftObg/daily/button/icon", kSignIn);
  tapEachLabel.operator()<OpeningActivityWindow>("MainCityWindow/LeftObg/festivals/button/icon", kDrills);
}

TEST_F(EventWindowsJourney, TheZeroPackButtonOpensThePacksOverTheCity) {
  Tap("MainCityWindow/Paid/zeropack/button/icon");
  ASSERT_TRUE(RunUntil([] {
    const auto window = UIManager::Instance().FindWindow<ZeroPackWindow>();
    return window && window->currentData;
  }));
  EXPECT_TRUE(UIManager::Instance().FindWindow<MainCityWindow>()->node->ActiveInHierarchy());  // nothing is hidden
}

}  // namespace
}  // namespace game
