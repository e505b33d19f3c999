#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipProgress.h"
#include "city/ui/TipUI.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "city/windows/CityWindowOpeners.h"
#include "config/city/Buildings.h"
#include "config/items/Items.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "events/quests/QuestsManager.h"
#include "guild/GangManager.h"
#include "items/ItemManager.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/GameResourceSupllyWindow.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "sandbox/core/Player.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr int32_t kWallPlot = 108;
constexpr int kHourglass = 130, kSeal = 131, kGold = 10;

// A job whose every answer the test sets, and which counts what the window asks of it.
class FakeJob : public ISpeedUpMenuLogic {
 public:
  float total = 100;
  int32_t left = 50;
  int32_t function = 2;
  int timeOvers = 0, cancels = 0;
  /// Turns every piece down at once, sending nothing, as a march does in its last seconds.
  bool refuses = false;
  List<std::pair<int32_t, int32_t>> spent;

  float TotalTime() override { return total; }
  int32_t RemainingTime() override { return left; }
  std::string ProductName() override { return "Test job"; }
  std::string ProductNum() override { return "3/5"; }
  int32_t SpeedUpNeedGold() override { return 0; }
  void TimeOverCallBack() override { ++timeOvers; }
  Task<bool> SpeedUp(int32_t propId, int32_t num) override {
    spent.push_back({propId, num});
    co_return !refuses;
  }
  void FreeSpeedUp() override {}
  Task<bool> Cancel() override {
    ++cancels;
    co_return true;
  }
  int32_t FuncitonID() override { return function; }
};

// A city whose hall (and wall) stand at level 8, so that its upgrade takes long enough to speed up piece by piece.
class UpgradeJourney : public CityJourney {
 protected:
  UpgradeJourney() {
    server->OnNewRole = [this](sandbox::Player& player) {
      for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
        if (building->Id == kMainHall) building->Level = hallLevel;
        if (building->Id == kWallPlot) building->Level = 8;
      }
      if (freeSeconds > 0) {
        player.State<SC_Additives>().All.push_back(New<Additive>(Additive{.Type = 3, .Value = freeSeconds}));
      }
    };
  }
  ~UpgradeJourney() override { UIManager::Instance().FinishAllWindow(); }

  void Start() {
    LogIn();
    server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000,10:5000,130:5");
    EnterCity();
  }

  Ref<CityBuildBase> Hall() const { return CitySceneManager::Instance()->GetCityBuildBase(kMainHall); }
  int32_t Left() const { return Buildings().GetBuildingDataByLandId(kMainHall)->UpgradeTime(); }

  void OpenUpgradeWindow() {
    TapBuilding(Hall());
    Advance(1s);
    Tap(MyCityUIInterface::Instance()->tipMenu->Btns[1]);
    Frame(3);
  }

  // The upgrade of the hall, started from its window, with the question that level 8 asks.
  void StartUpgrade() {
    if (!IsShown("BuildLevelUpWindow")) OpenUpgradeWindow();
    Tap("BuildLevelUpWindow/lvUpBtnObj");
    Frame(2);
    if (IsShown("MsgWindow/ConfirmBtn")) Tap("MsgWindow/ConfirmBtn");
    Frame(3);
  }

  void OpenSpeedUp() {
    Tap("tip_101/speedUpButton");
    Frame(3);
  }

  Ptr<FakeJob> OpenFake(std::function<void(FakeJob&)> setUp) {
    auto job = New<FakeJob>();
    setUp(*job);
    SpeedUpWindow::Open(job);
    Frame(2);
    return job;
  }

  static std::string Row(int item, std::string_view button) {
    return "SpeedUpWindow/SpeedUpOption" + std::to_string(item) + "/" + std::string(button);
  }

  int hallLevel = 8;
  int freeSeconds = 0;
};

