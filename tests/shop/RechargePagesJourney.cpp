// The paid pages of the activity windows, as a player reaches them: the daily recharge, the recharge and spending
// ladders and the growth fund.

#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/core/Goods.h"
#include "shop/recharge/DailyRechargeView.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int kDailyRecharge = 93;

class RechargePagesJourney : public test::SignedInOverCityTest {
 protected:
  RechargePagesJourney() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }

  /// The page's host, opened at it as its tab would.
  template <class Host, class Page>
  Ref<Page> OpenAt(int pageCode) {
    TabPageHub::Open(pageCode);
    const auto host = [] { return UIManager::Instance().FindWindow<Host>(); };
    if (!RunUntil([&] { return host() && !host()->IsLoading() && host()->CurrentPageCode() == pageCode; })) return {};
    Frame(2);
    return host()->template GetPage<Page>();
  }
  int64_t Gold() { return server->CurrentPlayer().Count(sandbox::kGold); }
  static Ref<RewardView> Preview() { return UIManager::Instance().FindWindow<RewardView>(); }
  /// The shown child of a look.
  static std::string Look(const Ref<UISelectGroup>& group) {
    for (const auto& child : group->GetChildrens()) {
      if (child->node->ActiveSelf()) return child->node->Name();
    }
    return {};
  }
};

// ---- Daily recharge

TEST_F(RechargePagesJourney, ADayRechargedHasItsTierClaimedFromThePreview) {
  server->RunCommand("pay 1");  // today's target is met
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<ItemsGainWindow>()); }));
  UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  const auto page = OpenAt<DailyActivityWindow, DailyRechargeView>(kDailyRecharge);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->data.rewardGrid->ItemUsed.Count(), 7);
  const auto tier = [&](int i) { return page->data.rewardGrid->ItemUsed[i]->Get<DailyRechargeRewardItem>(); };
  EXPECT_EQ(tier(0)->valueLbl->Value(), "1d ");
  EXPECT_EQ(Look(tier(0)->selectGroup), "finish");
  EXPECT_TRUE(tier(0)->completeObj->ActiveSelf());
  EXPECT_FALSE(tier(0)->maxSelectGroup->node->ActiveSelf());
  EXPECT_EQ(Look(tier(1)->selectGroup), "doing");
  EXPECT_FALSE(tier(1)->completeObj->ActiveSelf());
  EXPECT_EQ(tier(6)->valueLbl->Value(), "Grand prize");
  EXPECT_TRUE(tier(6)->maxSelectGroup->node->ActiveSelf());
  EXPECT_FALSE(tier(6)->selectGroup->node->ActiveSelf());
  EXPECT_EQ(page->data.contentText->Value(), "Today's reward is ready to claim.");
  EXPECT_EQ(page->data.itemGrid->ItemUsed.Count(), 2);
  EXPECT_EQ(page->data.progress->FillAmount(), 0);  // one day reached fills nothing yet
  Picture("DailyRechargeView");

  // A tier not reached previews its reward without a claim.
  Tap(tier(1)->unCompleteBtn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Preview()); }));
  EXPECT_FALSE(Preview()->recieveBtn->Interactable());
  Preview()->CloseBtn();
  Frame(2);

  const int64_t gold = Gold();
  const int panels = server->Received<CS_OpenDailyRechargePanel>().Count();
  Tap(tier(0)->gotBtn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Preview()); }));
  Picture("DailyRechargePreview");
  Tap(Preview()->recieveBtn->node);
  ASSERT_TRUE(RunUntil(
      [&] { return page->data.contentText->Value() == "Today's reward has been claimed. Come back tomorrow."; }));
  EXPECT_EQ(Gold(), gold + 50);
  EXPECT_EQ(Look(tier(0)->selectGroup), "recieved");
  EXPECT_FALSE(tier(0)->completeObj->ActiveSelf());
  EXPECT_EQ(server->Received<CS_OpenDailyRechargePanel>().Count(), panels + 1);

  // A second claim of the same tier is refused and asks for nothing.
  const auto again = tier(0)->Recieve({});
  RunUntil([&] { return !again.IsPending(); });
  EXPECT_TRUE(Shows("The score reward could not be claimed. Please try again."));
  EXPECT_EQ(server->Received<CS_OpenDailyRechargePanel>().Count(), panels + 1);
  EXPECT_EQ(Gold(), gold + 50);
}

TEST_F(RechargePagesJourney, TheDailyStripFollowsTheTiersDaysAndTodaysLineItsTarget) {
  const auto page = OpenAt<DailyActivityWindow, DailyRechargeView>(kDailyRecharge);
  ASSERT_TRUE(page);
  // Out of order, with a tier that has no row: the strip goes by day and the unknown tier is hidden, last.
  const auto panel = [](List<std::pair<int, int>> tiers, int today, int recharged) {
    auto made = New<SC_OpenDailyRechargePanel>(SC_OpenDailyRechargePanel{.NowRecharge = recharged, .NowDayId = today});
    for (const auto& [id, state] : tiers)
      made->RewardInfo.push_back(New<DailyRechargeStruct>(DailyRechargeStruct{.Id = id, .State = state}));
    return made;
  };
  page->ShowData(panel({{3, 1}, {99, 0}, {1, 2}, {2, 1}, {7, 0}, {4, 0}, {5, 0}, {6, 0}}, 4, 130));
  List<int> shown;
  for (const auto& item : page->data.rewardGrid->ItemUsed) {
    if (item->ActiveSelf()) shown.push_back(item->Get<DailyRechargeRewardItem>()->itemData->Id);
  }
  EXPECT_EQ(shown, (List<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(page->data.rewardGrid->ItemUsed.back()->ActiveSelf());
  EXPECT_FLOAT_EQ(page->data.progress->FillAmount(), 2.f / 6);
  // Recharged past today's target but not yet counted: nothing is left to recharge.
  EXPECT_EQ(page->data.contentText->Value(), "Recharged today: 130. Recharge 0 more to reach today's reward.");

  page->ShowData(panel({{1, 0}, {2, 0}}, 2, 4));
  EXPECT_EQ(page->data.progress->FillAmount(), 0);
  EXPECT_EQ(page->data.contentText->Value(), "Recharged today: 4. Recharge 2 more to reach today's reward.");
  // A day without a tier: no rewards today and an empty line.
  page->ShowData(panel({{1, 0}}, 42, 0));
  EXPECT_EQ(page->data.itemGrid->ItemUsed.Count(), 0);
  EXPECT_EQ(page->data.contentText->Value(), "");
}

}  // namespace
}  // namespace game
