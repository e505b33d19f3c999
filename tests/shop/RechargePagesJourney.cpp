// The paid pages of the activity windows, as a player reaches them: the daily recharge, the recharge and spending
// ladders and the growth fund.

#include "common/text/Format.h"
#include "config/shop/PaidShop.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/core/Goods.h"
#include "shop/fund/FundManager.h"
#include "shop/fund/FundView.h"
#include "shop/packs/ZeroPackManager.h"
#include "shop/paid/RmbShopWindow.h"
#include "shop/recharge/CostRewardManager.h"
#include "shop/recharge/DailyRechargeView.h"
#include "shop/recharge/MonthCardView.h"
#include "shop/recharge/TotalRechargeManager.h"
#include "shop/recharge/TotalRechargeView.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/reddot/RedPointItem.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tabs/TabPageWindowButton.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int kMonthCard = 92, kDailyRecharge = 93, kLadder = 94, kSpending = 95, kFund = 96;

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
  void CloseGains() {
    if (RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<ItemsGainWindow>()); }, 3s))
      UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  }
  static Ref<RewardView> Preview() { return UIManager::Instance().FindWindow<RewardView>(); }
  /// The shown child of a look.
  static std::string Look(const Ref<UISelectGroup>& group) {
    for (const auto& child : group->GetChildrens()) {
      if (child->node->ActiveSelf()) return child->node->Name();
    }
    return {};
  }
};

// ---- Month card

TEST_F(RechargePagesJourney, AMonthCardNotBoughtOnlySaysWhereItIsSold) {
  const auto page = OpenAt<DailyActivityWindow, MonthCardView>(kMonthCard);
  ASSERT_TRUE(page);
  ASSERT_TRUE(RunUntil([&] { return page->ui.statusNotBought->ActiveSelf(); }));
  EXPECT_FALSE(page->ui.statusBought->ActiveSelf());
  const int64_t gold = Gold();
  Tap(Concat(page->ui.statusNotBought->Path(), "/goto"));
  EXPECT_TRUE(Shows("Month cards are sold in the shop."));
  Advance(1s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<RmbShopWindow>());
  EXPECT_TRUE(page->node->ActiveInHierarchy());
  EXPECT_EQ(Gold(), gold);
}

// ---- Daily recharge

TEST_F(RechargePagesJourney, ADayRechargedHasItsTierClaimedFromThePreview) {
  server->RunCommand("pay 21");  // $1.99: today's target of $1 is met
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

// The strip filled again with the same tiers (each answer of the panel fills it, and the page asks as it is shown)
// keeps each tier on its own copy, where it stood: a tap aimed at a tier as an answer comes lands on that tier, and
// the row that opened a preview opens the same preview again.
TEST_F(RechargePagesJourney, TheStripFilledAgainKeepsEachTierOnItsOwnCopy) {
  Tap("MainCityWindow/LeftObg/daily/button/icon");
  ASSERT_TRUE(RunUntil([] {
    const auto host = UIManager::Instance().FindWindow<DailyActivityWindow>();
    return host && !host->IsLoading() && host->CurrentPageCode() != 0;
  }));
  Tap(Concat("TabPageWindowButton_", kDailyRecharge));
  std::map<const Node*, std::string> tierOf;
  Ref<Node> third;
  // At every frame, as a tap may land at any.
  for (int frame = 0; frame < 60; ++frame) {
    Frame();
    const auto host = UIManager::Instance().FindWindow<DailyActivityWindow>();
    const auto page = host ? host->GetPage<DailyRechargeView>() : nullptr;
    if (!page || !page->node->ActiveInHierarchy()) continue;
    for (const Ref<Node>& copy : page->data.rewardGrid->ItemUsed) {
      const std::string tier = copy->Get<DailyRechargeRewardItem>()->valueLbl->Value();
      const auto [at, first] = tierOf.try_emplace(copy.Get(), tier);
      EXPECT_EQ(at->second, tier) << "frame " << frame;
    }
    if (!third && page->data.rewardGrid->ItemUsed.Count() == 7) third = page->data.rewardGrid->ItemUsed[2];
  }
  ASSERT_TRUE(third);
  EXPECT_EQ(tierOf.size(), 7u);
  EXPECT_EQ(third->Get<DailyRechargeRewardItem>()->valueLbl->Value(), "3d ");
  Tap(third->Get<DailyRechargeRewardItem>()->unCompleteBtn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Preview()); }));
  EXPECT_EQ(Preview()->items, (RewardView::Items{{10, 80}, {13, 10000}}));
  Picture("DailyRechargeThirdDaysPreview");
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
  EXPECT_EQ(page->data.contentText->Value(),
            "Recharged today: $130 in whole dollars. Recharge $0 more to reach today's reward.");

  page->ShowData(panel({{1, 0}, {2, 0}, {3, 0}}, 3, 4));
  EXPECT_EQ(page->data.progress->FillAmount(), 0);
  EXPECT_EQ(page->data.contentText->Value(),
            "Recharged today: $4 in whole dollars. Recharge $1 more to reach today's reward.");
  // A day without a tier: no rewards today and an empty line.
  page->ShowData(panel({{1, 0}}, 42, 0));
  EXPECT_EQ(page->data.itemGrid->ItemUsed.Count(), 0);
  EXPECT_EQ(page->data.contentText->Value(), "");

  // A panel the server sends unasked redraws the page on view.
  server->Push(*panel({{1, 1}, {2, 0}}, 1, 6));
  ASSERT_TRUE(RunUntil([&] { return page->data.contentText->Value() == "Today's reward is ready to claim."; }));
  EXPECT_EQ(page->data.rewardGrid->ItemUsed.Count(), 2);
}