TEST_F(UpgradeJourney, TheRingLeadsToTheUpgradeWhoseCountDownItemsAndGoldShorten) {
  Start();
  OpenUpgradeWindow();
  ASSERT_TRUE(IsShown("BuildLevelUpWindow")) << AllTexts();
  EXPECT_EQ(TextOf("BuildLevelUpWindow/viewBuildingLv"), "Lv.8");
  EXPECT_EQ(TextOf("BuildLevelUpWindow/viewBuildingTimeNeed"), "00:26:50");
  EXPECT_TRUE(Shows("City Wall Lv.7")) << AllTexts();  // met
  EXPECT_FALSE(Shows("Builder queue"));                // a queue is free: no queue rows and no VIP row
  EXPECT_FALSE(Shows("VIP"));
  EXPECT_FALSE(IsShown("BuildLevelUpWindow/AddResToEnougth"));
  Picture("BuildLevelUpWindow");

  Tap("BuildLevelUpWindow/lvUpBtnObj");
  Frame(3);
  ASSERT_EQ(server->Received<CS_BuildingUpgrade>().size(), 1u);
  EXPECT_EQ(server->Received<CS_BuildingUpgrade>().back()->Mode, 1);
  EXPECT_FALSE(IsShown("BuildLevelUpWindow"));
  EXPECT_EQ(Hall()->state, CityBuildBaseState::UpLeveling);
  Advance(2s);
  EXPECT_NEAR(Left(), 1608, 1);
  EXPECT_TRUE(TextOf("tip_101/time").starts_with("00:26:4")) << TextOf("tip_101/time");

  // The tip's speed-up opens the window on the running upgrade.
  OpenSpeedUp();
  ASSERT_TRUE(IsShown("SpeedUpWindow"));
  EXPECT_EQ(TextOf("SpeedUpWindow/unitName"), "Town Hall Upgrade");
  EXPECT_TRUE(IsShown(Row(kHourglass, "use")));
  EXPECT_TRUE(IsShown(Row(kHourglass, "useMany")));
  EXPECT_TRUE(IsShown(Row(kSeal, "buy")));  // not held: bought and used at once
  EXPECT_TRUE(IsShown(Row(kGold, "gold")));
  Picture("SpeedUpWindow");

  // One piece takes its minute off.
  int before = Left();
  Tap(Row(kHourglass, "use"));
  Frame(3);
  const auto used = server->Received<CS_BuildingSpeedUp>().back();
  EXPECT_EQ(used->ItemId, kHourglass);
  EXPECT_EQ(used->ItemNum, 1);
  EXPECT_NEAR(Left(), before - 60, 1);
  EXPECT_EQ(TextOf(Row(kHourglass, "num")), "4");

  // Several through the count dialog, which starts at what is held, fewer than the time needs.
  Tap(Row(kHourglass, "useMany"));
  Frame(3);
  ASSERT_TRUE(IsShown("ItemUseDialogWindow"));
  before = Left();
  Tap("ItemUseDialogWindow/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuildingSpeedUp>().back()->ItemNum, 4);
  EXPECT_NEAR(Left(), before - 240, 1);
  EXPECT_FALSE(IsShown(Row(kHourglass, "use")));  // none left: the row offers the purchase
  EXPECT_TRUE(IsShown(Row(kHourglass, "buy")));
  // Its price reads against the other pieces': the smallest piece costs the most a minute, so that a larger one is
  // the better buy, and still far less than finishing a minute with gold.
  const auto perMinute = [](int item, float price) {
    const auto& row = *GameDocument::Instance()->ItemManager->GetItemDefineByID(item);
    return price * 60.f / static_cast<float>(SpeedUpOption::ItemSeconds(row));
  };
  const auto& shown = *Find("SpeedUpWindow/SpeedUpOption" + std::to_string(kHourglass))->Get<SpeedUpOption>()->option;
  for (const int larger : {kSeal, 110, 111}) {
    const float price = GameDocument::Instance()->ItemManager->GetItemDefineByID(larger)->Gold;
    EXPECT_GT(perMinute(kHourglass, static_cast<float>(shown.price)), perMinute(larger, price)) << larger;
  }
  EXPECT_LT(shown.price, UIUtils::GetValueByTimeToResOrMoney(60, kGold));

  // Buying asks, spends the price, and uses the piece.
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  before = Left();
  Tap(Row(kSeal, "buy"));
  Frame(2);
  EXPECT_TRUE(Shows("Spend 12 Gold to buy one and use it at once?")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_FastBuyItem>().back()->ItemId, kSeal);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - 12);
  EXPECT_NEAR(Left(), before - 900, 1);
  EXPECT_TRUE(IsShown("SpeedUpWindow"));

  // Gold finishes the rest, and the window closes itself once nothing is left.
  Tap(Row(kGold, "gold"));
  Frame(4);
  EXPECT_EQ(server->Received<CS_BuildingSpeedUp>().back()->ItemId, kGold);
  EXPECT_LT(server->CurrentPlayer().Count(kGold), gold - 12);
  EXPECT_FALSE(IsShown("SpeedUpWindow"));
  Advance(1s);
  EXPECT_EQ(Record(kMainHall).Level, 9);
  EXPECT_EQ(Hall()->state, CityBuildBaseState::Idling);
}

