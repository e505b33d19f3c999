#include <gtest/gtest.h>

#include <map>

#include "app/scenes/SceneDirector.h"
#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "army/window/GeneralEdit.h"
#include "assets/AC_Scenes.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/result/GameEndWindow.h"
#include "battle/view/GameplayController.h"
#include "city/hud/BtnUnlockController.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "player/PlayerManager.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Tables.h"
#include "support/journey/LineDrop.h"
#include "support/journey/MapJourney.h"
#include "tests/battle/LevelBarSteps.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowView.h"
#include "ui/widgets/ModelContainers.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/MonsterDetail.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kCamp = 12;

class MarchPickerJourney : public test::MapJourney {
 protected:
  // The nearest camp of that level to the player's city.
  static WorldMapIndex NearestCamp(int level = 1) { return Nearest(kCamp, level, -1, level == 1 ? 12 : 40); }

  // The own march of this army as the map draws it, or none.
  static Ptr<SC_PushArmyOne> March(int armyId) {
    const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
    return lines ? lines->GetArmyById(armyId) : nullptr;
  }
  // The hero and cell of each group of the first army, as the client holds it and as the server does.
  static List<std::pair<int, int>> GroupsOf(const ArmyInfoOne& team) {
    List<std::pair<int, int>> groups;
    for (const auto& group : team.ArmyInfo) groups.push_back({group->HeroId, group->Pos});
    return groups;
  }
  static List<std::pair<int, int>> ClientArmy() {
    return GroupsOf(*GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular)[0]->GetTeamData());
  }
  List<std::pair<int, int>> ServerArmy() {
    const auto team = server->CurrentPlayer().State<SC_ArmyInfo>().ArmyAll.Find(
        [](const Ptr<ArmyInfoOne>& each) { return each->TeamId == 1; });
    return team ? GroupsOf(*team) : List<std::pair<int, int>>{};
  }
  // Opens the camp's march picker and moves the first army's lead hero to another cell, an edit the march saves
  // before it sets out. Returns the army as edited.
  List<std::pair<int, int>> PickAndEditTheArmy() {
    const WorldMapIndex camp = NearestCamp();
    TapTile(camp);
    EXPECT_TRUE(IsShown("MonsterDetail"));
    Tap("MonsterDetail/buttons/attack/march");
    Frame(3);
    yard = UIManager::Instance().FindWindow<DrillGroundWindow>();
    if (!yard) return {};
    RunUntil([&] { return !yard->_formation->_cards->Children().empty(); }, 5s);
    const auto team = GameDocument::Instance()->DrillGroundManager->GetSelectTeam();
    if (!team || team->GetTeamData()->ArmyInfo.empty()) return {};
    const int hero = team->GetTeamData()->ArmyInfo[0]->HeroId;
    Ref<Node> card;
    for (const auto& child : yard->_formation->_cards->Children()) {
      const auto item = child->Get<DrillGroundGeneralItem>();
      if (item && child->ActiveSelf() && item->heroData && item->heroData->Id() == hero) card = child;
    }
    if (!card) return {};
    DragTo(card, yard->_grid->Find("slot8"));
    Frame(2);
    return GroupsOf(*team->GetTeamData());
  }
  Ref<DrillGroundWindow> yard;

  static bool OnTheMap() {
    const Ref<SceneDirector> director = SceneDirector::Current();
    return director && director->IsInWorldMapScene() && !director->IsLoading && !GameplayController::IsInBattle();
  }
};

