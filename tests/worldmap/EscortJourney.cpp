#include <gtest/gtest.h>

#include <cmath>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/ResourcesShow.h"
#include "city/queues/FuncQueueManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/guild/Carts.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Relics.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/FreshWindow.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Lookups.h"
#include "ui/lists/EasyGrid.h"
#include "ui/lists/ListView.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/escort/EscortInfoWindow.h"
#include "worldmap/escort/EscortWindow.h"
#include "worldmap/escort/RobWindow.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/relic/RelicManager.h"
#include "worldmap/relic/RelicWindow.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kCaravansActivity = 46;
constexpr int64_t kFirstCarter = 7'100'001;
// Ruins stand on the map as an NPC of their own kind.
constexpr int kNpcScene = 14;

class EscortJourney : public test::MapJourney {
 protected:
  void IntoTheCity() {
    ASSERT_TRUE(PlayIntoTheCity("Ann"));
    RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
    for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
      Tap("UnlockBtnWindow/close");
      Frame(3);
    }
    // Deposits are paid in the cart's own goods.
    server->RunCommand("grant 12:900000,13:900000,14:900000,15:900000,16:900000");
    Frame(2);
  }

  /// Through the activity centre, as a player opens the caravans.
  Ref<EscortWindow> OpenCaravans() {
    if (!IsShown("ActivityCenterWindow")) {
      Tap("MainCityWindow/LeftObg/activities/button/icon");
      Advance(1s);
    }
    Tap(UIUtils::GetActiveItem(kCaravansActivity));
    Frame(3);
    const Ref<EscortWindow> window = UIManager::Instance().FindWindow<EscortWindow>();
    if (window) RunUntil([&] { return window->escortCars && window->targetId != 0; }, 5s);
    return window;
  }

  /// The ruins open after the second stage of the first chapter; the city's controller unlocks them.
  void OpenTheRuins() {
    server->RunCommand("stage 1 5");
    RunUntil([&] { return IsShown("UnlockBtnWindow") || UIBtnUnlockUtils::IsUnlockId(20); }, 10s);
    for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
      Tap("UnlockBtnWindow/close");
      Frame(3);
    }
    RunUntil([&] { return UIBtnUnlockUtils::IsUnlockId(20) && !BtnUnlockController::Instance()->IsWorking; }, 10s);
  }

  void OntoTheMap() {
    Tap("MainCityWindow/world/button/icon");
    RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s);
    Advance(2s);
  }

  /// Confirms the first army in the picker, which stands ready in a new role.
  void PickFirstArmy() {
    const Ref<DrillGroundWindow> picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
    ASSERT_TRUE(picker);
    Tap(picker->_confirmName->node->Parent());
    Frame(3);
  }

  static std::string Value(const Ref<Text>& label) { return label ? label->Value() : std::string(); }
};

