#include <map>
#include "city/hud/MainCityWindow.h"

#include "common/text/ParseExcelStringTool.h"
#include "config/events/WishPool.h"
#include "config/store/TableLoader.h"
#include "engine/io/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroAndItemReward.h"
#include "heroes/recruit/WishManager.h"
#include "heroes/recruit/WishShopWindow.h"
#include "heroes/recruit/WishWindow.h"
#include "network/ProtobufLocalDoc.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/events/WishPool.h"
#include "protocol/heroes/Recruiting.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"

namespace game {
namespace {

class WishWindowJourney : public test::SandboxClientTest {
 protected:
  WishWindowJourney() {
    engine::SceneGraph::SetActiveScene(engine::SceneGraph::NewScene("MyCity"));
    ProtobufLocalDoc::SetDocID("ann");
    LogIn();
  }
  ~WishWindowJourney() override { UIManager::Instance().FinishAllWindow(); }

  static WishManager& Wish() { return *GameDocument::Instance()->WishManager; }

  Ref<WishWindow> OpenFromCity() {
    UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
    Frame(2);
    Tap("MainCityWindow/Paid/wish/button/icon");
    Advance(1s);
    return UIManager::Instance().FindWindow<WishWindow>();
  }
};

TEST_F(WishWindowJourney, TheFreeWishComesWithoutAskingAndTheResultsWishAgain) {
  const auto well = OpenFromCity();
  ASSERT_TRUE(well);
  EXPECT_EQ(server->Received<CS_WishPoolInfo>().size(), 1u);
  // The first wish of the day is free: no cost and no count-down.
  EXPECT_TRUE(well->HasFree());
  EXPECT_TRUE(well->data.freeText->ActiveSelf());
  EXPECT_FALSE(well->data.onceCostObj->ActiveSelf());
  EXPECT_FALSE(well->data.countTimeText->node->ActiveSelf());
  EXPECT_EQ(well->data.left->itemlists.size(), 6u);
  EXPECT_EQ(well->data.right->itemlists.size(), 6u);
  Advance(3s);  // nothing counts down while the wish is free, so nothing asks again
  EXPECT_EQ(server->Received<CS_WishPoolInfo>().size(), 1u);
  Picture("WishWindow");

  // The card shows one of what was drawn, and one is what the bag gains.
  std::map<int, int64_t> before;
  for (const auto row : TableLoader::Config().WishPoolItem()) {
    if (row->Luck != 0) continue;
    for (const IntPair& prize : *ParseExcelStringTool::GetIntVec2(row->Item, ',', ':'))
      before[prize.x] = server->CurrentPlayer().Count(prize.x);
  }
  Tap("WishWindow/mainRoot/body/body/well/buttons/once/button");
  Frame(4);
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_EQ(server->Received<CS_WishPoolRoll>().size(), 1u);
  const auto results = UIManager::Instance().FindWindow<HeroAndItemRewardWindow>();
  ASSERT_TRUE(results);
  ASSERT_EQ(results->rewardView->Cards().size(), 1u);
  const auto& card = *results->rewardView->Cards()[0]->Data;
  EXPECT_EQ(card.RwNum, 1);
  ASSERT_TRUE(before.contains(card.RwId));
  for (const auto& [item, count] : before)
    EXPECT_EQ(server->CurrentPlayer().Count(item), count + (item == card.RwId ? 1 : 0)) << item;
  ASSERT_TRUE(Wish().records);
  EXPECT_EQ(Wish().records->records.size(), 1u);
  Advance(2s);

  // The pushed state starts the count-down to the next free wish, and a wish now asks first.
  EXPECT_FALSE(well->HasFree());
  EXPECT_TRUE(well->data.countTimeText->node->ActiveSelf());
  EXPECT_TRUE(results->onceCostObj->ActiveSelf());
  Tap("HeroAndItemRewardWindow/reward/buttons/again/button");
  Frame(3);
  EXPECT_TRUE(Shows("Wishes to make: 1. Spend"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_WishPoolRoll>().size(), 2u);
  Advance(2s);
  Tap("HeroAndItemRewardWindow/reward/buttons/confirm/button");
  Frame(2);

  // Ten wishes show ten cards and are never free.
  Tap("WishWindow/mainRoot/body/body/well/buttons/ten/button");
  Frame(3);
  EXPECT_TRUE(Shows("Wishes to make: 10. Spend"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  const auto ten = UIManager::Instance().FindWindow<HeroAndItemRewardWindow>();
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->rewardView->Cards().size(), 10u);
  Advance(8s);
  EXPECT_FALSE(ten->rewardView->isShowing());
  EXPECT_FALSE(ten->freeText->ActiveSelf());
  Picture("HeroAndItemRewardWindowTen");
  Tap("HeroAndItemRewardWindow/reward/buttons/confirm/button");
  Frame(2);
  EXPECT_EQ(Wish().records->records.size(), 12u);

  // Twelve wishes reach the first times award.
  Advance(1s);
  Picture("WishWindowAfterWishes");
}

// A wish that the server answers only after the wait gave up still shows what it drew, which the bag gains once.
TEST_F(WishWindowJourney, AWishAnsweredAfterItsWaitGaveUpShowsWhatItDrewOnce) {
  const auto well = OpenFromCity();
  ASSERT_TRUE(well);
  ASSERT_TRUE(well->HasFree());
  std::map<int, int64_t> before;
  for (const auto row : TableLoader::Config().WishPoolItem()) {
    if (row->Luck != 0) continue;
    for (const IntPair& prize : *ParseExcelStringTool::GetIntVec2(row->Item, ',', ':'))
      before[prize.x] = server->CurrentPlayer().Count(prize.x);
  }
  server->Withhold<CS_WishPoolRoll>();
  Tap("WishWindow/mainRoot/body/body/well/buttons/once/button");
  const auto waiting = [] { return ServerConnector::GameSvrMsgSender().IsWaiting(); };
  ASSERT_TRUE(RunUntil([&] { return !waiting(); }, 10s)) << "the wait gives up";
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroAndItemRewardWindow>());

  server->Restore<CS_WishPoolRoll>();
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_WishPoolRoll")));
  Frame(4);
  const auto results = UIManager::Instance().FindWindow<HeroAndItemRewardWindow>();
  ASSERT_TRUE(results) << "what the late answer drew is shown";
  ASSERT_EQ(results->rewardView->Cards().size(), 1u);
  const auto& card = *results->rewardView->Cards()[0]->Data;
  ASSERT_TRUE(before.contains(card.RwId));
  for (const auto& [item, count] : before)
    EXPECT_EQ(server->CurrentPlayer().Count(item), count + (item == card.RwId ? 1 : 0)) << item;
  ASSERT_TRUE(Wish().records);
  EXPECT_EQ(Wish().records->records.size(), 1u);
  Advance(2s);
  Picture("HeroAndItemRewardWindowLate");
  EXPECT_FALSE(well->HasFree());
}

// A wish that the server rolled as the line went, its answer lost with the line, which stays down past the heartbeat's
// time-out: only that answer names what came, so the well says that the line was lost and that what came is in the bag
// as the server says; the bag holds what the server gave, once, and the well reads again that the free wish is used.
TEST_F(WishWindowJourney, AWishWhoseAnswerTheLostLineTookSaysSoAndTheBagHoldsWhatCameOnce) {
  const auto well = OpenFromCity();
  ASSERT_TRUE(well);
  ASSERT_TRUE(well->HasFree());
  std::map<int, int64_t> before;
  for (const auto row : TableLoader::Config().WishPoolItem()) {
    for (const IntPair& prize : *ParseExcelStringTool::GetIntVec2(row->Item, ',', ':'))
      before[prize.x] = server->CurrentPlayer().Count(prize.x);
  }
  server->Withhold<CS_WishPoolRoll>();
  Tap("WishWindow/mainRoot/body/body/well/buttons/once/button");
  Advance(1s);
  constexpr std::string_view kTold =
      "The line was lost: what the wishes brought is in your bag, but not in the record.";
  bool told = false;
  LineDropsWithTheAnswerTo<CS_WishPoolRoll>(true, 30s, [&] {
    if (told) return;
    told = Shows(kTold);
    if (told) Picture("WishWindowLineLostTip");
  });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(told) << AllTexts();
  EXPECT_EQ(server->Received<CS_WishPoolRoll>().size(), 2u)
      << "the tap's and the server's doing of it; nothing sent again";
  int64_t gained = 0;
  for (const auto& [item, count] : before) {
    gained += server->CurrentPlayer().Count(item) - count;
    EXPECT_EQ(UIUtils::GetItemNumByConfigId(item), server->CurrentPlayer().Count(item)) << item;
  }
  EXPECT_EQ(gained, 1) << "one wish, one prize";
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroAndItemRewardWindow>());
  EXPECT_TRUE(!Wish().records || Wish().records->records.empty());
  EXPECT_FALSE(well->HasFree()) << "the well reads again what the server holds";
  Picture("WishWindowAfterTheLostLine");
}

// The results of a paid wish, compared action by action with a fresh copy as the random play compares them, are not
// opened again by the taps that opened them: those taps wish, and a comparison never acts for the player.
TEST_F(WishWindowJourney, AComparisonOfAPaidWishsResultsNeverWishesAgain) {
  comparesFreshness = false;  // compared here, as the random play compares
  const auto well = OpenFromCity();
  ASSERT_TRUE(well);
  const auto act = [&](const std::string& path) {
    const test::Spot spot(Find(path));
    Fresh().BeginAction();
    Tap(spot);
    Frame(4);
    Fresh().EndAction(spot);
    Fresh().BeginAction();
    Advance(2s);
    Fresh().EndAction({});
  };
  act("WishWindow/mainRoot/body/body/well/buttons/once/button");  // the free wish
  act("HeroAndItemRewardWindow/reward/buttons/confirm/button");
  ASSERT_FALSE(well->HasFree());
  act("WishWindow/mainRoot/body/body/well/buttons/once/button");
  ASSERT_TRUE(Shows("Wishes to make: 1. Spend"));
  act("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(UIManager::Instance().FindWindow<HeroAndItemRewardWindow>());
  ASSERT_EQ(server->Received<CS_WishPoolRoll>().size(), 2u);
  const std::string kept = server->CurrentPlayerSaved();

  EXPECT_FALSE(Fresh().CompareTheTop()) << "not compared";
  EXPECT_EQ(Fresh().skipped["what opened it changed what the server keeps: HeroAndItemRewardWindow"], 1);
  Frame(4);
  EXPECT_EQ(server->Received<CS_WishPoolRoll>().size(), 2u) << "no wish made for the comparison";
  EXPECT_EQ(server->CurrentPlayerSaved(), kept);
  EXPECT_EQ(Wish().records->records.size(), 2u);
  EXPECT_TRUE(UIManager::Instance().FindWindow<HeroAndItemRewardWindow>()) << "left open as it was";
}

// The well's button carries a badge while a free wish is ready, from the first sight of the city, and again once the
// day's wait for the next one is over.
TEST_F(WishWindowJourney, TheWellsBadgeLightsWhileAFreeWishIsReady) {
  UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
  Frame(3);
  const auto badge = [&] { return IsShown("MainCityWindow/Paid/wish/button/badge/dot"); };
  EXPECT_TRUE(badge()) << "the day's free wish";
  Picture("MainCityWindowWishReady");
  Tap("MainCityWindow/Paid/wish/button/icon");
  Advance(1s);
  ASSERT_TRUE(IsShown("WishWindow"));
  Tap("WishWindow/mainRoot/body/body/well/buttons/once/button");
  Frame(4);
  Advance(2s);
  Tap("HeroAndItemRewardWindow/reward/buttons/confirm/button");
  Frame(2);
  UIManager::Instance().FinishWindow<WishWindow>();
  Frame(3);
  ASSERT_TRUE(IsShown("MainCityWindow"));
  EXPECT_FALSE(badge()) << "the free wish is spent";
  // A day goes by, as the client's estimate of the server's clock follows it.
  const auto passTime = [](std::chrono::milliseconds span) {
    engine::Clock::Advance(span);
    ServerConnector::GameSvrTime().SetTime(ServerConnector::GameSvrTime().ClientTimeMillisecond() + span.count());
  };
  passTime(24h - 5s);
  Advance(2s);
  EXPECT_FALSE(badge()) << "a day's wait, less a few seconds";
  Advance(5s);
  EXPECT_TRUE(badge()) << "the next free wish is ready";

  // And after a night away, from the first sight of the city.
  DismissNotices();
  Tap("MainCityWindow/Paid/wish/button/icon");
  Advance(1s);
  Tap("WishWindow/mainRoot/body/body/well/buttons/once/button");
  Frame(4);
  Advance(2s);
  UIManager::Instance().FinishAllWindow();
  LogOut();
  passTime(25h);
  LogIn();
  UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true})->InitButtonState(true);
  Frame(3);
  EXPECT_TRUE(badge()) << "the free wish that came while away";
}

TEST_F(WishWindowJourney, TheLinksOpenThePrizesTheRecordAndTheShop) {
  const auto well = OpenFromCity();
  ASSERT_TRUE(well);
  Tap("WishWindow/mainRoot/body/body/side/links/prizes");
  Frame(3);
  const auto prizes = UIManager::Instance().FindWindow<WishPoolWindow>();
  ASSERT_TRUE(prizes);
  EXPECT_EQ(prizes->define->Luck, 0);
  // "Bundle of Timber" takes two lines, inside the window's frame.
  test::ExpectItemNamesWithin(prizes->node, CanvasSpace::ScreenRect(Find("WishPoolWindow/mainRoot")), -6);
  Picture("WishPoolWindow");
  UIManager::Instance().FinishWindow<WishPoolWindow>();
  Frame(2);
  Tap("WishWindow/mainRoot/body/body/side/links/record");
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<WishRecordWindow>());
  UIManager::Instance().FinishWindow<WishRecordWindow>();
  Frame(2);
  Tap("WishWindow/mainRoot/body/body/side/links/shop");
  Frame(4);
  const auto shop = UIManager::Instance().FindWindow<WishShopWindow>();
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->itemlists.size(), 4u);
}

}  // namespace
}  // namespace game
