#include "city/hud/AdditiveTypeDefine.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/window/SoldierAttrPanel.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierOperationPanel.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Pointers.h"
#include "engine/text/Text.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/GameResourceSupllyWindow.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Player.h"
#include "tests/troops/TroopsJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/ScrollHelpers.h"
#include "ui/widgets/ProgressBars.h"

namespace game {
namespace {

constexpr int32_t kBladeCamp = 103;

class SoldierCampJourney : public TroopsJourney {
 protected:
  Ref<SoldierCampWindow> Open(int land, int type) {
    Ref<SoldierCampWindow> window;
    UIManager::Instance().OpenWindow<SoldierCampWindow>(
        [&](Ref<SoldierCampWindow> opened) {
          window = opened;
          opened->Set(land, type, true, -1, nullptr, 0);
        },
        {});
    Frame(3);
    return window;
  }
};

TEST_F(SoldierCampJourney, TheHighestTrainableKindIsShownAndABatchTrainsToTheEnd) {
  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  Frame(2);
  const auto window = Open(kBladeCamp, 1);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->listGo.Count(), 3);
  // Only the first kind trains in a camp of level 1; the others show the level they need.
  EXPECT_EQ(window->currSoldier->soldierId, 1001);
  EXPECT_TRUE(window->listGo[0]->selectedState->ActiveSelf());
  EXPECT_TRUE(window->listGo[1]->lock_go->ActiveSelf());
  EXPECT_EQ(window->listGo[2]->soldierName->Value(), "Requires 6.");
  Picture("SoldierCampWindow");

  const auto& panel = *window->soldierOperationPanel;
  EXPECT_EQ(panel.productNum, 100);  // the camp's limit; resources for more are held
  // The order's sum says what each figure is: the chosen count under its own label, then the time.
  std::vector<std::string> sum;
  for (const Ref<Text>& words : Find("SoldierCampWindow/order/idle/sum")->GetAllInChildren<Text>())
    sum.push_back(words->PlainText());
  EXPECT_EQ(sum, (std::vector<std::string>{"Soldiers", "100", "Time", "00:16:40"}));
  EXPECT_EQ(CutTexts("SoldierCampWindow/order/idle/sum"), std::vector<std::string>{});
  EXPECT_EQ(BrokenWords("SoldierCampWindow/order/idle/sum"), std::vector<std::string>{});
  EXPECT_FALSE(panel.CheckRes());
  EXPECT_TRUE(window->currSoldier->CanTraining());
  Tap("SoldierCampWindow/order/idle/train");
  Frame(2);
  const auto sent = server->Received<CS_Training>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back()->Produce, 100);
  EXPECT_EQ(sent.back()->TrainMode, 0);
  Frame(2);
  EXPECT_TRUE(panel.go_Training->ActiveSelf());
  EXPECT_EQ(panel.trainingSoldierCount->Value(), "100");
  Advance(10s);
  EXPECT_NEAR(panel.trainingSlider->Percent, 0.01f, 0.005f);
  Picture("SoldierCampWindowTraining");
  // The result's tip names the kind and the batch.
  Advance(985s);
  EXPECT_TRUE(RunUntil([&] { return Shows("Swordsmen ×100 have finished training."); }, 15s));
  EXPECT_TRUE(panel.go_Idle->ActiveSelf());
}

// A quick second tap on the notice's Confirm of training at once for gold, coming as the notice closes, lands on
// nothing: the count chooser beneath keeps its count, and one batch is trained and paid for.
TEST_F(SoldierCampJourney, ADoubleTapOnTrainNowsConfirmLeavesTheCountBeneathAsItWas) {
  server->RunCommand("grant 10:5000,13:5000,14:5000,15:5000,16:5000");
  Frame(2);
  const auto window = Open(kBladeCamp, 1);
  ASSERT_TRUE(window);
  const auto& panel = *window->soldierOperationPanel;
  ASSERT_EQ(panel.productNum, 100);
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap("SoldierCampWindow/order/idle/gold");
  Frame(2);
  ASSERT_TRUE(IsShown("MsgWindow/ConfirmBtn"));
  const Vec2 spot = CenterOf("MsgWindow/ConfirmBtn");
  QuickTaps("MsgWindow/ConfirmBtn", {70ms});
  Frame(5);
  EXPECT_FALSE(IsShown("MsgWindow"));
  // What the second tap met once the notice had gone.
  const Ref<Node> beneath = engine::Pointers::Raycast(spot).node;
  ASSERT_TRUE(beneath && beneath->IsUnder(Find("SoldierCampWindow"))) << "nothing of the camp lies beneath";
  EXPECT_EQ(panel.productNum, 100) << "the tap meant for Confirm set the count at " << beneath->Path();
  ASSERT_EQ(server->Received<CS_Training>().size(), 1u);
  EXPECT_EQ(server->Received<CS_Training>().back()->Produce, 100);
  EXPECT_EQ(server->Received<CS_Training>().back()->TrainMode, 1);
  EXPECT_LT(server->CurrentPlayer().Count(10), gold);
}