TEST_F(EscortJourney, ACartIsChosenGuardedAndSentOnTheRoadAndComesHomeWithItsReward) {
  IntoTheCity();
  Ref<EscortWindow> window = OpenCaravans();
  ASSERT_TRUE(window);
  EXPECT_EQ(Value(window->ui.useCount), "0/3");
  EXPECT_EQ(Value(window->ui.robCount), "0/5");
  // The first cart is chosen at once and its road fetched.
  ASSERT_EQ(window->escortCars->Count(), 4);
  EXPECT_EQ(server->Received<CS_SelectOneCar>().back()->Index, 0);
  EXPECT_FALSE(Value(window->ui.targetName).empty());
  EXPECT_NE(Value(window->ui.targetCost), "--");
  // No writ in the bag yet.
  EXPECT_TRUE(window->ui.refreshHint1->ActiveSelf());
  EXPECT_FALSE(window->ui.refreshHint2->ActiveSelf());
  // The tutorial points at the best cart: the first offer holds a royal one in its third slot.
  EXPECT_EQ(UIUtils::GetBestEscortItem(), window->ui.carList->ui.list[2]->node);
  // Without an army the cart cannot set out.
  EXPECT_FALSE(CanTap("EscortWindow/mainRoot/body/footer/start"));

  // Another cart: its road replaces the first's.
  Tap(window->ui.carList->ui.list[2]->node);
  RunUntil([&] { return server->Received<CS_SelectOneCar>().back()->Index == 2; }, 5s);
  Frame(3);
  EXPECT_EQ(window->curCarId, 2);

  Tap("EscortWindow/mainRoot/body/main/army/pick");
  Frame(3);
  ASSERT_TRUE(IsShown("DrillGroundWindow"));
  EXPECT_TRUE(Shows("Save Army"));
  PickFirstArmy();
  ASSERT_FALSE(IsShown("DrillGroundWindow"));
  EXPECT_EQ(window->curArmyId, 1);
  EXPECT_FALSE(window->ui.addArmyObj->ActiveSelf());
  EXPECT_TRUE(window->ui.powerTitleObj->ActiveSelf());
  ASSERT_TRUE(CanTap("EscortWindow/mainRoot/body/footer/start"));
  Picture("EscortWindow");

  Tap("EscortWindow/mainRoot/body/footer/start");
  RunUntil([&] { return !IsShown("EscortWindow"); }, 5s);
  const auto start = server->Received<CS_StartPersonEscort>().back();
  EXPECT_EQ(start->Index, 2);
  EXPECT_EQ(start->CityId, 1003);
  EXPECT_EQ(start->ArmyId, 1);
  EXPECT_TRUE(Shows("Your caravan has set out on the road."));
  Advance(3s);

  // Opened again, the window shows the cart on the road: nothing can be chosen, started or renewed.
  window = OpenCaravans();
  ASSERT_TRUE(window);
  RunUntil([&] { return window->state == EscortWindow::kUnderWay; }, 5s);
  EXPECT_TRUE(window->ui.shadeObj->ActiveSelf());
  EXPECT_TRUE(window->ui.escortingObj->ActiveSelf());
  EXPECT_EQ(window->curCarId, 2) << "the cart on the road stays chosen";
  EXPECT_EQ(Value(window->ui.useCount), "1/3");
  EXPECT_FALSE(CanTap("EscortWindow/mainRoot/body/footer/start"));
  EXPECT_FALSE(CanTap("EscortWindow/mainRoot/body/footer/refresh"));
  Picture("EscortWindowOnTheRoad");

  // A royal cart takes an hour and a half; then a new offer comes, and a writ with the reward.
  Advance(5400s);
  Frame(5);
  RunUntil([&] { return window->state == EscortWindow::kFree; }, 5s);  // arrival
  EXPECT_FALSE(window->ui.shadeObj->ActiveSelf());
  EXPECT_TRUE(window->ui.refreshHint2->ActiveSelf());
  EXPECT_EQ(window->curCarId, 0) << "the carts that come after the trip are chosen afresh";
  Picture("EscortWindowAfterTheTrip");
}

// The caravan's picker holds back an army whose hero has no soldiers and says why, as every picker does; the cart
// keeps no army.
TEST_F(EscortJourney, AnArmyWhoseHeroHasNoSoldiersIsHeldBackWithItsReason) {
  IntoTheCity();
  const Ref<EscortWindow> window = OpenCaravans();
  ASSERT_TRUE(window);
  Tap("EscortWindow/mainRoot/body/main/army/pick");
  Frame(3);
  const Ref<DrillGroundWindow> picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  Tap(picker->_formation->_toggleGroup->Find("team2"));
  Frame(2);
  // The hero list's first row, a hero at rest.
  Ref<Node> hero;
  for (const auto& child : picker->_genList->Root->Children()) {
    if (!child->ActiveSelf() || !child->Get<DrillGroundListItem>()) continue;
    if (!hero || child->AnchoredPosition().y > hero->AnchoredPosition().y) hero = child;
  }
  ASSERT_TRUE(hero);
  Picture("EscortWindowPickerSecondArmy");
  DragTo(hero->Find("icon"), picker->_grid->Find("slot2004"));
  Frame(2);
  const auto team = GameDocument::Instance()->DrillGroundManager->GetSelectTeam();
  ASSERT_TRUE(team && team->IsNotEmpty());
  ASSERT_FALSE(team->CheckIsReady());
  Tap(picker->_confirmName->node->Parent());
  Frame(3);
  EXPECT_TRUE(Shows("Every hero needs soldiers before the army can march.")) << AllTexts();
  Picture("EscortWindowPickerNoSoldiers");
  EXPECT_TRUE(IsShown("DrillGroundWindow"));
  EXPECT_EQ(window->curArmyId, 0);
}