TEST_F(UpgradeJourney, ARefusedOrUnansweredSpeedUpChangesNothingAndCancelStopsTheJob) {
  hallLevel = 7;
  Start();
  // Level 8 of the hall asks first; saying no sends nothing.
  OpenUpgradeWindow();
  Tap("BuildLevelUpWindow/lvUpBtnObj");
  Frame(2);
  EXPECT_TRUE(Shows("Raising the Town Hall to level 8")) << AllTexts();
  Tap("MsgWindow/CancelBtn");
  Frame(2);
  EXPECT_TRUE(server->Received<CS_BuildingUpgrade>().empty());
  StartUpgrade();
  EXPECT_EQ(server->Received<CS_BuildingUpgrade>().size(), 1u);
  // The ring's upgrade on an upgrading building leads to its speed-up.
  OpenUpgradeWindow();
  EXPECT_EQ(TextOf("SpeedUpWindow/unitName"), "Town Hall Upgrade");
  Tap("SpeedUpWindow/close");
  Frame(2);
  OpenSpeedUp();
  server->Answer<CS_BuildingSpeedUp>(SC_BuildingSpeedUp{.RetCode = BuildingSpeedUpRet::BsuNull});
  const int64_t end = Record(kMainHall).NeedTime;
  Tap(Row(kHourglass, "use"));
  Frame(3);
  EXPECT_EQ(Record(kMainHall).NeedTime, end);
  Advance(1s);  // the button holds a moment after its reply
  server->Withhold<CS_BuildingSpeedUp>();
  AllowError("");  // the time-out is logged
  Tap(Row(kHourglass, "use"));
  Advance(20s);
  EXPECT_EQ(Record(kMainHall).NeedTime, end);
  EXPECT_TRUE(IsShown("SpeedUpWindow"));

  // Cancel asks; once confirmed the job stops and the window goes with it.
  Tap("SpeedUpWindow/normal/cancel");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_CancelBuildingUpgrade>().back()->Id, kMainHall);
  EXPECT_EQ(Buildings().GetBuildingDataByLandId(kMainHall)->buildingState, BuildingState::BdstIdle);
  EXPECT_FALSE(IsShown("SpeedUpWindow"));
  EXPECT_EQ(Record(kMainHall).Level, 7);
}