// ---- The recharge ladder and the week's spending

TEST_F(RechargePagesJourney, ALadderTierReachedIsClaimedAndMarkedWithoutAskingAgain) {
  server->RunCommand("pay 21");  // $1.99
  CloseGains();
  const auto page = OpenAt<OpeningActivityWindow, TotalRechargeView>(kLadder);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->gridCount->ItemUsed.Count(), 4);
  const auto tier = [&](int i) { return page->gridCount->ItemUsed[i]->Get<TotalRechargeListItem>(); };
  EXPECT_EQ(tier(0)->data.titleText->Value(), "Recharge $1 in all");  // in the store's currency
  EXPECT_EQ(tier(0)->data.progresText->Value(), "1/1");
  EXPECT_EQ(tier(0)->data.progressSliderImage->FillAmount(), 1);
  EXPECT_EQ(Look(tier(0)->data.btnState), "claim");
  EXPECT_EQ(Look(tier(0)->data.completeState), "reached");
  EXPECT_EQ(tier(1)->data.progresText->Value(), "1.99/5");
  EXPECT_EQ(Look(tier(1)->data.btnState), "notYet");
  EXPECT_EQ(Look(tier(1)->data.completeState), "open");
  EXPECT_EQ(Look(page->timeSelect), "left");
  EXPECT_FALSE(page->time->Value().empty());
  Picture("TotalRechargeView");

  Tap("tier(Clone)/preview");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Preview()); }));
  EXPECT_FALSE(Preview()->recieveBtn->node->ActiveSelf());
  Picture("TotalRechargePreview");
  Preview()->CloseBtn();
  Frame(2);

  const int64_t gold = Gold();
  const int panels = server->Received<CS_GetTotalChargePanel>().Count();
  Tap(tier(0)->data.GotBtn->node);
  ASSERT_TRUE(RunUntil([&] { return Look(tier(0)->data.btnState) == "claimed"; }));
  EXPECT_EQ(Look(tier(0)->data.completeState), "reached");
  EXPECT_EQ(Gold(), gold + 100);
  EXPECT_EQ(server->Received<CS_GetTotalChargePanel>().Count(), panels);
  // The server refuses it the second time; nothing changes.
  tier(0)->QuestSeverForRewards();
  Frame(10);
  EXPECT_EQ(Gold(), gold + 100);

  // The recharge button opens the shop over the page, which stays underneath.
  Tap("TotalRechargeView/header/recharge");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<RmbShopWindow>()); }));
  EXPECT_TRUE(UIManager::Instance().FindWindow<OpeningActivityWindow>());
}