TEST_F(EscortJourney, ANewOfferIsBoughtWithAWritOrRefusedWithATip) {
  IntoTheCity();
  server->RunCommand("grant 2005001:1");
  Frame(2);
  const Ref<EscortWindow> window = OpenCaravans();
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->ui.refreshHint1->ActiveSelf());
  EXPECT_TRUE(window->ui.refreshHint2->ActiveSelf());
  const auto before = window->escortCars;

  Tap("EscortWindow/mainRoot/body/footer/refresh");
  Frame(3);
  ASSERT_EQ(server->Received<CS_RefreshEscortCar>().Count(), 1) << AllTexts();
  RunUntil([&] { return window->escortCars != before; }, 5s);
  EXPECT_EQ(server->Received<CS_RefreshEscortCar>().Count(), 1);
  EXPECT_EQ(window->curCarId, 0);
  // The first entry chooses afresh and fetches its road.
  RunUntil([&] { return server->Received<CS_SelectOneCar>().Count() >= 2; }, 5s);

  server->Refuse<CS_RefreshEscortCar>();
  Tap("EscortWindow/mainRoot/body/footer/refresh");
  Frame(3);
  EXPECT_TRUE(Shows("No new carts were given: a fresh offer takes one Caravan Writ."));
}

// With no writ in hand the window says so beside New Carts; the yard's refusal names the writ it wants, and the offer
// stays as it was.
TEST_F(EscortJourney, NewCartsWithNoWritInHandAreRefusedWithTheWritNamed) {
  IntoTheCity();
  const Ref<EscortWindow> window = OpenCaravans();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->ui.refreshHint1->ActiveSelf());
  EXPECT_FALSE(window->ui.refreshHint2->ActiveSelf());
  EXPECT_TRUE(Shows("No writ in hand"));
  const auto before = window->escortCars;
  const size_t chosen = server->Received<CS_SelectOneCar>().Count();

  Tap("EscortWindow/mainRoot/body/footer/refresh");
  Frame(3);
  EXPECT_EQ(server->Received<CS_RefreshEscortCar>().Count(), 1);
  EXPECT_TRUE(Shows("No new carts were given: a fresh offer takes one Caravan Writ.")) << AllTexts();
  EXPECT_FALSE(Shows("try again"));
  Picture("EscortWindowNoWrit");
  Advance(3s);
  EXPECT_EQ(window->escortCars, before);
  EXPECT_EQ(server->Received<CS_SelectOneCar>().Count(), chosen);
  EXPECT_TRUE(Shows("No writ in hand"));
}

TEST_F(EscortJourney, TheRobHallTakesTheMapToACartWhichIsLookedAtAndRobbed) {
  IntoTheCity();
  ASSERT_TRUE(OpenCaravans());
  Tap("EscortWindow/mainRoot/body/footer/hall");
  RunUntil([&] { return IsShown("RobWindow"); }, 5s);
  const Ref<RobWindow> hall = UIManager::Instance().FindWindow<RobWindow>();
  ASSERT_TRUE(hall);
  Frame(3);
  EXPECT_EQ(Value(hall->ui.robCount), "0/5");
  EXPECT_FALSE(hall->ui.hintObj->ActiveSelf());
  EXPECT_TRUE(Shows("Edwin the Carter"));
  EXPECT_TRUE(Shows("30%"));
  // Nothing robbed yet: no resource shows.
  for (const auto& view : hall->ui.robShow) EXPECT_FALSE(view->node->ActiveSelf());
  Picture("RobWindow");
  Tap("RobWindow/mainRoot/body/footer/record");
  Frame(2);
  EXPECT_TRUE(hall->ui.robInfo->ActiveSelf());
  Tap("RobWindow/mainRoot/body/hall/record/Row/close");
  Frame(2);
  EXPECT_FALSE(hall->ui.robInfo->ActiveSelf());

  // The first cart's row takes the map to it.
  Tap("RobWindow/row(Clone)/rob");
  RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s);
  Advance(2s);
  EXPECT_EQ(server->Received<CS_GetRobCarPos>().back()->PlayerId, kFirstCarter);
  const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
  RunUntil([&] { return !lines->datas.empty(); }, 5s);
  ASSERT_EQ(lines->datas.front()->RoleId, kFirstCarter);
  const Ref<ArmyItinerary> line = lines->Lines().front();
  // The cart's road runs over open land, where nothing stands to be looked up.
  EXPECT_EQ(Logged("在MapResDescriptionDefine字典里找不到Key"), 0);
  const auto tapCart = [&] {
    Tap(Vec2(Lens()->WorldToScreenPoint(line->FigurePosition())));
    Frame(3);
  };
  tapCart();
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());

  // Its details: owner, guild, cargo and the time left, counting down.
  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("EscortInfoWindow"); }, 5s);
  const Ref<EscortInfoWindow> info = UIManager::Instance().FindWindow<EscortInfoWindow>();
  ASSERT_TRUE(info);
  Frame(2);
  EXPECT_EQ(Value(info->ui.name), "Edwin the Carter");
  EXPECT_EQ(Value(info->ui.gangName), "Iron Wolves");
  EXPECT_TRUE(info->ui.resImage[0]->node->Parent()->ActiveSelf());
  EXPECT_FALSE(info->ui.resImage[1]->node->Parent()->ActiveSelf());
  const std::string left = Value(info->ui.time);
  Advance(2s);
  EXPECT_NE(Value(info->ui.time), left);
  Picture("EscortInfoWindow");
  Tap("EscortInfoWindow/mainRoot/header/close");
  Frame(3);

  // Robbed with the first army: the cart leaves the map.
  tapCart();
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Tap("SelectMenu(Clone)/slot0/button");
  Frame(3);
  PickFirstArmy();
  RunUntil([&] { return !server->Received<CS_Rob>().empty(); }, 5s);
  EXPECT_EQ(server->Received<CS_Rob>().back()->PlayerId, kFirstCarter);
  RunUntil([&] { return lines->datas.empty(); }, 5s);
}