TEST_F(UpgradeJourney, WithinTheFreeTimeTheWindowAndTheQuickButtonFinishForFree) {
  hallLevel = 1;
  freeSeconds = 300;
  Start();
  StartUpgrade();
  OpenSpeedUp();
  // Items that take seconds off are refused while the free time covers the job.
  Tap(Row(kHourglass, "use"));
  EXPECT_TRUE(Shows("Your free building time already covers")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_BuildingSpeedUp>().empty());
  ASSERT_TRUE(IsShown("SpeedUpWindow/free/free"));
  Picture("SpeedUpWindowFree");
  Tap("SpeedUpWindow/free/free");
  Frame(4);
  const auto free = server->Received<CS_BuildingSpeedUp>().back();
  EXPECT_EQ(free->ItemId, 0);
  EXPECT_EQ(free->ItemNum, 0);
  EXPECT_FALSE(IsShown("SpeedUpWindow"));
  Advance(1s);
  EXPECT_EQ(Record(kMainHall).Level, 2);
  // The first chapter's first quest asks for the hall at level 2.
  EXPECT_EQ(GameDocument::Instance()->QuestsManager->GetCurrentCompleteGuideQuest().x, 1);

  // The HUD's quick button shows while an upgrade is within the free time, and finishes it.
  ASSERT_TRUE(UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true}));
  Frame(2);
  EXPECT_FALSE(IsShown("MainCityWindow/freeLvUp/btn"));
  EXPECT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
  Advance(2s);
  ASSERT_TRUE(IsShown("MainCityWindow/freeLvUp/btn"));
  EXPECT_EQ(TextOf("MainCityWindow/freeLvUp/btn/count"), "1");
  Picture("FreeLvUpQuickBtn");
  const int power = server->CurrentPlayer().Data().Power;
  Tap("MainCityWindow/freeLvUp/btn/icon");
  Frame(4);
  EXPECT_EQ(server->Received<CS_BuildingSpeedUp>().back()->Id, kMainHall);
  Advance(2s);
  EXPECT_EQ(Record(kMainHall).Level, 3);
  EXPECT_FALSE(IsShown("MainCityWindow/freeLvUp/btn"));
  // The finished level adds its power, and the portrait's counter rolls up to it.
  EXPECT_GT(server->CurrentPlayer().Data().Power, power);
  Advance(3s);
  EXPECT_EQ(TextOf("MainCityWindow/power/value"), std::to_string(server->CurrentPlayer().Data().Power));
  // The developers' command that sets every building's level adds its power at once too.
  const std::string shown = TextOf("MainCityWindow/power/value");
  server->RunCommand("buildlv 0 5");
  Advance(3s);
  EXPECT_NE(TextOf("MainCityWindow/power/value"), shown);
  EXPECT_EQ(TextOf("MainCityWindow/power/value"), std::to_string(server->CurrentPlayer().Data().Power));
  Picture("PowerAfterEveryBuildingRose");
}

TEST_F(UpgradeJourney, TheSpeedUpWindowFollowsItsJob) {
  freeSeconds = 300;
  Start();
  // Nothing left at opening: told once, and closed on the first frame.
  auto job = OpenFake([](FakeJob& j) { j.left = 0; });
  EXPECT_EQ(job->timeOvers, 1);
  EXPECT_FALSE(IsShown("SpeedUpWindow"));

  // A job of no length counts as complete, with no division by its total.
  job = OpenFake([](FakeJob& j) { j.total = 0; });
  const auto window = UIManager::Instance().FindWindow<SpeedUpWindow>();
  EXPECT_FLOAT_EQ(window->slider->FillAmount(), 1.f);
  EXPECT_EQ(TextOf("SpeedUpWindow/unitNum"), "3/5");
  // Training has no free finish, however much free time the player has.
  job->function = 4;
  window->Show(job);
  Frame(2);
  EXPECT_FALSE(IsShown("SpeedUpWindow/free"));
  EXPECT_TRUE(IsShown("SpeedUpWindow/normal"));
  // A held single-use item shows no count dialog; one held once neither.
  EXPECT_TRUE(IsShown(Row(kHourglass, "useMany")));
  server->RunCommand("set 130 1");
  Frame(2);
  window->Show(job);
  Frame(2);
  EXPECT_TRUE(IsShown(Row(kHourglass, "use")));
  EXPECT_FALSE(IsShown(Row(kHourglass, "useMany")));

  // A price equal to the gold held is red, and the purchase still goes ahead.
  server->RunCommand("set 10 12");
  Frame(2);
  window->Show(job);
  Frame(2);
  ASSERT_TRUE(IsShown(Row(kSeal, "buy"))) << AllTexts();
  EXPECT_EQ(Find(Row(kSeal, "buyPropGold"))->Get<Text>()->GetColor(), ColorUtils::RED);
  Tap(Row(kSeal, "buy"));
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_FastBuyItem>().back()->ItemId, kSeal);
  EXPECT_EQ(job->spent.back(), (std::pair<int32_t, int32_t>{kSeal, 1}));
  Advance(2s);
  // Without the gold, nothing is asked or sent.
  server->RunCommand("set 131 0");
  Frame(2);
  window->Show(job);
  Frame(2);
  Tap(Row(kSeal, "buy"));
  Frame(2);
  EXPECT_TRUE(Shows("Not enough gold.")) << AllTexts();
  EXPECT_FALSE(IsShown("MsgWindow"));

  // Cancel asks and leaves the closing to the job; for healing it only closes.
  Tap("SpeedUpWindow/normal/cancel");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(job->cancels, 1);
  EXPECT_TRUE(IsShown("SpeedUpWindow"));
  job->left = 0;
  Frame(2);
  EXPECT_FALSE(IsShown("SpeedUpWindow"));
  job = OpenFake([](FakeJob& j) { j.function = 12; });
  Tap("SpeedUpWindow/normal/cancel");
  Frame(2);
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_FALSE(IsShown("SpeedUpWindow"));
  EXPECT_EQ(job->cancels, 0);
}

