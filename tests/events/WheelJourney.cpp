#include <map>

#include "config/items/ItemIds.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/wheel/DialPage.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Lottery.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

// A prize's item: none names gold.
int ItemOf(const DialAward& award) { return award.ItemId == 0 ? kGold : award.ItemId; }

class WheelJourney : public test::SignedInOverCityTest {
 protected:
  WheelJourney() { Prepare(); }
  void Prepare() {
    TabPageHub::Init();
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }
  // How many of each of the wheel's prizes the lord holds on the server.
  std::map<int, int64_t> PrizesHeld(const DialPage& page) {
    std::map<int, int64_t> held;
    for (const auto& award : page.Awards) held[ItemOf(*award)] = server->CurrentPlayer().Count(ItemOf(*award));
    return held;
  }
  Ref<DialPage> Open() {
    TabPageHub::Open(BusinessActivity::DialCode);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<DailyActivityWindow>();
    return window ? window->GetPage<DialPage>() : Ref<DialPage>();
  }
  void SpinUntilIdle(const DialPage& page) {
    for (int i = 0; i < 400 && page.IsBusy; ++i) Advance(0.1s);
  }
};

TEST_F(WheelJourney, OneDrawStopsOnTheServersPrizeAndTheWheelCannotBeLeftWhileItTurns) {
  const Ref<DialPage> page = Open();
  ASSERT_TRUE(page);
  ASSERT_EQ(page->Awards.Count(), 8);
  EXPECT_EQ(page->RemianTxt->Value(), "15");
  EXPECT_EQ(page->RemianFreeTxt->Value(), "1");
  EXPECT_TRUE(page->redpointTen->ActiveSelf());
  EXPECT_EQ(Find("wheel/prizes/prize0/name")->Get<Text>()->Value(), "100 Gold");
  Picture("DialPage");
  // Every prize's item as the stand-in holds it, so that the one drawn is seen paid once and nothing else.
  const std::map<int, int64_t> before = PrizesHeld(*page);

  Tap("side/buttons/one");
  Frame(3);
  ASSERT_TRUE(page->IsBusy);
  EXPECT_FALSE(page->AllowExit());
  Picture("DialPageSpinning");
  Tap("side/buttons/ten");
  Frame();
  EXPECT_TRUE(Shows("Finish what you started on this page before you leave it."));
  EXPECT_TRUE(server->Received<CS_DialDraw>().size() == 1);
  EXPECT_EQ(page->RemianFreeTxt->Value(), "1");  // the panel after the draw waits for the wheel

  SpinUntilIdle(*page);
  ASSERT_FALSE(page->IsBusy);
  ASSERT_EQ(page->_historyAwards.Count(), 1);
  const int slot = page->IndexOf(*page->_historyAwards[0]);
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(page->SelectedSymbol[slot]->ActiveSelf());
  const DialAward& won = *page->_historyAwards[0];
  for (const auto& [item, count] : before) {
    EXPECT_EQ(server->CurrentPlayer().Count(item), count + (item == ItemOf(won) ? won.ItemNum : 0)) << item;
  }
  const float off = std::remainder(page->_currentAngle - page->Angle() * static_cast<float>(slot), 360.0f);
  EXPECT_LE(std::abs(off), page->Angle() * page->AngleRandomRatio + 0.01f);  // under the pointer
  Frame(2);
  EXPECT_EQ(page->RemianFreeTxt->Value(), "0");
  Advance(3s);
  Picture("DialPageWon");
}

TEST_F(WheelJourney, TenDrawsAnnounceEachPrizeAndTheHistorySurvivesARestart) {
  Ref<DialPage> page = Open();
  ASSERT_TRUE(page);
  Tap("side/buttons/ten");
  Frame(2);
  SpinUntilIdle(*page);
  ASSERT_EQ(page->_historyAwards.Count(), 10);
  EXPECT_EQ(page->RemianTxt->Value(), "6");  // the free draw went first
  EXPECT_FALSE(page->redpointTen->ActiveSelf());

  Tap("side/counts/mine");
  Frame(3);
  const auto records = UIManager::Instance().FindWindow<DialMyRecordWindow>();
  ASSERT_TRUE(records);
  EXPECT_EQ(records->RecordListView->DataCount(), 10);
  Picture("DialMyRecordWindow");
  UIManager::Instance().FinishAllWindow();  // the page goes, and keeps its history
  Frame(2);

  LogOut();
  LogIn();
  Prepare();
  page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->_historyAwards.Count(), 10);
}