// A stranger guild's caravan sets out on the road past the city twenty minutes into the game: its march's menu looks
// at it (its four loads, the time left) and robs it with an army, for a tenth of each load; robbed, it leaves the map
// and is neither looked at nor robbed again.
TEST_F(EscortJourney, AStrangerGuildsCaravanOnTheRoadIsLookedAtAndRobbedForAShareOfEachLoad) {
  constexpr int64_t kCaravanLeader = 7'100'101;
  IntoTheCity();
  OntoTheMap();
  const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
  Advance(18min);
  EXPECT_TRUE(lines->datas.empty()) << "no caravan on the road yet";
  Advance(2min);
  ASSERT_TRUE(RunUntil([&] { return !lines->datas.empty(); }, 5s));
  ASSERT_EQ(lines->datas.front()->RoleId, kCaravanLeader);
  const Ref<ArmyItinerary> line = lines->Lines().front();
  ASSERT_GT(line->_marthObj.Count(), 2);
  EXPECT_TRUE(line->_marthObj[2]->ActiveSelf()) << "a caravan's march is drawn as a cart";
  const auto tapCaravan = [&] {
    Tap(Vec2(Lens()->WorldToScreenPoint(line->FigurePosition())));
    Frame(3);
  };
  tapCaravan();
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  EXPECT_TRUE(Shows("Godric Ashdown"));
  EXPECT_TRUE(Shows("Rob"));
  EXPECT_TRUE(Shows("Cart"));
  Picture("GuildCaravanMenu");

  Tap("SelectMenu(Clone)/slot1/button");
  RunUntil([&] { return IsShown("EscortInfoWindow"); }, 5s);
  const Ref<EscortInfoWindow> info = UIManager::Instance().FindWindow<EscortInfoWindow>();
  ASSERT_TRUE(info);
  Frame(2);
  EXPECT_EQ(server->Received<CS_SeeGangCar>().back()->PlayerId, kCaravanLeader);
  EXPECT_EQ(Value(info->ui.name), "Godric Ashdown");
  EXPECT_EQ(Value(info->ui.gangName), "The Silver Reeds");
  const std::string loads[] = {"120K", "80K", "40K", "10K"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(info->ui.resImage[i]->node->Parent()->ActiveSelf()) << i;
    EXPECT_EQ(Value(info->ui.resValue[i]), loads[i]) << "food, wood, stone, iron";
  }
  const std::string left = Value(info->ui.time);
  Advance(2s);
  EXPECT_NE(Value(info->ui.time), left);
  Picture("GuildCaravanInfo");
  Tap("EscortInfoWindow/mainRoot/header/close");
  Frame(3);

  sandbox::Player& me = server->CurrentPlayer();
  const int64_t before[] = {me.Count(13), me.Count(14), me.Count(15), me.Count(16)};
  tapCaravan();
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Tap("SelectMenu(Clone)/slot0/button");
  Frame(3);
  PickFirstArmy();
  RunUntil([&] { return !server->Received<CS_RobGangCar>().empty(); }, 5s);
  EXPECT_EQ(server->Received<CS_RobGangCar>().back()->PlayerId, kCaravanLeader);
  RunUntil([&] { return Shows("The guild cart was robbed."); }, 5s);
  const int64_t share[] = {12000, 8000, 4000, 1000};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(me.Count(13 + i) - before[i], share[i]) << "a tenth of load " << i;
  RunUntil([&] { return lines->datas.empty(); }, 5s);
  EXPECT_TRUE(lines->datas.empty()) << "robbed, the caravan leaves the map";
}