TEST_F(SoldierCampJourney, ACancelSendsTheKindInTheWindowRatherThanTheBatchs) {
  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  Frame(2);
  const auto window = Open(kBladeCamp, 1);
  ASSERT_TRUE(window);
  Tap("SoldierCampWindow/order/idle/train");
  Frame(2);
  ASSERT_TRUE(window->soldierOperationPanel->go_Training->ActiveSelf());
  Drag("SoldierCampWindow/kinds", {-300, 0});
  Frame(3);
  ASSERT_EQ(window->currSoldier->soldierId, 1003);
  Tap("SoldierCampWindow/order/training/actions/cancel");
  Frame(2);
  ASSERT_TRUE(Shows("Cancel this training? It stops at once, and everything it was charged comes back.")) << AllTexts();
  Picture("TrainingCancelQuestion");
  Tap("MsgWindow/ConfirmBtn");
  Frame(2);
  const auto cancel = server->Received<CS_Training>().back();
  EXPECT_EQ(cancel->Produce, 0);
  EXPECT_EQ(cancel->Id, 1003);
}

TEST_F(SoldierCampJourney, ADragPicksTheKindItEndsOnAndTheOwnedCountTakesAKindsLaterRecord) {
  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  Frame(2);
  const auto window = Open(kBladeCamp, 1);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->currSoldier->soldierId, 1001);
  // Dragged two entries to the left, the strip snaps to the third kind and shows it.
  Drag("SoldierCampWindow/kinds", {-300, 0});
  Frame(3);
  EXPECT_EQ(window->centerOnChild->CurCenterChildIndex(), 2);
  EXPECT_EQ(window->currSoldier->soldierId, 1003);
  EXPECT_TRUE(window->listGo[2]->selectedState->ActiveSelf());
  EXPECT_FALSE(window->listGo[0]->selectedState->ActiveSelf());
  Advance(1s);
  Picture("SoldierCampWindowDragged");

  // Two records of one kind: the later one stands for it.
  Tap(window->listGo[0]->node);
  server->Push(SC_SoldInfo{.SoldInfo = {New<SoldBean>(SoldBean{.SoldId = 1001, .SoldNum = 5}),
                                        New<SoldBean>(SoldBean{.SoldId = 1001, .SoldNum = 7})}});
  Frame(3);
  const int deployed = GameDocument::Instance()->PlayerManager->GetAllSoldier().Get(1001, {}).Deployed;
  EXPECT_EQ(window->numTxt->Value(), std::to_string(7 + deployed));
}