// The purchase comes first and the job may still turn the piece down: it stays in the bag, its row offers it for use,
// and the gold row's count is the gold left.
TEST_F(UpgradeJourney, APieceBoughtForAJobThatTurnsItDownStaysInTheBagAndTheRowsShowWhatIsHeld) {
  Start();
  const auto job = OpenFake([](FakeJob& j) { j.refuses = true; });
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  EXPECT_EQ(TextOf(Row(kGold, "num")), std::to_string(gold));
  EXPECT_EQ(TextOf(Row(kSeal, "num")), "0");
  Tap(Row(kSeal, "buy"));
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(job->spent.back(), (std::pair<int32_t, int32_t>{kSeal, 1}));
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - 12);
  EXPECT_EQ(server->CurrentPlayer().Count(kSeal), 1);
  EXPECT_EQ(TextOf(Row(kSeal, "num")), "1");
  EXPECT_TRUE(IsShown(Row(kSeal, "use")));
  EXPECT_FALSE(IsShown(Row(kSeal, "buy")));
  EXPECT_EQ(TextOf(Row(kGold, "num")), std::to_string(gold - 12));
  Advance(3s);  // the tips fade
  Picture("SpeedUpWindowAfterARefusedPurchase");
  // Used from the bag once the job takes it.
  job->refuses = false;
  Tap(Row(kSeal, "use"));
  Frame(3);
  EXPECT_EQ(job->spent.size(), 2u);
}

// The rows below the first three are reached by scrolling; using them must not take the list back up.
TEST_F(UpgradeJourney, TheSpeedUpListKeepsItsPlaceWhileItsRowsAreTappedUsedAndBought) {
  Start();
  server->RunCommand("grant 110:3");
  StartUpgrade();
  OpenSpeedUp();
  const Ref<ListView> list = UIManager::Instance().FindWindow<SpeedUpWindow>()->uGUIListView;
  Drag("SpeedUpWindow/uGUIListView", {0, 300});
  ASSERT_TRUE(RunUntil([&] { return list->RootPosY() == list->MaxRootPosY; }));  // past the end it springs back
  const float end = list->RootPosY();
  ASSERT_GT(end, 100);

  // A press that wavers sideways, as a hand on a mouse does, neither scrolls nor uses.
  const Vec2 use = CenterOf(Row(110, "use"));
  Press(Row(110, "use"));
  for (int step = 1; step <= 6; ++step) MoveTo(use + Vec2(2.5f * static_cast<float>(step), 0));
  Release();
  Frame(30);
  EXPECT_EQ(list->RootPosY(), end);

  // A tap uses one piece, and the count and the place hold through the seconds that follow.
  int before = Left();
  Tap(Row(110, "use"));
  Frame(3);
  EXPECT_NEAR(Left(), before - 300, 1);
  EXPECT_EQ(TextOf(Row(110, "num")), "2");
  Advance(3s);
  EXPECT_EQ(list->RootPosY(), end);

  // Bought and used through its question, which covers the window for a while: the list still stands where it was.
  before = Left();
  Tap(Row(kSeal, "buy"));
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_FastBuyItem>().back()->ItemId, kSeal);
  EXPECT_NEAR(Left(), before - 900, 1);
  EXPECT_EQ(list->RootPosY(), end);
  Advance(3s);  // the tips fade
  Picture("SpeedUpWindowScrolled");
}