// A draw that the server answers only after the wait gave up still turns the wheel to its prize, pays it once and
// keeps it among "My prizes"; a tap after the time-out's tip draws nothing more.
TEST_F(WheelJourney, ADrawAnsweredAfterItsWaitGaveUpTurnsTheWheelToItsPrizeOnce) {
  const Ref<DialPage> page = Open();
  ASSERT_TRUE(page);
  const std::map<int, int64_t> before = PrizesHeld(*page);
  server->Withhold<CS_DialDraw>();
  Tap("side/buttons/one");
  const auto waiting = [] { return ServerConnector::GameSvrMsgSender().IsWaiting(); };
  ASSERT_TRUE(RunUntil([&] { return !waiting(); }, 10s)) << "the wait gives up";
  Frame(2);
  EXPECT_TRUE(page->_historyAwards.empty());
  Advance(3s);
  Tap("side/buttons/one");  // as the tip says
  Frame(2);
  EXPECT_EQ(server->Received<CS_DialDraw>().size(), 1u);
  EXPECT_TRUE(Shows("Finish what you started on this page before you leave it."));

  server->Restore<CS_DialDraw>();
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_DialDraw")));
  SpinUntilIdle(*page);
  ASSERT_FALSE(page->IsBusy);
  ASSERT_EQ(page->_historyAwards.Count(), 1);
  const DialAward& won = *page->_historyAwards[0];
  const int slot = page->IndexOf(won);
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(page->SelectedSymbol[slot]->ActiveSelf());
  for (const auto& [item, count] : before) {
    EXPECT_EQ(server->CurrentPlayer().Count(item), count + (item == ItemOf(won) ? won.ItemNum : 0)) << item;
  }
  Advance(3s);
  Picture("DialPageWonLate");
  Tap("side/counts/mine");
  Frame(3);
  const auto records = UIManager::Instance().FindWindow<DialMyRecordWindow>();
  ASSERT_TRUE(records);
  EXPECT_EQ(records->RecordListView->DataCount(), 1);
}

// A draw that the server made as the line went, its answer lost with the line, which stays down past the heartbeat's
// time-out: only that answer names the prize, so the page says that the line was lost and that the prize is in the bag
// as the server says; the bag holds one prize, once, and the page takes draws again.
TEST_F(WheelJourney, ADrawWhoseAnswerTheLostLineTookSaysSoAndTheBagHoldsThePrizeOnce) {
  const Ref<DialPage> page = Open();
  ASSERT_TRUE(page);
  const std::map<int, int64_t> before = PrizesHeld(*page);
  server->Withhold<CS_DialDraw>();
  Tap("side/buttons/one");
  Advance(1s);
  constexpr std::string_view kTold = "The line was lost: the spin's prize is in your bag, but not in My prizes.";
  bool told = false;
  LineDropsWithTheAnswerTo<CS_DialDraw>(true, 30s, [&] {
    if (told) return;
    told = Shows(kTold);
    if (told) Picture("DialPageLineLostTip");
  });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(told) << AllTexts();
  EXPECT_FALSE(page->IsBusy);
  EXPECT_TRUE(page->_historyAwards.empty());
  EXPECT_EQ(server->Received<CS_DialDraw>().size(), 2u) << "the tap's and the server's doing of it; nothing sent again";
  int won = 0;
  for (const auto& [item, count] : before) {
    won += server->CurrentPlayer().Count(item) != count ? 1 : 0;
    EXPECT_EQ(UIUtils::GetItemNumByConfigId(item), server->CurrentPlayer().Count(item)) << item;
  }
  EXPECT_LE(won, 2) << "one draw";  // its prize, and the gold it cost when the prize is not gold
  EXPECT_GE(won, 1);
  Picture("DialPageAfterTheLostLine");
}

TEST_F(WheelJourney, AWrongPrizeListIsLoggedAndTheWheelKeepsItsPrizes) {
  const Ref<DialPage> page = Open();
  ASSERT_TRUE(page);
  const auto before = page->Awards;
  SC_DialPanel seven{.Num = 3};
  for (int i = 0; i < 7; ++i) seven.Awards.push_back(New<DialAward>(DialAward{.Idx = i, .ItemNum = 1}));
  ExpectError("DialWindow::奖品数量必须为8 当前为7");
  server->Push(seven);
  Frame(3);
  EXPECT_EQ(page->Awards, before);
  EXPECT_EQ(page->RemianTxt->Value(), "3");  // the rest of the panel holds
  SC_DialPanel unknown = seven;
  unknown.Awards.push_back(New<DialAward>(DialAward{.Idx = 7, .ItemId = 404404, .ItemNum = 1}));
  ExpectError("names no item");
  server->Push(unknown);
  Frame(3);
  EXPECT_EQ(page->Awards, before);

  // A draw that is not answered leaves the wheel free again, once its answer can no longer come.
  server->Withhold<CS_DialDraw>();
  Tap("side/buttons/one");
  Advance(25s);
  EXPECT_FALSE(page->IsBusy);
  EXPECT_TRUE(page->AllowExit());
}

TEST_F(WheelJourney, ASlotIsReachedAtItsAngleWithTheExtraTurns) {
  const Ref<DialPage> page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->Angle(), 45);
  EXPECT_GT(page->SpeedCurve.Evaluate(0), 0);  // the wheel always comes to its stop
  page->AngleRandomRatio = 0;
  page->_currentAngle = 0;
  const auto spin = page->DialToIndex(3, DialPage::DialConfig{.AddCircle = 2, .Speed = 900, .SpeedRange = 360});
  RunUntil([&] { return !spin.IsPending(); });
  EXPECT_NEAR(page->_currentAngle, 135, 0.01);
  EXPECT_NEAR(page->RotatorParent->LocalEuler().z, 135, 0.05);  // 855 degrees, two turns and three slots
  EXPECT_TRUE(page->SelectedSymbol[3]->ActiveSelf());
}

}  // namespace
}  // namespace game
