#include "city/hospital/HealSpeedMenu.h"
#include "city/hospital/HospitalManager.h"
#include "city/hospital/window/HospitalWindow.h"
#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/io/Clock.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "items/rewards/GameResourceSupllyWindow.h"
#include "platform/analytics/Leaderboard.h"
#include "platform/services/LocalServices.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Hospital.h"
#include "tests/troops/TroopsJourney.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

class HospitalWindowJourney : public TroopsJourney {
 protected:
  Ref<HospitalWindow> Open() {
    HospitalManager::openHospitalWindow();
    Frame(3);
    return Find("HospitalWindow")->Get<HospitalWindow>();
  }
};

TEST_F(HospitalWindowJourney, ChosenCountsSetTheCostsAndAHealingCountsDown) {
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000,10:1000");
  server->RunCommand("wound 1001 40");
  server->RunCommand("wound 2001 20");
  Frame(2);
  const auto window = Open();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("Infirmary")) << "the window is named as the building that opens it";
  ASSERT_EQ(window->leftList.Count(), 2);
  EXPECT_EQ(window->SoldierNumTxt->Value(), "60/2000");
  // 40 × 5 s and 20 × 5 s; food 25 each.
  EXPECT_EQ(window->resNeedDic.Get(13, 0), 1500);
  EXPECT_TRUE(window->isResEnough);
  Picture("HospitalWindow");

  // Nothing chosen: nothing is sent.
  Tap("HospitalWindow/selectAll");
  EXPECT_EQ(window->SelectAllTxt->Value(), "Select all");
  EXPECT_EQ(window->resNeedDic.Get(13, 0), 0);
  Tap("HospitalWindow/choosing/heal");
  EXPECT_TRUE(Shows("Choose the soldiers to heal first."));
  EXPECT_TRUE(server->Received<CS_Treatment>().empty());

  Tap("HospitalWindow/selectAll");
  EXPECT_TRUE(CanTap(
      window->soldierParent->Children()[0]->Get<HospitalInjuredListViewItem>()->NumInputSlider->RightButton->node));
  window->leftList[1]->curNum.SetValue(10);
  EXPECT_EQ(window->resNeedDic.Get(13, 0), 1250);
  Advance(3s);
  Tap("HospitalWindow/choosing/heal");
  Frame(3);
  ASSERT_EQ(server->Received<CS_Treatment>().size(), 1u);
  EXPECT_EQ(server->Received<CS_Treatment>().back()->TreatmentData.size(), 2u);
  EXPECT_EQ(server->Received<CS_Treatment>().back()->TrainMode, 0);
  const auto current = Find("HospitalWindow")->Get<HospitalWindow>();
  EXPECT_TRUE(current->inHealingMask->ActiveSelf());
  EXPECT_EQ(current->SoldierNumTxt->Value(), "50");
  // The counts in a running healing are settled: no row's chooser takes a tap.
  int rows = 0;
  for (const Ref<Node>& row : current->soldierParent->Children()) {
    if (!row->ActiveSelf()) continue;
    ++rows;
    const auto chooser = row->Get<HospitalInjuredListViewItem>()->NumInputSlider;
    for (const Ref<Node> part : {chooser->RightButton->node, chooser->LeftButton->node, chooser->SliderView->node}) {
      EXPECT_FALSE(CanTap(part)) << part->Path();
    }
  }
  EXPECT_EQ(rows, 2);
  Advance(10s);
  Picture("HospitalWindowHealing");
  Advance(300s);
  EXPECT_FALSE(GameDocument::Instance()->HospitalManager->Hospital->inHeal());
}