TEST_F(MarchPickerJourney, AnAttackOnACampGoesThroughThePickerAndMarchesTheChosenArmy) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = NearestCamp();
  const Ptr<MapItemData> tile =
      WorldMapStage::Instance()->Manager()->Data(camp.x + WorldMapTool::mapConfine, camp.y + WorldMapTool::mapConfine);
  ASSERT_TRUE(tile && tile->dynamicData);
  const Ptr<SC_ViewMoveOne> target = tile->dynamicData;
  TapTile(camp);
  ASSERT_TRUE(IsShown("MonsterDetail"));
  Tap("MonsterDetail/buttons/attack/march");
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->_confirmName->Value(), "March");
  Picture("DrillGroundWindowFromTheMap");
  // The yard stands behind the whole screen, where the map's heads-up window would show through.
  const Ref<WorldMapUIWindow> hud = WorldMapUIWindow::Instance();
  ASSERT_TRUE(hud);
  EXPECT_FALSE(hud->canvas->Enabled());
  Tap(picker->_confirmName->node->Parent());
  RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s);
  ASSERT_EQ(server->Received<CS_GotoBattle>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GotoBattle>()[0]->ArmyId, 1);
  // The march names its target by the object's sub-type, in the request's scene type field.
  const CS_GotoBattle& sent = *server->Received<CS_GotoBattle>()[0];
  EXPECT_NE(target->SceneTypeSub, target->SceneType);
  EXPECT_EQ(sent.SceneType, target->SceneTypeSub);
  EXPECT_EQ(sent.Id, target->Id);
  EXPECT_EQ((std::pair{sent.Posx, sent.Posy}), (std::pair{camp.x, camp.y}));
  EXPECT_FALSE(IsShown("DrillGroundWindow"));
  EXPECT_FALSE(IsShown("MonsterDetail")) << "the camp's window would offer the same march again";
  EXPECT_TRUE(hud->canvas->Enabled());
  Picture("MarchSentFromACamp");
}

// A march confirmed while the line is down goes nowhere: it says so with the lost line's tip, the server hears
// nothing and nothing is taken.
TEST_F(MarchPickerJourney, AMarchConfirmedWhileTheLineIsDownSaysItWasNotSentAndTakesNothing) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = NearestCamp();
  TapTile(camp);
  ASSERT_TRUE(IsShown("MonsterDetail"));
  Tap("MonsterDetail/buttons/attack/march");
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  std::map<int, int64_t> before;
  for (const auto& row : sandbox::Rows<ItemDefine>()) before[row->Id] = server->CurrentPlayer().Count(row->Id);
  const std::string soldiers = server->CurrentPlayer().State<SC_SoldInfo>().ToString();
  // The line is closed under the picker, with nothing over it yet.
  ServerConnector::GameSvrConnector().Close();
  ASSERT_TRUE(CanTap(picker->_confirmName->node->Parent()));
  Tap(picker->_confirmName->node->Parent());
  EXPECT_TRUE(RunUntil([&] { return Shows("Connection lost. Trying again…"); }, 3s)) << AllTexts();
  // Nothing went: the picker stays, for the march to be tapped again once the line is back.
  EXPECT_EQ(UIManager::Instance().FindWindow<DrillGroundWindow>(), picker);
  Picture("MarchNotSent");
  Advance(3s);
  EXPECT_TRUE(server->Received<CS_GotoBattle>().empty());
  EXPECT_EQ(March(1), nullptr);
  for (const auto& [item, count] : before) EXPECT_EQ(server->CurrentPlayer().Count(item), count) << "item " << item;
  EXPECT_EQ(server->CurrentPlayer().State<SC_SoldInfo>().ToString(), soldiers);
}

// The march waits on its army's save. A save answered past its time-out still carries the march on, once: the
// player is told that the server has not answered yet, and the army sets out as edited when the answer comes.
TEST_F(MarchPickerJourney, AMarchWhoseSaveIsAnsweredPastItsTimeOutSetsOutOnceTheAnswerComes) {
  ASSERT_TRUE(OntoTheMap());
  const auto held = ServerArmy();
  ASSERT_EQ(ClientArmy(), held);
  const auto edited = PickAndEditTheArmy();
  ASSERT_FALSE(edited.empty());
  ASSERT_NE(edited, held);
  server->SetMood(sandbox::GameServer::Mood::Late, 11s);
  Tap(yard->_confirmName->node->Parent());
  Advance(1s);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  EXPECT_FALSE(IsShown("DrillGroundWindow"));
  EXPECT_TRUE(
      RunUntil([&] { return Shows("The server has not answered yet: what it did shows once it answers."); }, 10s))
      << AllTexts();
  EXPECT_TRUE(server->Received<CS_GotoBattle>().empty()) << "the march went before its army was saved";
  EXPECT_EQ(ServerArmy(), held);

  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 10s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_ArmyConf>().size(), 1u);
  ASSERT_EQ(server->Received<CS_GotoBattle>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GotoBattle>()[0]->ArmyId, 1);
  EXPECT_EQ(ServerArmy(), edited);
  EXPECT_EQ(ClientArmy(), edited);
  EXPECT_FALSE(Shows("The army did not set out: the server did not confirm its changes."));
  Advance(20s);
  EXPECT_EQ(server->Received<CS_GotoBattle>().size(), 1u) << "the march went twice";
}