TEST_F(EscortJourney, AnUnknownReplyTypeOrAFailedPositionOpensNothing) {
  IntoTheCity();
  ASSERT_TRUE(OpenCaravans());
  server->Answer<CS_GetRobCarPos>(SC_GetRobCarPos{.Result = 0});
  Tap("EscortWindow/mainRoot/body/footer/hall");
  RunUntil([&] { return IsShown("RobWindow"); }, 5s);
  Frame(3);
  ExpectError("劫镖镖车数据请求失败");
  Tap("RobWindow/row(Clone)/rob");
  Frame(5);
  EXPECT_TRUE(IsShown("RobWindow")) << "the map does not move";
}

TEST_F(EscortJourney, RuinsAreExploredWithAnArmyAndTheArmyIsCalledBack) {
  IntoTheCity();
  OpenTheRuins();
  OntoTheMap();
  const WorldMapIndex site = Nearest(kNpcScene);
  TapTile(site);
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  EXPECT_TRUE(Shows("Explore"));
  Picture("RuinsOnTheMap");
  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return IsShown("RelicWindow"); }, 5s);
  const Ref<RelicWindow> window = UIManager::Instance().FindWindow<RelicWindow>();
  ASSERT_TRUE(window);
  Frame(3);
  // A new record: target 1 chosen and lit, its grade's stars and its finds shown.
  EXPECT_EQ(window->selectId, 1);
  EXPECT_TRUE(window->targetUI.ui->ActiveSelf());
  EXPECT_FALSE(window->teamUI.ui->ActiveSelf());
  EXPECT_EQ(Value(window->targetUI.names[0]), "The Sunken Shrine");
  EXPECT_EQ(Value(window->targetUI.btnNum1), "5000");
  EXPECT_EQ(Value(window->targetUI.btnNum2), "50");
  Picture("RelicWindow");

  // The barrow has one find pictured; a re-roll is paid and says so.
  Tap("RelicWindow/mainRoot/body/targets/sites/t2");
  Frame(2);
  EXPECT_EQ(window->selectId, 2);
  EXPECT_TRUE(window->targetUI.itemIcon[0]->node->Parent()->ActiveSelf());
  EXPECT_FALSE(window->targetUI.itemIcon[1]->node->Parent()->ActiveSelf());
  Tap("RelicWindow/mainRoot/body/targets/actions/stir");
  RunUntil([&] { return !server->Received<CS_RefreshYiJi>().empty(); }, 5s);
  Frame(2);
  EXPECT_EQ(server->Received<CS_RefreshYiJi>().back()->Type, 1);
  EXPECT_EQ(server->Received<CS_RefreshYiJi>().back()->TargetId, 2);
  EXPECT_TRUE(Shows("The ruins' treasures have been stirred anew."));
  Advance(3s);
  // The high refresh asks first and names its price; cancelled, it sends nothing.
  Tap("RelicWindow/mainRoot/body/targets/actions/stirAll");
  Frame(3);
  EXPECT_TRUE(Shows("Spend Gold to stir the finds of every target?")) << AllTexts();
  Tap("MsgWindow/CancelBtn");
  Frame(2);
  EXPECT_EQ(server->Received<CS_RefreshYiJi>().Count(), 1);

  Tap("RelicWindow/mainRoot/body/targets/actions/army");
  Frame(2);
  EXPECT_TRUE(window->teamUI.ui->ActiveSelf());
  EXPECT_FALSE(window->targetUI.ui->ActiveSelf());
  EXPECT_EQ(Value(window->teamUI.name), "The Old Barrow");
  Tap("RelicWindow/mainRoot/body/team/actions/pick");
  Frame(3);
  EXPECT_TRUE(Shows("Explore"));
  PickFirstArmy();
  EXPECT_EQ(window->armyId, 1);
  Picture("RelicWindowArmy");
  Tap("RelicWindow/mainRoot/body/team/actions/start");
  RunUntil([&] { return !IsShown("RelicWindow"); }, 5s);
  const auto start = server->Received<CS_StartYiJi>().back();
  EXPECT_EQ(start->TargetId, 2);
  EXPECT_EQ(start->ArmyId, 1);
  EXPECT_EQ(start->X, site.x);
  EXPECT_EQ(start->Y, site.y);
  EXPECT_TRUE(Shows("Your army sets out to explore the ruins."));
  Advance(3s);

  // Back at the site: the army page with the time left and the recall.
  TapTile(site);
  if (!WorldMapControl::Instance().MapMenuUI()->GetMenuState()) TapTile(site);
  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return IsShown("RelicWindow"); }, 5s);
  Frame(3);
  EXPECT_TRUE(window->teamUI.ui->ActiveSelf());
  EXPECT_TRUE(window->teamUI.stopBtnObj->ActiveSelf());
  EXPECT_FALSE(window->teamUI.startBtnObj->ActiveSelf());
  EXPECT_TRUE(window->teamUI.exploreCountdown->node->ActiveSelf());
  Picture("RelicWindowExploring");
  Advance(60s);
  Tap("RelicWindow/mainRoot/body/team/actions/recall");
  Frame(2);
  EXPECT_TRUE(Shows("Call the army back from the ruins? It comes home with nothing."));
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return !server->Received<CS_HalfEndYiJi>().empty(); }, 5s);
  Frame(3);
  EXPECT_EQ(window->data->Back, 1);
  // The way home is as long as the way out so far, a little over a minute.
  EXPECT_GT(window->data->NeedTime, 60000);
  EXPECT_LT(window->data->NeedTime, 70000);
  // A second recall is refused at once.
  Tap("RelicWindow/mainRoot/body/team/actions/recall");
  Frame(2);
  EXPECT_TRUE(Shows("The army is already on its way back."));
  EXPECT_EQ(server->Received<CS_HalfEndYiJi>().Count(), 1);
  // Back closes the window while the army is out.
  Tap("RelicWindow/mainRoot/body/team/actions/back");
  Frame(2);
  EXPECT_FALSE(IsShown("RelicWindow"));
}