// Deselect all empties every row's chooser, as its cost says; a count typed afterwards is what heals, and the other
// row still reads nought.
TEST_F(HospitalWindowJourney, DeselectAllEmptiesEveryChooserAndATypedCountIsWhatHeals) {
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000,10:1000");
  server->RunCommand("wound 1001 50");
  server->RunCommand("wound 2001 40");
  Frame(2);
  const auto window = Open();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->leftList.Count(), 2);
  const auto chooser = [&](int row) {
    return window->soldierParent->Children()[row]->Get<HospitalInjuredListViewItem>()->NumInputSlider;
  };
  const auto shown = [&](int row) {
    return std::pair(chooser(row)->NumInput->Text(), chooser(row)->SliderView->Value());
  };
  EXPECT_EQ(shown(0), std::pair(std::string("50"), 50.f));
  EXPECT_EQ(shown(1), std::pair(std::string("40"), 40.f));

  Tap("HospitalWindow/selectAll");
  EXPECT_TRUE(IsShown("HospitalWindow/choosing/nothingToPay"));
  EXPECT_EQ(shown(0), std::pair(std::string("0"), 0.f));
  EXPECT_EQ(shown(1), std::pair(std::string("0"), 0.f));
  Picture("HospitalWindowDeselected");

  Type(chooser(0)->NumInput->node, "10");
  Frame(2);
  EXPECT_EQ(shown(0), std::pair(std::string("10"), 10.f));
  EXPECT_EQ(shown(1), std::pair(std::string("0"), 0.f));
  EXPECT_EQ(window->resNeedDic.Get(13, 0), 250);  // 10 × 25 food
  Picture("HospitalWindowTyped");
  Tap("HospitalWindow/choosing/heal");
  Frame(3);
  ASSERT_EQ(server->Received<CS_Treatment>().size(), 1u);
  const auto& sent = server->Received<CS_Treatment>().back()->TreatmentData;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::pair(sent[0]->Id, sent[0]->Num), std::pair(1001, 10));

  // Once the question of a new choice comes again, every row is back at its whole count.
  Advance(120s);
  const auto again = Find("HospitalWindow")->Get<HospitalWindow>();
  ASSERT_EQ(again->leftList.Count(), 2);
  const auto first = again->soldierParent->Children()[0]->Get<HospitalInjuredListViewItem>()->NumInputSlider;
  EXPECT_EQ(first->NumInput->Text(), "40");
}

// Only kinds with someone wounded are rows: one healed or given up in full goes, and the count and costs follow.
TEST_F(HospitalWindowJourney, AKindWithNoOneLeftToHealLeavesTheList) {
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000,10:1000");
  server->RunCommand("wound 1001 40");
  server->RunCommand("wound 2001 20");
  Frame(2);
  const auto rowNames = [&] {
    List<std::string> names;
    for (const auto& row : Find("HospitalWindow")->Get<HospitalWindow>()->leftList) {
      names.push_back(ToLanguage(ToSoldierDefine(row->id)->NameId));
    }
    return names;
  };
  auto window = Open();
  ASSERT_EQ(window->leftList.Count(), 2);
  // The row names its soldiers after the window's own word; the level mark of the hero rows is another text.
  EXPECT_EQ(TextOf("HospitalWindow/soldierRow(Clone)/name"), "Wounded " + rowNames()[0]);

  // The second kind given up in full: the server's update leaves the first alone.
  window->leftList[0]->curNum.SetValue(0);
  Tap("HospitalWindow/choosing/giveUp");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  window = Find("HospitalWindow")->Get<HospitalWindow>();
  ASSERT_EQ(window->leftList.Count(), 1);
  EXPECT_EQ(window->leftList[0]->id, 1001);
  EXPECT_EQ(window->SoldierNumTxt->Value(), "40/2000");
  EXPECT_EQ(window->resNeedDic.Get(13, 0), 1000);  // 40 × 25 food
  Picture("HospitalWindowOneKind");

  // A server that still lists a kind with no one in it: that kind has no row, and with nobody left the window is empty.
  server->Push(SC_SoldInfo{.SoldInjured = {New<SoldBean>(SoldBean{.SoldId = 2001, .SoldNum = 0}),
                                           New<SoldBean>(SoldBean{.SoldId = 1001, .SoldNum = 40})}});
  Frame(3);
  EXPECT_EQ(Find("HospitalWindow")->Get<HospitalWindow>()->leftList.Count(), 1);
  server->Push(SC_SoldInfo{.SoldInjured = {New<SoldBean>(SoldBean{.SoldId = 1001, .SoldNum = 0})}});
  Frame(3);
  window = Find("HospitalWindow")->Get<HospitalWindow>();
  EXPECT_TRUE(window->leftList.empty());
  EXPECT_TRUE(window->emptyObj->ActiveSelf());
  EXPECT_EQ(window->SoldierNumTxt->Value(), "0/2000");
  // With nothing to choose, the chooser's buttons are all grey and take no tap, select all among them.
  for (const auto* button : {"selectAll", "choosing/giveUp", "choosing/heal", "choosing/healNow"}) {
    EXPECT_FALSE(CanTap(Concat("HospitalWindow/", button))) << button;
  }
  Picture("HospitalWindowEmpty");
}