// The line goes while the march's save is out, and the save with it: the march is not sent, the player is told so,
// and the army is the one the server still holds, on both sides.
TEST_F(MarchPickerJourney, AMarchWhoseSaveTheLostLineTookIsNotSentAndSaysSo) {
  ASSERT_TRUE(OntoTheMap());
  const auto held = ServerArmy();
  const auto edited = PickAndEditTheArmy();
  ASSERT_FALSE(edited.empty());
  ASSERT_NE(edited, held);
  server->SetMood(sandbox::GameServer::Mood::Late, 12s);
  Tap(yard->_confirmName->node->Parent());
  Advance(2s);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server));
  EXPECT_TRUE(RunUntil([&] { return Shows("The army did not set out: the server did not confirm its changes."); }, 10s))
      << AllTexts();
  EXPECT_TRUE(Shows("The line was lost before the server's answer came. What it holds is shown now.")) << AllTexts();
  Picture("MarchLostWithTheLine");
  Advance(30s);
  EXPECT_TRUE(server->Received<CS_GotoBattle>().empty());
  EXPECT_EQ(March(1), nullptr);
  EXPECT_EQ(ServerArmy(), held);
  EXPECT_EQ(ClientArmy(), held);
}

TEST_F(MarchPickerJourney, AnArmySentAgainstRaidersFightsABattleThatIsWatchedAndComesHome) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = NearestCamp();
  const int64_t food = server->CurrentPlayer().Count(13);
  TapTile(camp);
  ASSERT_TRUE(IsShown("MonsterDetail"));
  const auto detail = UIManager::Instance().FindWindow<MonsterDetail>();
  ASSERT_TRUE(detail && detail->define);
  const int kind = detail->define->Type;
  Tap("MonsterDetail/buttons/attack/march");
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  Tap(picker->_confirmName->node->Parent());
  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 5s));
  EXPECT_EQ(March(1)->State, static_cast<int>(ArmyState::GoOut));
  EXPECT_FALSE(GameDocument::Instance()->PlayerManager->CanAttackMonster(kind, 2));
  // The raiders' details went with the army: the player watches the march.
  Frame(3);
  EXPECT_FALSE(IsShown("MonsterDetail"));
  Picture("MarchOnRaiders");

  // The fight's experience brings the lord just onto his next level's start, so that its result's bar ends empty.
  ASSERT_NO_FATAL_FAILURE(test::BringTheLordShortOfHisNextLevel(*server, 120));
  Frame(3);
  // What the lord holds before the fight, of every item and currency, and the fight's end as it arrives.
  std::map<int, int64_t> before;
  for (const auto& row : sandbox::Rows<ItemDefine>()) before[row->Id] = server->CurrentPlayer().Count(row->Id);
  const int levelBefore = server->CurrentPlayer().Data().PlayerLevel;
  Ptr<SC_FightEnd> end;
  ServerConnector::MsgDispatcher().On(MsgIdEnum{SC_FightEnd::kMsgId},
                                      {kNoOwner, [&](IMessage message) { end = message.As<SC_FightEnd>(); }});

  // The army reaches the raiders: the battle is fought on the one field, with its scenery round it, and the client is
  // ready once it stands.
  Advance(std::chrono::seconds(March(1)->AllTime / 1000 + 1));
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  ASSERT_EQ(server->Received<CS_ReadyJoinBattle>().size(), 1u);
  EXPECT_EQ(GameplayContext::BattleType, 2);
  EXPECT_EQ(SceneDirector::Current()->CurrentScene, AC_Scenes::Items::Gameplay3D);
  EXPECT_GT(Find("Field")->ChildCount(), 20) << "pines, bushes and a wall round the field";
  EXPECT_EQ(GameplayContext::AllGroupEntity.Count(), 2);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameplayHud/mine"); }, 20s));
  Frame(5);
  // The band fights under the bandits' portrait, never a black square.
  const Ref<Image> foe = GameplayHud::Find()->EnemyHudPlayerInfo->PlayerHeadImg;
  ASSERT_TRUE(foe->GetSprite());
  EXPECT_EQ(foe->GetSprite()->name, "Head79");
  Picture("RaiderBattle");

  // The result asks for a tap, and the map comes back with the army on its way home.
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  EXPECT_TRUE(IsShown("GameEndWindow/winBanner"));
  Picture("RaiderBattleResult");
  ASSERT_GT(server->CurrentPlayer().Data().PlayerLevel, levelBefore);
  test::ExpectTheLevelBarWhereTheLordStands(*UIManager::Instance().FindWindow<GameEndWindow>()->LevelBar, levelBefore,
                                            server->CurrentPlayer());
  // The screen lists everything the fight paid, the band's spoils and its first defeat's reward, and nothing else
  // arrived: each item's change is the count listed (the lord's experience is the bar's).
  ASSERT_TRUE(end && end->End);
  const List<Ptr<ItemSturct>>& listed = end->End->Items;
  EXPECT_FALSE(listed.empty()) << "a first defeat pays";
  int icons = 0;
  for (const Ref<ItemShowView>& icon : Find("GameEndWindow")->GetAllInChildren<ItemShowView>()) {
    if (icon->node->ActiveInHierarchy()) ++icons;
  }
  EXPECT_EQ(icons, listed.Count()) << "one icon a line";
  // A level that the battle's experience reached pays its own reward, which its own window shows.
  std::map<int, int64_t> levelled;
  for (int level = levelBefore + 1; level <= server->CurrentPlayer().Data().PlayerLevel; ++level) {
    for (const auto& amount : sandbox::Goods(sandbox::FindRow(&PlayerLevelDefine::Level, level)->Item)) {
      levelled[amount.item] += amount.count;
    }
  }
  for (const auto& [item, held] : before) {
    if (item == sandbox::kPlayerExp) continue;
    const auto line = listed.Find([&](const auto& one) { return one->Itemid == item; });
    EXPECT_EQ(server->CurrentPlayer().Count(item) - held - levelled[item], line ? line->ItemNum : 0) << "item " << item;
  }
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil(
      [] { return OnTheMap() && WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 60s))
      << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 5s));
  EXPECT_EQ(March(1)->State, static_cast<int>(ArmyState::GoBack));
  Frame(3);
  Picture("MarchHomeFromRaiders");
  // The beaten band is gone from the map, and its spoils are the player's.
  const auto tile =
      WorldMapStage::Instance()->Manager()->Data(camp.x + WorldMapTool::mapConfine, camp.y + WorldMapTool::mapConfine);
  EXPECT_FALSE(tile && tile->dynamicData && tile->dynamicData->SceneType == 12);
  EXPECT_GT(server->CurrentPlayer().Count(13), food);
  Advance(std::chrono::seconds(March(1)->AllTime / 1000 + 1));
  EXPECT_TRUE(RunUntil([&] { return March(1) == nullptr; }, 5s));
  // The beaten band opens the next level of raiders.
  EXPECT_TRUE(GameDocument::Instance()->PlayerManager->CanAttackMonster(kind, 2))
      << GameDocument::Instance()->PlayerManager->GetMonsterKillLevel(kind);
}