TEST_F(EscortJourney, RuinsExploredToTheEndBringTheirGradesGoodsAndOneChanceFind) {
  IntoTheCity();
  OpenTheRuins();
  OntoTheMap();
  const WorldMapIndex site = Nearest(kNpcScene);
  TapTile(site);
  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return IsShown("RelicWindow"); }, 5s);
  const Ref<RelicWindow> window = UIManager::Instance().FindWindow<RelicWindow>();
  ASSERT_TRUE(window);
  Frame(3);
  // The shrine, at the grade its record shows: fixed food and copper, and a find of the shrine's chances.
  ASSERT_EQ(window->selectId, 1);
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t food = me.Count(13), copper = me.Count(12), banners = me.Count(2002001) + me.Count(2002002);
  Tap("RelicWindow/mainRoot/body/targets/actions/army");
  Frame(2);
  Tap("RelicWindow/mainRoot/body/team/actions/pick");
  Frame(3);
  PickFirstArmy();
  Tap("RelicWindow/mainRoot/body/team/actions/start");
  RunUntil([&] { return !IsShown("RelicWindow"); }, 5s);
  ASSERT_EQ(server->Received<CS_StartYiJi>().back()->TargetId, 1);
  Advance(15min);  // ten minutes of exploring
  const int64_t foodGained = me.Count(13) - food, copperGained = me.Count(12) - copper;
  const int64_t bannersGained = me.Count(2002001) + me.Count(2002002) - banners;
  // One star pays 20,000 food and 5,000 copper, two twice that; three adds the sure banner of its own group.
  ASSERT_GT(copperGained, 0);
  const int64_t fixedFood = copperGained * 4;
  // The chance find came on top: food from 5,000 to 10,000, or one or two banners.
  const bool foodFind = foodGained - fixedFood >= 5000 && foodGained - fixedFood <= 10000 && bannersGained == 0;
  const bool bannerFind = foodGained == fixedFood && bannersGained >= 1 && bannersGained <= 2;
  EXPECT_TRUE(foodFind || bannerFind) << foodGained << " food, " << copperGained << " copper, " << bannersGained;
}

// Ruins stand by the lord's city: an army exploring them when the city moves finds the site gone with it, brings
// nothing home, says why, and is free again.
TEST_F(EscortJourney, RuinsWhoseCityMovedWhileTheyWereExploredBringNothingHomeAndSayWhy) {
  IntoTheCity();
  OpenTheRuins();
  OntoTheMap();
  TapTile(Nearest(kNpcScene));
  Tap("SelectMenu(Clone)/slot0/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("RelicWindow"); }, 5s));
  Frame(3);
  Tap("RelicWindow/mainRoot/body/targets/actions/army");
  Frame(2);
  Tap("RelicWindow/mainRoot/body/team/actions/pick");
  Frame(3);
  PickFirstArmy();
  Tap("RelicWindow/mainRoot/body/team/actions/start");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("RelicWindow"); }, 5s));
  ASSERT_FALSE(server->Received<CS_StartYiJi>().empty());

  // The lord moves his city while the army explores, by the relocation's own request, to the first free place east.
  sandbox::Player& me = server->CurrentPlayer();
  server->RunCommand("grant 10:100000");
  const std::pair<int, int> was{me.Data().X, me.Data().Y};
  const auto moved = [&] { return std::pair(me.Data().X, me.Data().Y) != was; };
  for (int dx = 12; dx < 80 && !moved(); dx += 3) {
    const Task<> moving = WorldMapControl::Instance().SendMigrate({was.first + dx, was.second});
    ASSERT_TRUE(RunUntil([&] { return moved() || !moving.IsPending(); }, 5s));
  }
  ASSERT_TRUE(moved());
  Advance(5s);
  const int64_t food = me.Count(13), copper = me.Count(12), banners = me.Count(2002001) + me.Count(2002002);
  Advance(9min + 50s);
  bool told = false;
  for (int step = 0; step < 300 && !told; ++step) {
    told = Shows("The target is gone.");
    if (!told) Advance(100ms);
  }
  EXPECT_TRUE(told) << "the army says why it came home empty-handed";
  Picture("RuinsGoneWithTheCity");
  Advance(5min);
  EXPECT_EQ(me.Count(13), food) << "no finds";
  EXPECT_EQ(me.Count(12), copper);
  EXPECT_EQ(me.Count(2002001) + me.Count(2002002), banners);
  EXPECT_TRUE(GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(1)) << "the army is free";
}

