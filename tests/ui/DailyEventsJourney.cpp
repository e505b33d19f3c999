#include "config/events/Activities.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"
#include "events/activities/ActivityManager.h"
#include "events/signin/SignInWindow.h"
#include "network/GameDocument.h"
#include "protocol/events/Activities.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/GameServer.h"
#include "shop/recharge/MonthCardView.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

constexpr int kSignIn = 91, kMonthCard = 92;

using DailyEventsJourney = test::SignedInOverCityTest;

// The daily window opens at its first open page, the sign-in; a page whose data does not come leaves the player where
// they were, and the same tab works once the server answers.
TEST_F(DailyEventsJourney, TheWindowOpensAtTheSignInAndAPageWithoutItsDataKeepsThePageBefore) {
  TabPageHub::Init();
  ASSERT_TRUE(Await(GameDocument::Instance()->ActivityManager->RequestActivityList()));
  TabPageHub::Open<DailyActivityWindow>();
  const auto window = [] { return UIManager::Instance().FindWindow<DailyActivityWindow>(); };
  ASSERT_TRUE(RunUntil([&] { return window() && !window()->IsLoading() && window()->GetPage<SignInWindow>(); }));
  EXPECT_EQ(window()->CurrentPageCode(), kSignIn);
  EXPECT_TRUE(window()->GetPage<SignInWindow>()->node->ActiveInHierarchy());
  EXPECT_TRUE(IsShown("TabPageWindowButton_91/on"));
  Picture("DailyActivityWindow");

  server->Withhold<CS_MonthCardInfo>();
  Tap("TabPageWindowButton_92");
  EXPECT_TRUE(window()->IsLoading());
  ASSERT_TRUE(RunUntil([&] { return !window()->IsLoading(); }, 30s));
  EXPECT_EQ(window()->CurrentPageCode(), kSignIn);
  EXPECT_TRUE(window()->GetPage<SignInWindow>()->node->ActiveInHierarchy());
  EXPECT_TRUE(IsShown("TabPageWindowButton_91/on"));

  server->Restore<CS_MonthCardInfo>();
  Tap("TabPageWindowButton_92");
  ASSERT_TRUE(RunUntil([&] { return !window()->IsLoading(); }));
  EXPECT_EQ(window()->CurrentPageCode(), kMonthCard);
  EXPECT_TRUE(window()->GetPage<MonthCardView>()->node->ActiveInHierarchy());
  EXPECT_FALSE(window()->GetPage<SignInWindow>()->node->ActiveInHierarchy());
  Picture("DailyActivityMonthCard");
}

// A window whose one open page has no template: no tab is offered, nothing loads for ever, and the player hears why
// and stays in the city.
TEST_F(DailyEventsJourney, AWindowWithNoPageThatCanShowSaysSoAndCloses) {
  UseRows<ActivityDefine>("Activity",
                          {{.Id = 41, .PanelType = 1, .NameId = 54843, .WindowName = "CommonActivityPageAtlas"}});
  TabPageHub::Init();
  SC_ActivityList schedule;
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  schedule.Data.push_back(
      New<ActivityInfo>(ActivityInfo{.ActId = 41, .BigBeginTime = now - 1'000, .BigEndTime = now + 1'000'000}));
  server->Push(schedule);
  Frame(2);
  TabPageHub::Open<DailyActivityWindow>();
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<DailyActivityWindow>());
  EXPECT_TRUE(Shows("There is nothing to take part in here yet. Come back soon."));
}

using DailyEventsOnAHeldLineJourney = test::GameClientTest;

// A tab tapped while the server holds its answers back: the highlight stays on the page that is on show, the screen
// shows one wait and not the page's own sign over it, and once the answer comes the new page shows with its tab lit.
TEST_F(DailyEventsOnAHeldLineJourney, ATabTappedWhileTheAnswerIsHeldLightsOnlyWithItsPageAndOneWaitShows) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->RunCommand("grant 17:200000");
  ASSERT_TRUE(RunUntil([&] { return IsShown("PlayerLevelUpWindow/ok"); }, 5s));
  Advance(2s);
  Tap("PlayerLevelUpWindow/ok");
  Advance(6s);
  DismissUnlockNotices();
  Tap("MainCityWindow/LeftObg/daily/button/icon");
  const auto window = [] { return UIManager::Instance().FindWindow<DailyActivityWindow>(); };
  ASSERT_TRUE(RunUntil([&] { return window() && !window()->IsLoading() && window()->GetPage<SignInWindow>(); }, 10s));
  ASSERT_TRUE(IsShown("TabPageWindowButton_91/on"));
  ASSERT_TRUE(RunUntil([&] { return CanTap("TabPageWindowButton_92"); }, 10s))
      << WhyNotTappable("TabPageWindowButton_92");

  server->SetMood(sandbox::GameServer::Mood::Late, 6s);
  Tap("TabPageWindowButton_92");
  Advance(2s);
  ASSERT_TRUE(window()->IsLoading());
  EXPECT_TRUE(IsShown("TabPageWindowButton_91/on")) << "the tab of the page on show went dark";
  EXPECT_FALSE(IsShown("TabPageWindowButton_92/on")) << "the tab lit before its page showed";
  EXPECT_TRUE(window()->GetPage<SignInWindow>()->node->ActiveInHierarchy());
  EXPECT_TRUE(IsShown("WaitingView"));
  EXPECT_FALSE(IsShown("TabPageRoot/LoadingSymbol")) << "two signs of waiting stand on each other";
  Picture("DailyActivityWindowWaiting");
  server->SetMood(sandbox::GameServer::Mood::Normal);
  ASSERT_TRUE(RunUntil([&] { return !window()->IsLoading(); }, 10s));
  EXPECT_EQ(window()->CurrentPageCode(), kMonthCard);
  EXPECT_TRUE(window()->GetPage<MonthCardView>()->node->ActiveInHierarchy());
  EXPECT_TRUE(IsShown("TabPageWindowButton_92/on"));
  EXPECT_FALSE(IsShown("TabPageWindowButton_91/on"));
}

}  // namespace
}  // namespace game