TEST_F(UpgradeJourney, BusyBuildersListTheirQueueAndTheVipRowAndGoldStillUpgrades) {
  Start();
  EXPECT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
  Frame(2);
  TapBuilding(CitySceneManager::Instance()->GetCityBuildBase(kWallPlot));
  Advance(1s);
  Tap(MyCityUIInterface::Instance()->tipMenu->Btns[1]);
  Frame(3);
  ASSERT_TRUE(IsShown("BuildLevelUpWindow"));
  EXPECT_TRUE(Shows("Town Hall 00:26:")) << AllTexts();  // the queue row counts the hall down
  // The VIP row comes last, below the list's fold.
  const auto& rows = UIManager::Instance().FindWindow<BuildLevelUpWindow>()->_conditionList;
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front()->ConditionType, BuildConditionType::BuildingQueen);
  EXPECT_EQ(rows.back()->ConditionAlert, "VIP 3 opens a second builder");
  EXPECT_FALSE(rows.back()->IsEnough);
  Picture("BuildLevelUpWindowBusy");
  Tap("BuildLevelUpWindow/lvUpBtnObj");
  EXPECT_TRUE(Shows("Not every condition is met yet.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_BuildingUpgrade>().size() == 1u);
  Advance(2s);
  // The queue row leads to the upgrade that holds the queue.
  Tap("BuildLevelUpWindow/row(Clone)/remedyButton");
  Frame(3);
  EXPECT_EQ(TextOf("SpeedUpWindow/unitName"), "Town Hall Upgrade");
  Tap("SpeedUpWindow/close");
  Frame(2);
  ASSERT_TRUE(IsShown("BuildLevelUpWindow"));
  ASSERT_TRUE(IsShown("BuildLevelUpWindow/LvUpAtOnce")) << AllTexts();
  // The unmet VIP row blocks the gold upgrade too.
  Tap("BuildLevelUpWindow/LvUpAtOnce");
  EXPECT_TRUE(Shows("Not every condition is met yet.")) << AllTexts();
  Advance(2s);

  // The VIP row, below the fold, leads to the VIP screen in place of this window.
  Drag("BuildLevelUpWindow/row(Clone)", {0, 300});
  Frame(2);
  Ref<Node> vipRow;
  for (const auto& row : FindAll("BuildLevelUpWindow/row(Clone)")) {
    if (row->Get<BuildingLevelUpListViewItem>()->entity->ConditionType == BuildConditionType::Vip) vipRow = row;
  }
  ASSERT_TRUE(vipRow);
  Tap(vipRow->Find("viewNotEnough/remedyButton"));
  Frame(3);
  ASSERT_TRUE(IsShown("PlayerVipWindow"));
  EXPECT_FALSE(IsShown("BuildLevelUpWindow"));
  Tap("PlayerVipWindow/mainRoot/header/close");
  Frame(3);
  ASSERT_TRUE(IsShown("BuildLevelUpWindow"));

  // With the VIP level the second builder opens; busy builders then do not block the gold upgrade.
  // The level as the server tells it, in the VIP record; its privileges are left out, so the gold price stays.
  server->CurrentPlayer().Data().VipLv = 3;
  server->Push(SC_VipInfo{.VipInfo = New<VipInfo>(VipInfo{.Level = 3})});
  EXPECT_TRUE(Await(Buildings().Request_UpdagerBuilding(kWallPlot)));
  Frame(3);
  BackToCity();
  UIUtils::OpenBuildingLevelUpWindow(Buildings().GetBuildingDataByLandId(106));
  Frame(3);
  EXPECT_EQ(TextOf("BuildLevelUpWindow/title"), "Academy");
  EXPECT_TRUE(Shows("City Wall 00:")) << AllTexts();
  EXPECT_EQ(UIManager::Instance().FindWindow<BuildLevelUpWindow>()->_conditionList.back()->ConditionAlert,
            "VIP 3: second builder open");
  Tap("BuildLevelUpWindow/LvUpAtOnce");
  Frame(2);
  EXPECT_TRUE(Shows("Spend")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_BuildingUpgrade>().back()->Mode, 2);
  EXPECT_EQ(Record(106).Level, 2);
  EXPECT_EQ(TextOf("BuildLevelUpWindow/viewBuildingLv"), "Lv.2");
}

TEST_F(UpgradeJourney, AnUpgradeBesideAJobThatShowsFirstStillLeadsToItsSpeedUp) {
  Start();
  constexpr int32_t kBarracks = 103;
  server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000");
  ASSERT_TRUE(Await(Buildings().Request_UpdagerBuilding(kBarracks)));
  Frame(2);
  // The barracks train while they upgrade, under a configuration that ranks training first.
  auto record = New<BuildingData>(Record(kBarracks));
  record->State = {BuildingState::BdstTrain, BuildingState::BdstUpgrade};
  server->Push(SC_RefreshOneBuild{.Build = record});
  Frame(2);
  Buildings().GetBuildingDataByLandId(kBarracks)->buildingState = BuildingState::BdstTrain;
  CitySceneManager::Instance()->GetCityBuildBase(kBarracks)->FunctionBtnClick_2();
  Frame(3);
  EXPECT_TRUE(IsShown("SpeedUpWindow"));
  EXPECT_FALSE(IsShown("BuildLevelUpWindow"));
}

TEST_F(UpgradeJourney, JoiningAGuildOffersItsHelpWithTheRunningUpgrade) {
  Start();
  StartUpgrade();
  BackToCity();
  const auto layer = MyCityUIInterface::Instance();
  ASSERT_TRUE(layer->tipProgress);
  EXPECT_FALSE(layer->tipProgress->upgradeHelpBtn->ActiveSelf());
  server->CurrentPlayer().Data().GangId = 5;
  server->RunCommand("grant 13:1");  // pushes the player's record
  Frame(2);
  GameDocument::Instance()->GangManager->OnGangChange.Raise();
  EXPECT_TRUE(layer->tipProgress->upgradeHelpBtn->ActiveSelf());
}

TEST_F(UpgradeJourney, TheGuildsMatesHelpTheAskedUpgradeOneAtATime) {
  constexpr int64_t kAdmitsAtOnce = 101;  // a stand-in guild that admits at once
  Start();
  ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->JoinGang(kAdmitsAtOnce, 1)));
  StartUpgrade();
  BackToCity();
  const auto layer = MyCityUIInterface::Instance();
  ASSERT_TRUE(layer->tipProgress);
  ASSERT_TRUE(layer->tipProgress->upgradeHelpBtn->ActiveSelf());
  Tap(layer->tipProgress->upgradeHelpBtn);
  Frame(3);
  ASSERT_EQ(server->Received<CS_BuildGangHelp>().size(), 1u);
  EXPECT_FALSE(layer->tipProgress->upgradeHelpBtn->ActiveSelf());
  // A mate answers every half minute, each taking a minute off, five in all; the request counts them.
  for (int help = 1; help <= 5; ++help) {
    const int32_t before = Left();
    Advance(30s);
    EXPECT_EQ(before - Left(), 90) << "help " << help;
    if (help == 2) {
      Tap("MainCityWindow/Bottom/guild/button/icon");
      Frame(3);
      Tap("GangWindow/rooms/help");
      Frame(3);
      EXPECT_EQ(TextOf("GangHelpWindow/own/request0/bar/text"), "2/5");
      UIManager::Instance().FinishAllWindow();
      Frame(3);
    }
  }
  const int32_t helped = Left();
  Advance(30s);
  EXPECT_EQ(helped - Left(), 30) << "no sixth help";
  EXPECT_FALSE(layer->tipProgress->upgradeHelpBtn->ActiveSelf()) << "asked once an upgrade";
}