// The menu open over the ruins offers what stands there: when the site goes with the city's move, it closes rather
// than offer to explore an empty tile, and a tap there afterwards opens what the tile now holds.
TEST_F(EscortJourney, TheMenuOverRuinsThatGoWithTheCityCloses) {
  IntoTheCity();
  OpenTheRuins();
  OntoTheMap();
  const WorldMapIndex ruins = Nearest(kNpcScene);
  TapTile(ruins);
  const Ref<WorldMapMenuUI> panel = WorldMapControl::Instance().MapMenuUI();
  ASSERT_TRUE(panel && panel->GetMenuState());
  ASSERT_TRUE(Shows("Explore"));
  Picture("MenuOverTheRuins");

  sandbox::Player& me = server->CurrentPlayer();
  server->RunCommand("grant 10:100000");
  const std::pair<int, int> was{me.Data().X, me.Data().Y};
  const auto moved = [&] { return std::pair(me.Data().X, me.Data().Y) != was; };
  for (int dx = 12; dx < 80 && !moved(); dx += 3) {
    const Task<> moving = WorldMapControl::Instance().SendMigrate({was.first + dx, was.second});
    ASSERT_TRUE(RunUntil([&] { return moved() || !moving.IsPending(); }, 5s));
  }
  ASSERT_TRUE(moved());
  const auto site = [&] {
    const Ptr<MapItemData> tile = WorldMapStage::Instance()->Manager()->Data(ruins.x + WorldMapTool::mapConfine,
                                                                             ruins.y + WorldMapTool::mapConfine);
    return tile ? tile->dynamicData : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return !site() || site()->SceneType != kNpcScene; }, 5s)) << "the site went";
  Frame(2);
  EXPECT_FALSE(panel->GetMenuState()) << "no menu over the empty tile";
  EXPECT_FALSE(Shows("Explore"));
  EXPECT_FALSE(WorldMapControl::Instance().OldSelectItem());
  Picture("RuinsGoneUnderTheMenu");
  // Tapped again, the tile opens its own menu, with no ruins' buttons in it.
  TapTile(ruins);
  EXPECT_FALSE(Shows("Explore"));
}

TEST_F(EscortJourney, RuinsThatDoNotAnswerOpenNothing) {
  IntoTheCity();
  OpenTheRuins();
  OntoTheMap();
  TapTile(Nearest(kNpcScene));
  server->Withhold<CS_YiJiInfo>();
  AllowError("");  // the time-out is logged
  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return Shows("The ruins could not be reached, please try again."); }, 40s);
  EXPECT_FALSE(IsShown("RelicWindow"));
}

TEST_F(EscortJourney, ATargetThatARefreshLeavesOutShowsNoGradeAndNoFinds) {
  IntoTheCity();
  OpenTheRuins();
  OntoTheMap();
  TapTile(Nearest(kNpcScene));
  Tap("SelectMenu(Clone)/slot0/button");
  RunUntil([&] { return IsShown("RelicWindow"); }, 5s);
  const Ref<RelicWindow> window = UIManager::Instance().FindWindow<RelicWindow>();
  ASSERT_TRUE(window);
  Tap("RelicWindow/mainRoot/body/targets/sites/t3");
  Frame(2);
  SC_RefreshYiJi shorter{.Result = 1};
  shorter.Info.push_back(New<YiJiTargetInfo>(YiJiTargetInfo{.TargetId = 1, .Star = 3}));
  server->Answer<CS_RefreshYiJi>(shorter);
  Tap("RelicWindow/mainRoot/body/targets/actions/stir");
  RunUntil([&] { return window->data->Info.Count() == 1; }, 5s);
  Frame(2);
  for (const auto& star : window->targetUI.starList) EXPECT_FALSE(star->ActiveSelf());
  Tap("RelicWindow/mainRoot/body/targets/actions/army");
  Frame(2);
  for (const auto& star : window->teamUI.starList) EXPECT_FALSE(star->ActiveSelf());
  for (const auto& entry : window->teamUI.rewardList->ui.list) EXPECT_FALSE(entry->node->ActiveSelf());
  // The page before still works: target 1 keeps its three stars.
  Tap("RelicWindow/mainRoot/body/team/actions/back");
  Tap("RelicWindow/mainRoot/body/targets/sites/t1");
  Frame(2);
  EXPECT_TRUE(window->targetUI.starList[2]->ActiveSelf());
}