TEST_F(MarchPickerJourney, TheArmyRowOfAnArmyThatWonSaysItIsReturningUntilItIsHome) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = NearestCamp();
  server->RunCommand(fmt::format("march {} {} 1", camp.x, camp.y));
  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 5s));
  Tap("MainCityWindow/queuePanel/tabs/army");
  const std::string slot = "MainCityWindow/queuePanel/rows/21";
  ASSERT_TRUE(RunUntil([&] { return IsShown(slot + "/workTxt"); }, 5s)) << AllTexts();
  EXPECT_EQ(TextOf(slot + "/workTxt"), "Marching");

  Advance(std::chrono::seconds(March(1)->AllTime / 1000 + 1));
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  ASSERT_TRUE(IsShown("GameEndWindow/winBanner"));
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil([] { return OnTheMap(); }, 60s)) << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return March(1) && March(1)->State == static_cast<int>(ArmyState::GoBack); }, 5s));
  // The win's experience raises the lord a level, whose notice the player puts away first.
  if (RunUntil([&] { return IsShown("PlayerLevelUpWindow/ok") && !IsShown("WaitingView"); }, 5s))
    Tap("PlayerLevelUpWindow/ok");
  Frame(3);

  // The way home begins when the fight has been shown: the row says so and counts down the whole way back.
  if (!IsShown(slot + "/workTxt")) Tap("MainCityWindow/queuePanel/tabs/army");
  ASSERT_TRUE(IsShown(slot + "/workTxt")) << AllTexts();
  EXPECT_FALSE(IsShown(slot + "/idleTxt"));
  EXPECT_EQ(TextOf(slot + "/workTxt"), "Returning");
  const int home = static_cast<int>(March(1)->AllTime / 1000);
  const int shown = home - static_cast<int>(March(1)->Percent / 1000);
  EXPECT_GT(shown, home / 2) << "the way home was spent while the battle was shown";
  EXPECT_NE(TextOf(slot + "/timeTxt"), UIUtils::ToTimespanFormatStrInShort(0, false));
  Picture("ArmyRowReturning");
  Advance(std::chrono::seconds(home / 2));
  ASSERT_TRUE(IsShown(slot + "/workTxt")) << "halfway home: " << AllTexts();
  EXPECT_EQ(TextOf(slot + "/workTxt"), "Returning");

  Advance(std::chrono::seconds(home / 2 + 2));
  ASSERT_TRUE(RunUntil([&] { return March(1) == nullptr; }, 5s));
  Frame(3);
  ASSERT_TRUE(IsShown(slot + "/idleTxt")) << AllTexts();
  EXPECT_FALSE(IsShown(slot + "/workTxt"));
  EXPECT_EQ(TextOf(slot + "/idleTxt"), "Army at rest");
  Picture("ArmyRowHome");
}

