#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/SpeedUpWindow.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "engine/scene/Scene.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Privileges.h"
#include "sandbox/core/Player.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr int32_t kWallPlot = 108;
constexpr int kHourglass = 130, kSeal = 131, kGold = 10;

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
    const std::string name(AC_Scenes::ToStringQuick(AC_Scenes::Items::MyCity));
    const auto opening = AssetBundleManager::CacheAssetBundleAsync(AC_Scenes::Container().GetBundleName(name));
    RunUntil([&] { return !opening.IsPending(); });
    Scenes::Load(name);
    Frame(3);
  }

  Ref<CityBuildBase> Hall() const { return CitySceneManager::Instance()->GetCityBuildBase(kMainHall); }
  int32_t Left() const { return Buildings().GetBuildingDataByLandId(kMainHall)->UpgradeTime(); }

  void OpenUpgradeWindow() {
    Tap(Hall()->node);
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
  EXPECT_TRUE(Shows("City WallLv.8")) << AllTexts();  // met
  EXPECT_FALSE(Shows("Builder queue"));               // a queue is free: no queue rows and no VIP row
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
  OpenSpeedUp();
  server->Answer<CS_BuildingSpeedUp>(SC_BuildingSpeedUp{.RetCode = BuildingSpeedUpRet::BsuNull});
  const int64_t end = Record(kMainHall).NeedTime;
  Tap(Row(kHourglass, "use"));
  Frame(3);
  EXPECT_EQ(Record(kMainHall).NeedTime, end);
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

  // The HUD's quick button shows while an upgrade is within the free time, and finishes it.
  ASSERT_TRUE(UIManager::Instance().OpenWindowReturnWin<MainCityWindow>({.hideTop = true}));
  Frame(2);
  EXPECT_FALSE(IsShown("MainCityWindow/freeLvUp/btn"));
  EXPECT_TRUE(Await(Buildings().Request_UpdagerBuilding(kMainHall)));
  Advance(2s);
  ASSERT_TRUE(IsShown("MainCityWindow/freeLvUp/btn"));
  EXPECT_EQ(TextOf("MainCityWindow/freeLvUp/btn/count"), "1");
  Picture("FreeLvUpQuickBtn");
  Tap("MainCityWindow/freeLvUp/btn/icon");
  Frame(4);
  EXPECT_EQ(server->Received<CS_BuildingSpeedUp>().back()->Id, kMainHall);
  Advance(2s);
  EXPECT_EQ(Record(kMainHall).Level, 3);
  EXPECT_FALSE(IsShown("MainCityWindow/freeLvUp/btn"));
}

}  // namespace
}  // namespace game