// The caravans opened again, by a link, where they stand on top with an army chosen: as any opening, this one starts
// afresh and shows what a fresh opening shows, the choice of the showing before forgotten; the army chosen again
// guards the cart, in that one job.
TEST_F(EscortJourney, TheCaravansOpenedAgainWhereTheyStandShowWhatAFreshOpeningShows) {
  IntoTheCity();
  const Ref<EscortWindow> window = OpenCaravans();
  ASSERT_TRUE(window);
  Tap("EscortWindow/mainRoot/body/main/army/pick");
  Frame(3);
  PickFirstArmy();
  ASSERT_EQ(window->curArmyId, 1);
  ASSERT_EQ(test::TopWindowShown(), window);

  UIManager::Instance().OpenWindowByStrAndParam("EscortWindow", {}, kPopUp);
  Advance(2s);
  ASSERT_EQ(UIManager::Instance().FindWindow<EscortWindow>(), window);
  const test::ShownState shown = test::ShownStateOf(window->node);
  UIManager::Instance().FinishWindow<EscortWindow>();
  Advance(1s);
  ASSERT_FALSE(UIManager::Instance().FindWindow<EscortWindow>());
  UIManager::Instance().OpenWindowByStrAndParam("EscortWindow", {}, kPopUp);
  Advance(2s);
  const Ref<EscortWindow> afresh = UIManager::Instance().FindWindow<EscortWindow>();
  ASSERT_TRUE(afresh);
  EXPECT_EQ(test::Differences(shown, test::ShownStateOf(afresh->node)), "");
  EXPECT_EQ(afresh->curArmyId, 0);
  EXPECT_FALSE(CanTap("EscortWindow/mainRoot/body/footer/start"));

  // Chosen again, the army guards the cart that sets out, and the ledger holds it in that one job.
  Tap("EscortWindow/mainRoot/body/main/army/pick");
  Frame(3);
  PickFirstArmy();
  ASSERT_TRUE(CanTap("EscortWindow/mainRoot/body/footer/start"));
  Tap("EscortWindow/mainRoot/body/footer/start");
  RunUntil([&] { return !IsShown("EscortWindow"); }, 5s);
  EXPECT_EQ(server->Received<CS_StartPersonEscort>().back()->ArmyId, 1);
}

// An army chosen as the line drops: the window read again when the line returns shows what a fresh opening shows, no
// army held for a cart that the server knows nothing of.
TEST_F(EscortJourney, AnArmyChosenAsTheLineDropsIsReadAgainAsAFreshOpeningShowsIt) {
  IntoTheCity();
  const Ref<EscortWindow> window = OpenCaravans();
  ASSERT_TRUE(window);
  Tap("EscortWindow/mainRoot/body/main/army/pick");
  Frame(3);
  const int made = LinesMade();
  PickFirstArmy();
  ASSERT_EQ(window->curArmyId, 1);
  server->DropConnections();
  ASSERT_TRUE(RunUntil([&] { return LinesMade() > made; }, 30s));
  Advance(5s);
  for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
    Tap("UnlockBtnWindow/close");
    Frame(3);
  }
  ASSERT_EQ(test::TopWindowShown(), window);
  const test::ShownState shown = test::ShownStateOf(window->node);
  UIManager::Instance().FinishWindow<EscortWindow>();
  Advance(1s);
  UIManager::Instance().OpenWindowByStrAndParam("EscortWindow", {}, kPopUp);
  Advance(2s);
  const Ref<EscortWindow> afresh = UIManager::Instance().FindWindow<EscortWindow>();
  ASSERT_TRUE(afresh);
  EXPECT_EQ(test::Differences(shown, test::ShownStateOf(afresh->node)), "");
  EXPECT_FALSE(CanTap("EscortWindow/mainRoot/body/footer/start"));
}

}  // namespace
}  // namespace game