TEST_F(UpgradeJourney, MissingResourcesAreRedAndBoughtWithGold) {
  Start();
  server->RunCommand("set 13 100");
  server->RunCommand("set 10 0");
  Frame(2);
  OpenUpgradeWindow();
  EXPECT_TRUE(Shows("100/10.7K")) << AllTexts();
  EXPECT_TRUE(IsShown("BuildLevelUpWindow/AddResToEnougth"));
  EXPECT_FALSE(IsShown("BuildLevelUpWindow/LvUpAtOnce"));
  Tap("BuildLevelUpWindow/lvUpBtnObj");
  EXPECT_TRUE(Shows("Not every condition is met yet.")) << AllTexts();
  Advance(2s);
  Tap("BuildLevelUpWindow/AddResToEnougth");
  EXPECT_TRUE(Shows("Not enough gold.")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_BuyManyRes>().empty());
  Advance(2s);

  // The red row leads to the top-up of that resource, aimed at what the upgrade needs.
  Tap("BuildLevelUpWindow/row(Clone)/remedyButton");
  Frame(3);
  const auto supply = UIManager::Instance().FindWindow<GameResourceSupllyWindow>();
  ASSERT_TRUE(supply);
  EXPECT_EQ(supply->res->resType, ItemResType::Food);
  EXPECT_EQ(supply->AimNumber, 10737);
  EXPECT_TRUE(Shows("Food Supply")) << AllTexts();
  Picture("BuildLevelUpWindowTopUp");
  Tap("GameResourceSupllyWindow/close");
  Frame(2);
  ASSERT_TRUE(IsShown("BuildLevelUpWindow"));

  server->RunCommand("set 10 5000");
  Frame(2);
  Tap("BuildLevelUpWindow/AddResToEnougth");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  const auto bought = server->Received<CS_BuyManyRes>().back();
  ASSERT_EQ(bought->Res.size(), 1u);
  EXPECT_EQ(bought->Res[0]->ResId, 13);
  EXPECT_EQ(bought->Res[0]->ResNum, 10737 - 100);
  // The resources that arrive fill the window again.
  EXPECT_FALSE(IsShown("BuildLevelUpWindow/AddResToEnougth"));
  EXPECT_TRUE(IsShown("BuildLevelUpWindow/LvUpAtOnce"));
}