TEST_F(RechargePagesJourney, TheLaddersCountTheirTimeFromThePanelsArrivalAndFillTheirBars) {
  auto& ladder = *GameDocument::Instance()->TotalRechargeManager;
  // No panel yet: a granted claim has nothing to mark and tells nobody.
  server->RunCommand("pay 21");
  CloseGains();
  int told = 0;
  ladder.OnRewardChange.Add(kNoOwner, [&](const auto&) { ++told; });
  const auto claim = ladder.GetTatolRechargeReward(1);
  ASSERT_TRUE(RunUntil([&] { return !claim.IsPending(); }));
  EXPECT_TRUE(claim.Result()->Result);
  EXPECT_FALSE(ladder.chargeData);
  EXPECT_EQ(told, 0);

  const auto page = OpenAt<OpeningActivityWindow, TotalRechargeView>(kLadder);
  ASSERT_TRUE(page);
  // A claim a while after the panel came counts down what is left of it, not the whole period again. The panel's
  // record is set by hand, which no server tells.
  AllowStale("OpeningActivityWindow");
  ladder.chargeData->Time = 100;
  ladder.chargeDataArrival = UIUtils::ClientTimeMillisecond() - 40'000;
  EXPECT_EQ(ladder.RemainingMilliseconds(), 60'000);
  ladder.chargeDataArrival = UIUtils::ClientTimeMillisecond() - 400'000;
  EXPECT_EQ(ladder.RemainingMilliseconds(), 0);
  ladder.chargeData->Time = 0;
  page->ShowData(ladder.chargeData);
  EXPECT_EQ(Look(page->timeSelect), "over");

  const Ref<TotalRechargeListItem> tier = page->gridCount->ItemUsed[0]->Get<TotalRechargeListItem>();
  struct Fill {
    float num;
    int target;
    float fill;
  };
  for (const Fill& f : {Fill{12.5f, 100, 0.125f}, Fill{0.5f, 100, 0.01f}, Fill{150, 100, 1}, Fill{0, 100, 0}}) {
    tier->SetProgressSliderImage(f.num, f.target);
    EXPECT_FLOAT_EQ(tier->data.progressSliderImage->FillAmount(), f.fill) << f.num;
  }
  tier->SetProgressText(12.5f, 100);
  EXPECT_EQ(tier->data.progresText->Value(), "12.5/100");
}

TEST_F(RechargePagesJourney, GoldSpentThisWeekReachesTheSpendingTiers) {
  server->RunCommand(Concat("set ", sandbox::kGold, " ", Gold() + 100));                  // given, not spent
  const auto bought = GameDocument::Instance()->ZeroPackManager->Send_CS_ZeroPackBuy(1);  // 100 gold spent
  ASSERT_TRUE(RunUntil([&] { return !bought.IsPending(); }));
  const auto page = OpenAt<OpeningActivityWindow, CostView>(kSpending);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->gridCount->ItemUsed.Count(), 3);
  const auto tier = [&](int i) { return page->gridCount->ItemUsed[i]->Get<CostListItem>(); };
  EXPECT_EQ(tier(0)->data.progresText->Value(), "100/100");
  EXPECT_EQ(tier(0)->data.progressSliderImage->FillAmount(), 1);
  EXPECT_EQ(tier(1)->data.progresText->Value(), "100/500");
  EXPECT_FLOAT_EQ(tier(1)->data.progressSliderImage->FillAmount(), 0.2f);
  // Its tab wears the badge while a tier waits to be claimed, as every tab of the window does for its page.
  const auto badged = [&] {
    const Ref<Node> tab = Find(Concat("TabPageWindowButton_", kSpending));
    const auto button = tab ? tab->Get<TabPageWindowButton>() : nullptr;
    return button && button->redPoint->redObj->ActiveInHierarchy();
  };
  EXPECT_TRUE(RunUntil(badged, 2s)) << "a claimable tier lights its tab";
  Picture("CostView");
  const int64_t copper = server->CurrentPlayer().Count(sandbox::kCopper);
  Tap(tier(0)->data.GotBtn->node);
  ASSERT_TRUE(RunUntil([&] { return Look(tier(0)->data.btnState) == "claimed"; }));
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kCopper), copper + 20000);
  EXPECT_TRUE(RunUntil([&] { return !badged(); }, 2s)) << "with nothing left to claim the badge goes";
}

// ---- The growth fund