// A window covered by another misses the hospital's changes while it is out of sight: shown again, it reads the
// hospital anew, so that the soldiers wounded meanwhile have their rows.
TEST_F(HospitalWindowJourney, AWindowShownAgainShowsTheWoundedThatCameWhileItWasCovered) {
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000,10:1000");
  server->RunCommand("wound 1001 40");
  Frame(2);
  const auto window = Open();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->leftList.Count(), 1);
  UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen)->Show("Royal Decree", "The walls hold.");
  Frame(2);
  EXPECT_FALSE(window->node->ActiveInHierarchy());
  server->RunCommand("wound 2001 20");
  Frame(3);
  Advance(400ms);
  Tap("MessageBoxWindow/close");
  Frame(2);
  const auto shown = Find("HospitalWindow")->Get<HospitalWindow>();
  ASSERT_TRUE(shown->node->ActiveInHierarchy());
  EXPECT_EQ(shown->leftList.Count(), 2);
  EXPECT_EQ(shown->SoldierNumTxt->Value(), "60/2000");
}

// The time left counts the whole seconds gone since the state came, to its millisecond, as the server's own count
// does: a state that came early in a second and is read late in the next one has lost one second, not two.
TEST_F(HospitalWindowJourney, TheTimeLeftCountsTheWholeSecondsGoneSinceTheStateCame) {
  const auto fraction = [] { return Clock::UnixMilliseconds() % 1000; };
  ASSERT_TRUE(RunUntil([&] { return fraction() >= 420 && fraction() < 480; }, 2s));
  HospitalManager& manager = *GameDocument::Instance()->HospitalManager;
  manager.OnHospitalDataUpdate(New<SC_HospitalInfo>(SC_HospitalInfo{
      .TreatTime = 100, .Capacity = 2000, .TreatData = {New<SoldTreatData>(SoldTreatData{.SoldId = 1001, .Num = 5})}}));
  const int64_t came = Clock::UnixMilliseconds();
  ASSERT_TRUE(RunUntil([&] { return Clock::UnixMilliseconds() - came >= 1090; }, 2s));
  // Between 1.09 and 1.2 s gone, into the second half of the next second: 99 whole seconds are left.
  EXPECT_EQ(manager.Hospital->healNeedTime(), 99);
}

