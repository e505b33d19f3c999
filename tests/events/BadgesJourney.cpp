// The red dots over what waits to be claimed, from the city's buttons down to the pages' tabs, as a player meets them:
// each comes with something to claim and goes with the claim.

#include "engine/text/Text.h"
#include "events/activities/CommonActivityPage.h"
#include "events/signin/SignInWindow.h"
#include "events/welfare/WellBeingView.h"
#include "protocol/events/Activities.h"
#include "shop/recharge/FirstRechargeWindow.h"
#include "tests/city/CityJourney.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"

namespace game {
namespace {

constexpr int kSignIn = 91, kWelfare = 41, kDrills = 40;

class BadgesJourney : public CityJourney {
 protected:
  BadgesJourney() {
    TabPageHub::Init();
    LogIn();
    EnterCity();
    Frame(3);
  }
  bool Dot(const std::string& badge) const { return IsShown(badge + "/badge/dot"); }
  static std::string Tab(int page) { return "TabPageWindowButton_" + std::to_string(page); }
  template <class Host>
  Ref<Host> Opened(int pageCode) {
    const auto host = [] { return UIManager::Instance().FindWindow<Host>(); };
    if (!RunUntil([&] { return host() && !host()->IsLoading() && host()->CurrentPageCode() == pageCode; })) return {};
    Frame(4);
    return host();
  }
};

TEST_F(BadgesJourney, TheDailyPagesDotsComeWithWhatWaitsAndGoWithTheClaim) {
  // A new lord's day waits to be signed and the welfare's first step to be claimed.
  EXPECT_TRUE(Dot("MainCityWindow/LeftObg/daily/button"));
  const std::string caption = TextOf("MainCityWindow/LeftObg/daily/button/label");
  Tap("MainCityWindow/LeftObg/daily/button/icon");
  const Ref<DailyActivityWindow> daily = Opened<DailyActivityWindow>(kSignIn);
  ASSERT_TRUE(daily);
  // The button says what it opens.
  EXPECT_EQ(caption, daily->TabPageRoot->Title->Value());
  EXPECT_TRUE(Dot(Tab(kSignIn)));
  EXPECT_TRUE(Dot(Tab(kWelfare)));
  Picture("DailyActivityWindowBadges");

  const Ref<SignInWindow> signIn = daily->GetPage<SignInWindow>();
  ASSERT_TRUE(RunUntil([&] { return signIn->ui.signInList->ItemUsed.Count() == 7; }));
  Tap(signIn->ui.signInList->ItemUsed[0]->Get<SignInListItem>()->ui.buttonObj);
  Frame(4);
  DismissNotices();
  EXPECT_FALSE(Dot(Tab(kSignIn)));
  EXPECT_TRUE(Dot(Tab(kWelfare)));

  Tap(Tab(kWelfare));
  const Ref<WellBeingView> welfare = Opened<DailyActivityWindow>(kWelfare)->GetPage<WellBeingView>();
  ASSERT_TRUE(welfare);
  Tap(welfare->gridCount->ItemUsed[0]->Get<WellBeingListItem>()->ui.GotBtn);
  Frame(4);
  DismissNotices();
  EXPECT_FALSE(Dot(Tab(kWelfare)));
}

TEST_F(BadgesJourney, TheFestivalsDotStandsOverTheDrillsThatWaitToBeClaimed) {
  // Logged in: the drills' first task is done.
  EXPECT_TRUE(Dot("MainCityWindow/LeftObg/festivals/button"));
  Tap("MainCityWindow/LeftObg/festivals/button/icon");
  const Ref<OpeningActivityWindow> festivals = Opened<OpeningActivityWindow>(kDrills);
  ASSERT_TRUE(festivals);
  EXPECT_TRUE(Dot(Tab(kDrills)));
  const Ref<CommonActivityPage> drills = festivals->GetPage<CommonActivityPage>();
  ASSERT_TRUE(drills);
  ASSERT_TRUE(RunUntil([&] { return drills->taskList->DataCount() == 5; }));
  const auto first = drills->taskList->ContentAt(0)->Get<CommonActivityListItem>();
  ASSERT_EQ(first->data->State, 2);
  Tap(first->getState);
  Frame(4);
  DismissNotices();
  EXPECT_FALSE(Dot(Tab(kDrills)));

  // Troops trained finish two more, and the dots come back.
  server->RunCommand("deed train 0 50");
  Frame(4);
  EXPECT_TRUE(Dot(Tab(kDrills)));
  festivals->FinishWindow();
  Frame(3);
  EXPECT_TRUE(Dot("MainCityWindow/LeftObg/festivals/button"));
}

TEST_F(BadgesJourney, TheFirstRechargeDotShowsOnceItsTierIsPaidAndGoesWithTheClaim) {
  EXPECT_FALSE(Dot("MainCityWindow/Paid/firstPay/button"));
  server->RunCommand("pay 1");  // $0.99 paid: the first tier, and not the second
  Frame(4);
  if (const auto goods = UIManager::Instance().FindWindow<ItemsGainWindow>()) goods->FinishWindow();
  Frame(3);
  EXPECT_TRUE(Dot("MainCityWindow/Paid/firstPay/button"));
  Picture("CityWithFirstPayBadge");
  Tap("MainCityWindow/Paid/firstPay/button/icon");
  ASSERT_TRUE(RunUntil([&] {
    const Ref<FirstRechargeWindow> shown = UIManager::Instance().FindWindow<FirstRechargeWindow>();
    return shown && shown->State() == FirstRechargeWindow::StateClaimable;
  }));
  Tap("FirstRechargeWindow/charge");
  Frame(4);
  DismissNotices();
  EXPECT_FALSE(Dot("MainCityWindow/Paid/firstPay/button"));
}

}  // namespace
}  // namespace game