TEST_F(MarchPickerJourney, AnArmyBeatenByStrongerRaidersFallsBackAndOpensNoHigherLevel) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = NearestCamp(5);
  ASSERT_GE(camp.x, 0);
  const int model = WorldMapStage::Instance()
                        ->Manager()
                        ->Data(camp.x + WorldMapTool::mapConfine, camp.y + WorldMapTool::mapConfine)
                        ->dynamicData->ModelId;
  const auto row = ToMonsterDefine(model);
  ASSERT_TRUE(row);
  server->RunCommand(fmt::format("march {} {}", camp.x, camp.y));
  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 5s));
  Advance(std::chrono::seconds(March(1)->AllTime / 1000 + 1));
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  EXPECT_TRUE(IsShown("GameEndWindow/loseBanner"));
  Picture("RaiderBattleLost");
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil([] { return OnTheMap(); }, 60s)) << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 5s));
  EXPECT_EQ(March(1)->State, static_cast<int>(ArmyState::GoBack));
  EXPECT_FALSE(GameDocument::Instance()->PlayerManager->CanAttackMonster(row->Type, row->Level + 1));
}

TEST_F(MarchPickerJourney, AQuestsGoButtonPicksAnArmyAndMarchesOnItsTarget) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex camp = NearestCamp();
  ASSERT_GE(camp.x, 0);
  const auto record = WorldMapStage::Instance()
                          ->Manager()
                          ->Data(camp.x + WorldMapTool::mapConfine, camp.y + WorldMapTool::mapConfine)
                          ->dynamicData;
  UIUtils::QuestsQuickOpen({"3", "3", std::to_string(kCamp), std::to_string(record->Id), "1"});
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  Tap(picker->_confirmName->node->Parent());
  RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s);
  const auto marches = server->Received<CS_GotoBattle>();
  ASSERT_EQ(marches.size(), 1u);
  EXPECT_EQ(marches[0]->SceneType, kCamp);
  EXPECT_EQ(marches[0]->Id, record->Id);
  EXPECT_EQ(marches[0]->ArmyId, 1);
  EXPECT_EQ(marches[0]->GotoType, 1);
}