TEST_F(UpgradeJourney, AnUnmetBuildingLeadsToItAndJumpsPickTheirBuilding) {
  Start();
  Record(kWallPlot).Level = 6;  // the hall's next level wants the wall at 7
  OpenUpgradeWindow();
  EXPECT_TRUE(Shows("City Wall Lv.7")) << AllTexts();
  Tap("BuildLevelUpWindow/row(Clone)/remedyButton");
  Frame(3);
  EXPECT_EQ(TextOf("BuildLevelUpWindow/title"), "City Wall");
  EXPECT_TRUE(UIManager::Instance().FindWindow<BuildLevelUpWindow>()->IsBuildUpWindow(100));  // 1007 holds "100"
  EXPECT_EQ(UIUtils::GetSpeedUpWindowBtn(), Find("BuildLevelUpWindow/lvUpBtnObj"));
  BackToCity();

  // A type the city lacks closes the window; a word means the hall; no parameter the lowest building.
  UIManager::Instance().OpenWindowByStrAndParam("BuildLevelUpWindow", {"1999"}, kPopUp);
  Frame(2);
  EXPECT_FALSE(IsShown("BuildLevelUpWindow"));
  UIManager::Instance().OpenWindowByStrAndParam("BuildLevelUpWindow", {"hall"}, kPopUp);
  Frame(2);
  EXPECT_EQ(TextOf("BuildLevelUpWindow/title"), "Town Hall");
  BackToCity();
  UIUtils::QuestsQuickOpen({"3", "1"});
  Frame(3);
  ASSERT_TRUE(IsShown("BuildLevelUpWindow"));
  EXPECT_EQ(TextOf("BuildLevelUpWindow/viewBuildingLv"), "Lv.1");

  // The camp jump opens the camp window.
  BackToCity();
  UIUtils::GotoSoldierCamp();
  Frame(3);
  EXPECT_TRUE(IsShown("SoldierCampWindow"));

  // Of several buildings of one row, the last in the city's list is the one upgraded: a twin of the hall, then the
  // hall.
  BackToCity();
  auto& city = Buildings().CityBuildingDic;
  const Ptr<CityBuilding> hall = city.at(kMainHall);
  auto twin = New<BuildingData>(*hall->buildingData);
  twin->Id = 990;
  city.Add(990, New<CityBuilding>(twin));
  city.erase(kMainHall);
  city.Add(kMainHall, hall);
  UIUtils::OpenMaxLevelBuildingLeveupWindow(hall->StaticData()->Id);
  Frame(3);
  ASSERT_TRUE(IsShown("BuildLevelUpWindow"));
  EXPECT_EQ(UIManager::Instance().FindWindow<BuildLevelUpWindow>()->cityBuilding, hall);
  city.erase(990);

  // At the highest level the window says so and closes.
  BackToCity();
  Record(kMainHall).Level = 25;
  const auto window = UIManager::Instance().OpenWindowReturnWin<BuildLevelUpWindow>(kFullScreen);
  window->OpenBuildLevelupWindow(Buildings().GetBuildingDataByLandId(kMainHall));
  Frame(2);
  EXPECT_TRUE(Shows("This building is already at its highest level.")) << AllTexts();
  EXPECT_FALSE(IsShown("BuildLevelUpWindow"));
}

}  // namespace
}  // namespace game