TEST_F(RechargePagesJourney, TheFundAsksForVipThreeAndItsPriceThenPaysEachMilestoneOnce) {
  const auto page = OpenAt<OpeningActivityWindow, FundView>(kFund);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->cost->Value(), "1000");
  EXPECT_EQ(page->got->Value(), "10000");
  EXPECT_EQ(page->condition->Value(), "VIP 3 or higher can buy the fund.");
  EXPECT_EQ(Look(page->btnSelect), "toBuy");
  EXPECT_TRUE(page->rightObj->ActiveSelf());
  ASSERT_EQ(page->gridCount->ItemUsed.Count(), 5);
  const auto row = [&](int i) { return page->gridCount->ItemUsed[i]->Get<FundListItem>(); };
  EXPECT_EQ(row(0)->data.content->Value(), "Reach level 5");
  EXPECT_EQ(row(0)->data.num->Value(), "1/5");
  EXPECT_EQ(row(0)->data.btnText->Value(), "Buy first");
  Picture("FundView");

  // Below VIP 3 the VIP window opens and nothing is asked of the server.
  Tap("FundView/purchase/buy");
  EXPECT_TRUE(Shows("The fund needs VIP 3."));
  EXPECT_TRUE(UIManager::Instance().FindWindow<PlayerVipWindow>());
  UIManager::Instance().FindWindow<PlayerVipWindow>()->FinishWindow();
  server->RunCommand("vip 1500");
  server->RunCommand(Concat("set ", sandbox::kGold, " 999"));
  Frame(5);
  Tap("FundView/purchase/buy");
  EXPECT_TRUE(RunUntil([&] { return Shows("The fund costs 1000 gold. You do not have enough."); }));
  EXPECT_TRUE(server->Received<CS_BuyFund>().empty());

  server->RunCommand(Concat("set ", sandbox::kGold, " 1000"));
  Frame(5);
  Tap("FundView/purchase/buy");
  ASSERT_TRUE(RunUntil([&] { return Shows("Buy the growth fund for 1000 gold?"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([&] { return Look(page->btnSelect) == "bought"; }));
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(row(0)->data.btnText->Value(), "Not yet");

  // At level 5 or more the first milestone leads the list, and claimed it goes last.
  server->RunCommand(Concat("grant ", sandbox::kPlayerExp, ":5000"));
  Frame(5);
  DismissNotices();  // the levels gained open features on the HUD
  const auto shown = page->WaitForShow();
  ASSERT_TRUE(RunUntil([&] { return !shown.IsPending(); }));
  ASSERT_EQ(row(0)->define->Id, 1);
  EXPECT_EQ(Look(row(0)->data.select), "claim");
  Picture("FundViewBought");
  const int panels = server->Received<CS_GetFundPanel>().Count();
  const auto beforeClaim = Gold();  // the levels gained pay their own rewards
  Tap(row(0)->data.GotBtn->node);
  ASSERT_TRUE(RunUntil([&] { return row(4)->define->Id == 1; }));
  EXPECT_EQ(Look(row(4)->data.select), "claimed");
  EXPECT_EQ(Gold(), beforeClaim + 1000);
  EXPECT_EQ(server->Received<CS_GetFundPanel>().Count(), panels);
  const auto again = GameDocument::Instance()->FundManager->GetFundReward(1);
  ASSERT_TRUE(RunUntil([&] { return !again.IsPending(); }));
  EXPECT_FALSE(again.Result()->Result);
  EXPECT_EQ(Gold(), beforeClaim + 1000);
}

TEST_F(RechargePagesJourney, ALadderWithoutItsPanelLeavesThePlayerOnThePageBefore) {
  const auto fund = OpenAt<OpeningActivityWindow, FundView>(kFund);
  ASSERT_TRUE(fund);
  server->Withhold<CS_GetTotalChargePanel>();
  Tap("TabPageWindowButton_94");
  const auto host = UIManager::Instance().FindWindow<OpeningActivityWindow>();
  ASSERT_TRUE(RunUntil([&] { return !host->IsLoading(); }, 30s));
  EXPECT_EQ(host->CurrentPageCode(), kFund);
  EXPECT_TRUE(fund->node->ActiveInHierarchy());
  EXPECT_FALSE(host->GetPage<TotalRechargeView>()->node->ActiveSelf());
  EXPECT_FALSE(GameDocument::Instance()->TotalRechargeManager->chargeData);
}

TEST_F(RechargePagesJourney, FundMilestonesGoClaimableFirstThenOpenThenClaimedEachByLevel) {
  UseRows<FundDefine>("Fund", {{.Id = 1, .Gold = 10, .Level = 10},
                               {.Id = 2, .Gold = 20, .Level = 20},
                               {.Id = 3, .Gold = 30, .Level = 30},
                               {.Id = 4, .Gold = 40, .Level = 25}});
  auto panel = New<SC_GetFundPanel>();
  for (const auto& [id, state] : List<std::pair<int, int>>{{1, -1}, {2, 0}, {3, 1}})
    panel->Rewards.push_back(New<FundRewardInfo>(FundRewardInfo{.Id = id, .State = state}));
  List<int> order;
  for (const auto& row : FundView::Sorted(panel)) order.push_back(row->Id);
  EXPECT_EQ(order, (List<int>{3, 2, 4, 1}));  // the milestone without an entry counts as open
}

}  // namespace
}  // namespace game