TEST_F(SoldierCampJourney, ShortResourcesAndALockedKindSendNothing) {
  server->RunCommand("set 13 0");
  Frame(2);
  const auto window = Open(kBladeCamp, 1);
  auto& panel = *window->soldierOperationPanel;
  // Nothing affordable: the count starts at 1 and food is drawn red.
  EXPECT_EQ(panel.productNum, 1);
  EXPECT_TRUE(panel.CheckRes());
  EXPECT_TRUE(panel.buyResBtns[0]->ActiveSelf());
  Tap("SoldierCampWindow/order/idle/train");
  EXPECT_TRUE(Shows("Not enough resources."));
  Advance(3s);
  Tap(window->listGo[2]->node);
  EXPECT_EQ(window->currSoldier->soldierId, 1003);
  Tap("SoldierCampWindow/order/idle/train");
  EXPECT_TRUE(Shows("This troop needs a higher camp level."));
  EXPECT_TRUE(server->Received<CS_Training>().empty());
  // Training with gold still wants the resources, and then the gold for the time.
  Tap(window->listGo[0]->node);
  Advance(3s);
  Tap("SoldierCampWindow/order/idle/gold");
  EXPECT_TRUE(Shows("Not enough resources for training with gold."));
  server->RunCommand("set 13 5000");
  server->RunCommand("set 10 0");
  Frame(2);
  Advance(3s);
  Tap("SoldierCampWindow/order/idle/gold");
  EXPECT_TRUE(Shows("Not enough gold.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_Training>().empty());
  EXPECT_FALSE(IsShown("MsgWindow"));
  window->OpenAttrPanel();
  Frame(2);
  EXPECT_TRUE(window->soldierAttrPanel->node->ActiveSelf());
  // The panel's figures use the window's own words for the march speed and the load.
  EXPECT_TRUE(Shows("March speed"));
  EXPECT_TRUE(Shows("Load"));
  EXPECT_FALSE(Shows("Movement Speed"));
  EXPECT_FALSE(Shows("Carry"));
  // The load of the kind's attribute list is left out: the panel's own Load row follows it, once.
  std::vector<std::string> names;
  for (const auto& line : window->soldierAttrPanel->listGo) names.push_back(line->attrName->PlainText());
  EXPECT_EQ(std::ranges::count(names, "Load"), 1) << testing::PrintToString(names);
  Advance(2s);  // the refusal's tip fades first
  Picture("SoldierAttrPanel");

  // The counters' words keep clear of the frame's corner ornaments, however many lines they take.
  window->soldierAttrPanel->node->SetActive(false);
  window->OpenSoldierInfo();
  Frame(2);
  const Ref<Node> info = window->soldierInfo->node;
  ASSERT_TRUE(info->ActiveInHierarchy());
  const Rect frame = CanvasSpace::ScreenRect(info);
  const Rect words = CanvasSpace::ScreenRect(window->soldierInfo->des->node);
  const float unit = frame.height / info->LocalRect().height;
  const float below = std::min(words.y - frame.y, frame.y + frame.height - (words.y + words.height)) / unit;
  EXPECT_GE(below, 28) << "the last line stands on the frame's corner";
  Picture("SoldierCounters");
}

TEST_F(SoldierCampJourney, AShortCostOpensItsTopUpForTheAmountShown) {
  server->RunCommand("set 14 0");
  Frame(2);
  const auto window = Open(kBladeCamp, 1);
  auto& panel = *window->soldierOperationPanel;
  ASSERT_TRUE(panel.buyResBtns[1]->ActiveSelf());
  Tap(panel.buyResBtns[1]);
  Frame(3);
  const auto supply = UIManager::Instance().FindWindow<GameResourceSupllyWindow>();
  ASSERT_TRUE(supply);
  EXPECT_EQ(supply->res->resType, ItemResType::Wood);
  EXPECT_DOUBLE_EQ(supply->AimNumber, panel.woodcost);
  supply->OnClose(true);
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<GameResourceSupllyWindow>());
}

TEST_F(SoldierCampJourney, OpenedByNameAnUnreadableTypeMeansAnyCamp) {
  Ref<SoldierCampWindow> window;
  UIManager::Instance().OpenWindow<SoldierCampWindow>(
      [&](Ref<SoldierCampWindow> opened) {
        window = opened;
        opened->DynamicCall({"x"});
      },
      {});
  Frame(3);
  ASSERT_TRUE(window);
  // Every camp is idle at level 1: the first reported, on its own plot's troop type.
  const auto camp = Camps().GetTrainingAndMaxLvCamp(0);
  EXPECT_EQ(window->_landId, camp->trainingCampData->Position);
  EXPECT_FALSE(window->listGo.empty());
}

// The panel shows the costs unrounded; the server takes each rounded down, so never more than was shown.
TEST_F(SoldierCampJourney, ACostRateShowsFractionsAndTheServerTakesNoMoreThanShown) {
  server->RunCommand("grant 13:5000,14:5000,15:5000,16:5000");
  server->RunCommand("buff 218 0 1235");
  Frame(2);
  const auto window = Open(kBladeCamp, 1);
  ASSERT_TRUE(window);
  const auto& panel = *window->soldierOperationPanel;
  ASSERT_EQ(panel.productNum, 100);
  const std::pair<int, float> shown[] = {
      {sandbox::kFood, panel.foodcost}, {sandbox::kWood, panel.woodcost}, {sandbox::kIron, panel.ironcost}};
  EXPECT_NE(panel.foodcost, std::floor(panel.foodcost));
  std::map<int, int64_t> before;
  for (const auto& [item, cost] : shown) before[item] = server->CurrentPlayer().Count(item);
  Tap("SoldierCampWindow/order/idle/train");
  Frame(3);
  ASSERT_EQ(server->Received<CS_Training>().size(), 1u);
  for (const auto& [item, cost] : shown) {
    const auto taken = static_cast<float>(before[item] - server->CurrentPlayer().Count(item));
    EXPECT_LE(taken, cost) << item;
    EXPECT_GT(taken, cost - 1) << item;
  }
}

TEST_F(SoldierCampJourney, TheTimeAndItsPriceNeverGoBelowZeroAndAFlatCostBonusComesOffTheTotal) {
  const auto swordsmen = New<Soldier>(1001, 0);
  Buff({{.Type = AdditiveTypeDefine::MakesoldTime, .Value = 30, .ValuePer = 2000}});
  EXPECT_NEAR(SoldierOperationPanel::TrainTime(*swordsmen, 100, 0), 1000.0f / 1.2f - 30, 0.01);
  EXPECT_EQ(SoldierOperationPanel::TrainTime(*swordsmen, 2, 0), 0.0f);
  Buff({{.Type = AdditiveTypeDefine::MakesoldUse, .Value = 60}});
  EXPECT_FLOAT_EQ(SoldierOperationPanel::CostFactor(1), 1.0f);
  // A type's cost rate counts for that type only; the time bonus of a type likewise.
  Buff({{.Type = AdditiveTypeDefine::MakesoldUsed, .ValuePer = 500},
        {.Type = AdditiveTypeDefine::MakesoldTimeQ, .Value = 5}});
  EXPECT_FLOAT_EQ(SoldierOperationPanel::CostFactor(1), 0.95f);
  EXPECT_FLOAT_EQ(SoldierOperationPanel::CostFactor(2), 1.0f);
  EXPECT_FLOAT_EQ(SoldierOperationPanel::TrainTime(*New<Soldier>(2001, 0), 10, 0), 95.0f);
}

}  // namespace
}  // namespace game