// A hero whom the helpers' shards (or the console's "autoteam") bring to a lord stands on the unit editor's stage
// with his ratings, leads his group against raiders, and his battle is shown with its HUD and clock to its result.
TEST_F(MarchPickerJourney, AHeroOfTheShardsStandsInTheEditorAndLeadsABattleThatEndsWithItsResult) {
  constexpr int kHal = 101;
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand(fmt::format("hero {}", kHal));
  const WorldMapIndex camp = NearestCamp();
  TapTile(camp);
  Tap("MonsterDetail/buttons/attack/march");
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  for (int i = 0; picker && !picker->sceneLoaded && i < 10; ++i) Frame();
  Ref<DrillGroundListItem> row;
  for (int i = 0; i < 10 && !row; ++i) {
    for (const auto& child : picker->_genList->Root->Children()) {
      const auto item = child->Get<DrillGroundListItem>();
      if (item && child->ActiveSelf() && item->hero && item->hero->Id() == kHal) row = item;
    }
    if (!row) Drag(picker->_genList->node, Vec2(0, -300));
    Frame(3);
  }
  ASSERT_TRUE(row) << "Hal Fenwick is not listed";
  DragTo(row->node->Find("icon"), picker->_grid->Find("slot1006"));
  Frame(2);
  Ref<Node> card;
  for (const auto& child : picker->_formation->_cards->Children()) {
    const auto item = child->Get<DrillGroundGeneralItem>();
    if (item && child->ActiveSelf() && item->heroData && item->heroData->Id() == kHal) card = child;
  }
  ASSERT_TRUE(card);
  Tap(card);
  Frame(2);
  const auto editor = UIManager::Instance().FindWindow<GeneralEdit>();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(editor->_renderTextureTool->CurrGo()); }, 5s));
  EXPECT_TRUE(editor->_renderTextureTool->CurrGo()->Name().starts_with("Hero101"));
  for (const Ref<Text>& rating : {editor->_dao, editor->_qiang, editor->_gong, editor->_qibing, editor->_qixie}) {
    EXPECT_THAT(rating->Value(), testing::MatchesRegex("[SABC]"));
  }
  Picture("GeneralEditOfHalFenwick");
  for (const auto& child : editor->_soldierList->Root->Children()) {
    if (child->Get<DrillGroundSoldierListItem>() && child->ActiveSelf()) {
      Tap(child->Find("head"));
      break;
    }
  }
  Tap("GeneralEdit/mainRoot/footer/save");
  Frame(2);
  Tap(picker->_confirmName->node->Parent());
  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 5s)) << AllTexts();
  ASSERT_TRUE(server->Received<CS_ArmyConf>().back()->ArmyConf.Find(
      [&](const auto& group) { return group->HeroId == kHal && group->SoldNum > 0; }));

  Advance(std::chrono::seconds(March(1)->AllTime / 1000 + 1));
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameplayHud/mine") && IsShown("GameplayHud/clock"); }, 20s));
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const Ref<HeroStatusIndicator>& bar : Find("GameplayHud")->GetAllInChildren<HeroStatusIndicator>()) {
          if (bar->Content && bar->Content->ActiveInHierarchy() && bar->HeroNameTxt->PlainText() == "Hal Fenwick")
            return true;
        }
        return false;
      },
      10s));
  Picture("BattleLedByHalFenwick");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  Tap("GameEndWindow/mask");
  EXPECT_TRUE(RunUntil([] { return OnTheMap(); }, 60s)) << AllTexts();
}

}  // namespace
}  // namespace game