// A resource short of what the chosen healing needs shows its "+", which opens the supply window for that resource
// and the amount needed.
TEST_F(HospitalWindowJourney, AShortResourcesPlusOpensItsSupplyWindowForTheAmountNeeded) {
  server->RunCommand("grant 14:100000,15:100000,16:100000");
  server->RunCommand("set 13 300");
  server->RunCommand("wound 1001 40");  // 40 × 25 food
  Frame(2);
  const auto window = Open();
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->isResEnough);
  Ref<HospitalResItem> food;
  for (const auto& row : window->leftResItems) {
    if (row->resType == ItemResType::Food) food = row;
  }
  ASSERT_TRUE(food);
  EXPECT_FALSE(food->IsEnough);
  Picture("HospitalWindowShort");
  Tap(food->NotEnoughButton->node);
  Frame(3);
  const auto supply = UIManager::Instance().FindWindow<GameResourceSupllyWindow>();
  ASSERT_TRUE(supply);
  EXPECT_TRUE(Shows("Food Supply"));
  EXPECT_EQ(supply->AimNumber, 1000);
  EXPECT_TRUE(supply->node->ActiveInHierarchy());
}

// Once the time has run out on the device clock, before the server's end message, the speed-up's count goes below 0
// while the hospital's own count stays at 0.
TEST_F(HospitalWindowJourney, TheSpeedUpsTimeLeftGoesBelowNoughtBeforeTheEndMessage) {
  HospitalManager& manager = *GameDocument::Instance()->HospitalManager;
  HealSpeedMenu menu;
  HospitalTipProgressBehavior tip;
  EXPECT_EQ(menu.RemainingTime(), 0) << "no healing runs";
  manager.OnHospitalDataUpdate(New<SC_HospitalInfo>(SC_HospitalInfo{
      .TreatTime = 2, .Capacity = 2000, .TreatData = {New<SoldTreatData>(SoldTreatData{.SoldId = 1001, .Num = 5})}}));
  EXPECT_EQ(menu.RemainingTime(), 2);
  Advance(5s);
  EXPECT_EQ(manager.Hospital->healNeedTime(), 0);
  EXPECT_EQ(menu.RemainingTime(), -3);
  EXPECT_EQ(tip.DataSource(), -3);
}

TEST_F(HospitalWindowJourney, ARefusedHealingShowsItsTip) {
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
  server->RunCommand("wound 1001 5");
  Frame(2);
  ASSERT_TRUE(Open());
  server->Answer<CS_Treatment>(SC_Treatment{.Result = 0});
  Tap("HospitalWindow/choosing/heal");
  Frame(3);
  EXPECT_TRUE(Shows("The healing could not start. Please try again."));
}

TEST_F(HospitalWindowJourney, EveryPressOfHealReportsTheFirstHealingAchievementEvenWhenNothingIsSent) {
  LocalServices& local = OutsideServices::Local();
  local.games.signIn = LocalServices::Outcome::Succeed;
  ExpectError("Init Leaderboard");  // the service logs its sign-in as errors
  ExpectError("current Logged");
  const Task<> signIn = Leaderboard::Instance().InitGooglePlayService();
  RunUntil([&] { return signIn.IsDone(); });
  ASSERT_TRUE(Leaderboard::Instance().IsLogged());
  const std::string firstCure =
      "progress 100 " + Leaderboard::Instance().Config()->GetEventData(LeaderboardEventEnum::FirstCure)->eventValue;
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
  server->RunCommand("wound 1001 5");
  Frame(2);
  ASSERT_TRUE(Open());
  local.games.reports.clear();

  // Nothing chosen, then a refusal, then a healing: three presses, three reports.
  Tap("HospitalWindow/selectAll");
  Tap("HospitalWindow/choosing/heal");
  EXPECT_TRUE(server->Received<CS_Treatment>().empty());
  Tap("HospitalWindow/selectAll");
  server->Answer<CS_Treatment>(SC_Treatment{.Result = 0});
  Tap("HospitalWindow/choosing/heal");
  Advance(1s);  // the button holds a moment after its reply
  Tap("HospitalWindow/choosing/heal");
  Frame(3);
  EXPECT_EQ(server->Received<CS_Treatment>().size(), 2u);
  EXPECT_THAT(local.games.reports, testing::ElementsAre(firstCure, firstCure, firstCure));
}

}  // namespace
}  // namespace game
