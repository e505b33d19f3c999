// Wars of the campaign played against the sandbox's enemy, through the whole client: a war won over four rounds, one
// left, one returned to after the client starts again, and one that a new lord reaches from the bag and fights by
// tapping the army and then the enemy.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "app/scenes/SceneDirector.h"
#include "battle/view/GameplayController.h"
#include "campaign/GodsWarManager.h"
#include "campaign/chapters/WarChapterInfoWindow.h"
#include "campaign/chapters/WarChapterScoreWindow.h"
#include "campaign/chapters/WarChapterWindow.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarActionManager.h"
#include "campaign/war/WarBtnManager.h"
#include "campaign/war/WarBuffIconManager.h"
#include "campaign/war/WarCharactorManager.h"
#include "campaign/war/WarEffectManager.h"
#include "campaign/war/WarFogManager.h"
#include "campaign/war/WarMapWindow.h"
#include "campaign/war/WarObjManager.h"
#include "campaign/war/WarReportListView.h"
#include "campaign/war/WarSelectManager.h"
#include "campaign/war/WarTerrainItem.h"
#include "campaign/war/WarTimeManager.h"
#include "city/hud/BtnUnlockController.h"
#include "city/scene/CitySceneManager.h"
#include "config/campaign/GodsWar.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/text/Text.h"
#include "items/model/BackPack.h"
#include "items/model/ItemBase.h"
#include "items/window/BackPackWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/MapFiles.h"
#include "pve/ArmyPickerSteps.h"
#include "support/journey/GameClientTest.h"
#include "tests/campaign/CampaignSteps.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/WorldMapGrid.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int32_t kFirstInstance = 101;
constexpr int32_t kOwnHero = 10027;
constexpr int kDraught = 5001003, kGold = 10;

class WarJourney : public test::GameClientTest {
 protected:
  static GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }
  static Ref<WarMapWindow> Map() { return UIManager::Instance().FindWindow<WarMapWindow>(); }

  template <class T>
  T Await(const Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  }

  void IntoTheCity() {
    ASSERT_TRUE(IntoTheCityPastItsNotices());
    server->RunCommand("grant 5001003:10");
    Frame(2);
  }

  // Joins as the instance window does after the army picker, and waits until the map stands and its banner is gone.
  void IntoTheWar() {
    const bool joined = Await(War().JoinMap(
        kFirstInstance, {New<HeroTeamInfo>(HeroTeamInfo{.HeroId = kOwnHero, .SoldId = 0, .SoldNum = 0})}));
    ASSERT_TRUE(joined);
    UIUtils::ReconnectToGodsWarMapWindow(kFirstInstance);
    ASSERT_TRUE(Comes("The war map", [&] { return Map() && !Map()->loadImage->ActiveSelf(); }, 10s));
    Advance(3s);
    PastTheSlides();
  }

  // A first visit shows the campaign's picture tutorial: page through it and close it.
  void PastTheSlides() {
    for (int page = 0; page < 10 && IsShown("PPTTutorialWindow"); ++page) {
      Tap(IsShown("PPTTutorialWindow/next") ? "PPTTutorialWindow/next" : "PPTTutorialWindow/mainRoot/header/close");
      Frame(3);
    }
  }

  static Ref<WarTerrainItem> Cell(int32_t x, int32_t y) {
    return Map()->terrainManager->GetWarTerrainItem(x * 1000 + y);
  }
  static Ref<WarCharactorItem> Unit(int32_t side) {
    const auto& units = side == 6 ? Map()->charactorManager->selfs : Map()->charactorManager->enemys;
    return units.empty() ? Ref<WarCharactorItem>() : units.begin()->second;
  }
  static bool Offered(const Ref<WarBtnItem>& button) { return button->node->ActiveInHierarchy(); }
  // 1 for a head in its own colours, 0 for one drawn grey.
  static float Saturation(const Ref<WarCharactorItem>& unit) {
    const Ref<Material> material = unit->headIcon->GetMaterial();
    return material ? material->GetFloat(UISpecialEffectProperties::Consts::ImageSaturation) : 1;
  }
  static WarSelectManager& Selection() { return *GodsWarInstance::Instance()->SelectManager; }
  static std::string Text(int32_t id) { return LanguageManager::ToLanguage(id); }

  // Plays until the player's next round has begun, its banner included.
  void ToOwnRound(int32_t round) {
    ASSERT_TRUE(Comes("The player's round", [&] {
      return War().warInfo && War().warInfo->Round == round && War().IsSelfRound() && War().actionQueue.empty();
    }));
    Advance(3s);
  }
};

TEST_F(WarJourney, AWarIsWonOverFourRoundsOfMarchingStrikingAndResting) {
  IntoTheCity();
  IntoTheWar();
  const Ref<WarMapWindow> map = Map();
  Picture("WarMapWindow");
  EXPECT_EQ(GodsWarInstance::Instance()->DataManager->mapId(), 1);
  EXPECT_EQ(map->terrainManager->terrainDic.size(), 441u);  // the lake and the ridge hold no cells
  // The field is the map's own picture, drawn once; the ridge's peaks and the woods stand on their cells.
  EXPECT_TRUE(map->MapRawImage->GetTexture());
  EXPECT_FALSE(WorldMapControl::Instance().MapObj->ActiveSelf());
  ASSERT_EQ(map->objManager->obstructCreater->objLists.size(), 3u);
  EXPECT_EQ(map->objManager->treeCreater->objLists.size(), 4u);
  EXPECT_EQ(map->objManager->obstructCreater->objLists[0]->AnchoredPosition(),
            GodsWarUtil::ToVector2(Location{50, 70}));
  EXPECT_EQ(map->fogManager->fogDic.size(), 653u);
  // One tile of the picture lies under each cell, centre on centre, and the lake's cells lie on water.
  {
    const Ref<WorldMapStage> stage = WorldMapControl::Instance().MapObj->Find("WorldMap")->Get<WorldMapStage>();
    const Rect uv = map->MapRawImage->UvRect();
    const Vec2 field = map->MapRawImage->node->Size();
    for (const Location cell : {Location{44, 62}, Location{31, 69}, Location{61, 61}, Location{50, 70}}) {
      const WorldMapIndex tile(cell.y - 41, cell.x - 21, false);
      const Vec3 seen = stage->mapCamera->WorldToViewportPoint(stage->itemRoot->ToWorld(tile.ToVector3()));
      const Vec2 onField{(seen.x - uv.x) / uv.width * field.x, (seen.y - uv.y) / uv.height * field.y};
      const Vec2 expected =
          Vec2{GodsWarUtil::TERRAIN_WIDTH, GodsWarUtil::TERRAIN_HEIGHT} + GodsWarUtil::ToVector2(cell);
      EXPECT_NEAR(onField.x, expected.x, 1) << cell.x << ", " << cell.y;
      EXPECT_NEAR(onField.y, expected.y, 1) << cell.x << ", " << cell.y;
      const bool lake =
          War().mapDictionary->Maps.at(1)->Terrains.Get(GodsWarUtil::LocationToIntId(cell))->TerrainType == 2;
      const int ground = stage->Manager()->_grid->Model(tile.x, tile.y)->terrainLayer->TerrainLayer1;
      EXPECT_EQ(ground <= 1, lake) << cell.x << ", " << cell.y << " shows ground " << ground;
    }
  }
  const Ref<WarCharactorItem> own = Unit(6);
  const Ref<WarCharactorItem> foe = Unit(5);
  ASSERT_TRUE(own && foe);
  EXPECT_FALSE(foe->Root->ActiveSelf());  // still in the fog
  EXPECT_TRUE(Shows("Round 1"));
  // The enemy's seat: its name, its kind and the enemy's flag.
  const Ref<WarCampItem> seat = map->campManager->GetCampItem(3);
  ASSERT_TRUE(seat);
  EXPECT_EQ(seat->HpUI->data.campName->Value(), "Enemy seat");
  // Its label reads the name once, with no short kind repeating its last word.
  {
    std::string label;
    for (const Ref<engine::Text>& text : seat->HpUI->node->GetAllInChildren<engine::Text>()) {
      if (text->node->ActiveInHierarchy()) label += (label.empty() ? "" : " ") + text->PlainText();
    }
    EXPECT_EQ(label, "Enemy seat");
  }
  EXPECT_TRUE(seat->HpUI->data.flagGroup.at(1)->ActiveSelf());
  EXPECT_FALSE(seat->HpUI->data.flagGroup.at(0)->ActiveSelf());
  // The label stands above its seat, on the labels' layer.
  EXPECT_EQ(seat->HpUI->node->AnchoredPosition(), seat->node->AnchoredPosition() + GodsWarUtil::HP_OFFSET_POS);
  // The badges over the army and the seat read at the theme's small print or more, measured against the window's own
  // units so that every screen size shows the same.
  {
    const auto printed = [&](const Ref<engine::Text>& label) {
      const float unit = CanvasSpace::ScreenRect(map->node).height / map->node->Size().y;
      return label->CurrentLayout().fontSize * CanvasSpace::ScreenRect(label->node).height / label->node->Size().y /
             unit;
    };
    EXPECT_GE(printed(own->HpUI->data.heroName), 18 - 0.01f) << own->HpUI->data.heroName->Value();
    EXPECT_GE(printed(seat->HpUI->data.campName), 18 - 0.01f) << seat->HpUI->data.campName->Value();
  }

  // The army that may still act shows its head in colour, and once its march is played, grey until its next round.
  EXPECT_EQ(Saturation(own), 1);
  // The first army that may act is selected: it may rest, wait or be cancelled, nothing is in reach.
  EXPECT_EQ(Selection().selectState, WarSelectManager::State::MoveSelect);
  EXPECT_TRUE(Offered(map->btnManager->normalRest));
  EXPECT_TRUE(Offered(map->btnManager->nextBtn));
  EXPECT_FALSE(Offered(map->btnManager->firstAttackBtn));
  EXPECT_FALSE(map->objManager->moveCreater->objLists.empty());

  // A long press on a cell is no tap: nothing is chosen.
  LongPress(Cell(49, 64)->node);
  EXPECT_FALSE(Selection().moveItem);
  EXPECT_TRUE(map->objManager->lineCreater->objLists.empty());

  // A cell with a stratagem on it fills the strip; a long press explains the stratagem.
  Tap(Cell(49, 62)->node);
  ASSERT_EQ(map->buffIconManager->buffGrid->Child(0)->ActiveSelf(), true);
  LongPress(map->buffIconManager->buffGrid->Child(0));
  ASSERT_TRUE(Comes("The stratagem", [&] { return IsShown("WarPopWindow"); }, 3s));
  EXPECT_TRUE(Shows("The drums lift the army's spirit."));
  Picture("WarPopWindow");
  UIManager::Instance().FindWindow<WarPopWindow>()->FinishWindow();
  Frame(3);

  // A march one cell on: the path is drawn and the attack is grey, since nothing stands in reach of it.
  Tap(Cell(49, 64)->node);
  EXPECT_TRUE(Offered(map->btnManager->moveBtn));
  EXPECT_TRUE(Offered(map->btnManager->normalAttackBtn));
  ASSERT_EQ(map->objManager->lineCreater->objLists.size(), 2u);
  // The path starts at the army: its cell bears only the start ring, and the half-line back and the arrow head are
  // the next cell's.
  {
    const Ref<WarLineItem> start = map->objManager->lineCreater->objLists[0]->Get<WarLineItem>();
    const Ref<WarLineItem> end = map->objManager->lineCreater->objLists[1]->Get<WarLineItem>();
    EXPECT_EQ(start->cur->x, own->warTerrain->x);
    EXPECT_EQ(start->cur->y, own->warTerrain->y);
    EXPECT_TRUE(start->startObj->ActiveSelf());
    for (const Ref<Node>& part : {start->line_1, start->line_2, start->middleObj, start->arrowObj, start->crossObj}) {
      EXPECT_FALSE(part->ActiveSelf()) << part->Name();
    }
    EXPECT_TRUE(end->line_1->ActiveSelf());
    EXPECT_TRUE(end->arrowObj->ActiveSelf());
    EXPECT_FALSE(end->line_2->ActiveSelf());
  }
  Picture("WarMapWindowMarch");
  Tap(map->btnManager->normalAttackBtn->node);
  EXPECT_TRUE(Shows(Text(11559)));
  Tap(map->btnManager->moveBtn->node);
  Frame(2);
  ASSERT_FALSE(server->Received<CS_GodsWarOper>().empty());
  const auto march = server->Received<CS_GodsWarOper>().back();
  EXPECT_EQ(march->Oper, 1);
  EXPECT_EQ(march->TarPoint->X, 49);
  EXPECT_EQ(march->TarPoint->Y, 64);

  ASSERT_TRUE(Comes("The march played", [&] { return !War().CanAction(own->area); }));
  Frame(2);
  EXPECT_EQ(Saturation(own), 0);
  Picture("WarMapWindowActed");
  // The enemy's round: it comes out of the fog and strikes.
  ASSERT_TRUE(Comes("The enemy's round", [&] { return War().warInfo && !War().IsSelfRound(); }));
  ToOwnRound(2);
  EXPECT_EQ(Saturation(own), 1);
  EXPECT_EQ(server->Received<CS_GodsWarAddRound>().size(), 2u);
  EXPECT_TRUE(foe->Root->ActiveSelf());
  EXPECT_EQ(GodsWarInstance::Instance()->DataManager->GetTerrain(Location{50, 64})->ArmyType, 5);
  EXPECT_LT(own->warCharactor->heroHp, 100);

  // Round 2: the enemy stands beside; a march onto it is refused, and a refused strike keeps the target picking.
  EXPECT_TRUE(Offered(map->btnManager->firstAttackBtn));
  Tap(Cell(50, 64)->node);
  EXPECT_TRUE(Shows(Text(11574)));
  Tap(map->btnManager->firstAttackBtn->node);
  EXPECT_EQ(Selection().selectState, WarSelectManager::State::AttackSelect);
  server->Refuse<CS_GodsWarOper>();
  Tap(Cell(50, 64)->node);
  Frame(3);
  EXPECT_EQ(Selection().selectState, WarSelectManager::State::AttackSelect);
  server->Restore<CS_GodsWarOper>();
  Tap(Cell(50, 64)->node);
  Frame(2);
  const auto strike = server->Received<CS_GodsWarOper>().back();
  EXPECT_EQ(strike->Oper, 3);
  EXPECT_EQ(strike->TarPoint->X, 49);
  EXPECT_EQ(strike->OperTar, foe->serverId);

  // Round 3: the report lists what the player's army did, and the army rests.
  ToOwnRound(3);
  Tap(map->node->FindDeep("report"));
  Frame(2);
  EXPECT_TRUE(Shows("Your army marched to the field at 49, 64."));
  EXPECT_TRUE(Shows("Your army struck and took 45 from the enemy."));
  Tap(map->node->FindDeep("report"));
  Tap(map->btnManager->normalRest->node);
  Frame(2);
  EXPECT_EQ(server->Received<CS_GodsWarOper>().back()->Oper, 6);

  // Round 4 is the night: the rest is the night's, and the last strike wins the war.
  ToOwnRound(4);
  EXPECT_TRUE(War().IsNight());
  EXPECT_TRUE(Offered(map->btnManager->nightRest));
  EXPECT_FALSE(Offered(map->btnManager->normalRest));
  Picture("WarMapWindowNight");

  // A long report has rows only for the lines in view; dragged up to its foot, it shows the newest line and its mark.
  SC_GodsWarRepot lines;
  for (int i = 0; i < 8; ++i) {
    lines.Repots.push_back(
        New<GodsWarRepot>(GodsWarRepot{.Id = 8110001, .Round = 4, .Parm = {"50", std::to_string(60 + i)}}));
  }
  // A line longer than its row shrinks to fit it.
  lines.Repots.push_back(New<GodsWarRepot>(GodsWarRepot{
      .Id = 8110002, .Round = 4, .Parm = {"a great deal more than anyone had thought the ford could hold"}}));
  server->Push(lines);
  Frame(2);
  Tap(map->node->FindDeep("report"));
  const Ref<WarReportListView> report = map->reportManager->listView;
  ASSERT_EQ(report->list->DataCount(), War().reports.Count());
  EXPECT_TRUE(Shows("Your army marched to the field at 49, 64."));
  EXPECT_FALSE(report->list->ContentAt(War().reports.Count() - 1));
  EXPECT_FALSE(report->Arrow->ActiveSelf());
  Picture("WarMapWindowReport");
  Drag(report->list->ContentAt(0), {0, 700});
  Advance(2s);
  const Ref<Node> newest = report->list->ContentAt(War().reports.Count() - 1);
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->Get<WarReportListItem>()->content->PlainText(), WarReportListItem::LineText(*War().reports.back()));
  EXPECT_TRUE(report->Arrow->ActiveSelf());
  EXPECT_TRUE(Shows("Your army marched to the field at 50, 67."));
  Picture("WarMapWindowReportEnd");
  Tap(map->node->FindDeep("report"));
  Tap(map->btnManager->firstAttackBtn->node);
  Tap(Cell(50, 64)->node);
  ASSERT_TRUE(Comes("The end banner", [&] { return map && map->endManager->node->ActiveSelf(); }, 10s));
  EXPECT_EQ(server->Received<CS_GodsEndWait>().size(), 1u);
  ASSERT_TRUE(Comes("The score", [&] { return IsShown("WarChapterScoreWindow"); }, 5s));
  EXPECT_FALSE(Map());
  EXPECT_FALSE(GodsWarInstance::Instance());
  EXPECT_FALSE(War().InGodsWar());
  EXPECT_GT(War().GetChapter(kFirstInstance)->BestScore, 0);
}

// Opened with no war in it, as a stale link would open it, the map closes without asking the server.
TEST_F(WarJourney, AMapWithNoWarClosesAtOnce) {
  IntoTheCity();
  UIManager::Instance().OpenWindowByStrAndParam("WarMapWindow", {}, kFullScreen);
  ASSERT_TRUE(Comes("The empty war map", [&] { return Map() && CanTap("WarMapWindow/mainRoot/header/close"); }));
  Tap("WarMapWindow/mainRoot/header/close");
  Advance(1s);
  EXPECT_FALSE(Map());
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_TRUE(server->Received<CS_GodsWarQuit>().empty());
}

// A guild's call to battle that comes during the war is asked as ever, but its yes leaves the war map where it is.
TEST_F(WarJourney, ACallToBattleAnsweredDuringTheWarKeepsTheWarMap) {
  IntoTheCity();
  IntoTheWar();
  server->Push(SC_CityCallBattle{.CityId = 1, .X = 256, .Y = 256});
  ASSERT_TRUE(Comes("The call to battle", [&] { return IsShown("MsgWindow/ConfirmBtn"); }));
  EXPECT_TRUE(Shows("Your guild calls you to battle at Imperial Capital (256,256). March there now?")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Advance(3s);
  EXPECT_TRUE(Map());
  EXPECT_FALSE(SceneDirector::Current()->IsInWorldMapScene());
}

// A replay that the server offers during the war is passed over, unasked: the war map stays.
TEST_F(WarJourney, AReplayOfferedDuringTheWarKeepsTheWarMap) {
  IntoTheCity();
  IntoTheWar();
  AppSettings::Value()->QueryEnterBattle = true;
  server->RunCommand("battlerecord duel");
  server->RunCommand("lookrecord duel");
  Advance(5s);
  AppSettings::Value()->QueryEnterBattle = false;
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_FALSE(GameplayController::IsInBattle());
  EXPECT_TRUE(Map());
}

TEST_F(WarJourney, AWarLeftEndsAtOnceAndARefusedLeaveGoesOn) {
  IntoTheCity();
  IntoTheWar();
  // A stratagem gained shows its effect on the army for one update; its icon stays over the army.
  const Ref<WarCharactorItem> own = Unit(6);
  const auto stratagem = New<GodsWarArea>(*War().GetNormalAreaById(own->serverId));
  stratagem->BuffIds = {New<GodsWarBuffItem>(GodsWarBuffItem{.Id = 1001, .Count = 2, .Num = 1})};
  server->Push(SC_GodsWarAction{.Gwa = New<GodsWarAction>(GodsWarAction{.Oper = 7, .Att = stratagem})});
  Frame(5);
  ASSERT_TRUE(own->effects.contains("ty_buff"));
  EXPECT_TRUE(own->effects.at("ty_buff")->ActiveSelf());
  server->Push(SC_GodsWarAction{.Gwa = New<GodsWarAction>(GodsWarAction{.Oper = 7, .Att = stratagem})});
  Frame(5);
  EXPECT_FALSE(own->effects.at("ty_buff")->ActiveSelf());
  EXPECT_TRUE(own->HpUI->data.buffGrid->Child(0)->ActiveSelf());

  // Automatic play: once the switch may be used, the server's word switches it, the selection goes and the switch
  // counts down again.
  Advance(6s);
  Tap(Map()->btnManager->autoBtn->node);
  Frame(3);
  EXPECT_EQ(server->Received<CS_GodsWarAuto>().back()->IsAuto, 1);
  EXPECT_TRUE(War().IsAutoBattle());
  EXPECT_EQ(Selection().selectState, WarSelectManager::State::None);
  EXPECT_TRUE(Map()->btnManager->autoOn->ActiveSelf());
  ASSERT_TRUE(Map()->btnManager->cdImage->node->ActiveSelf());
  Tap(Map()->btnManager->cdBtn->node);
  EXPECT_TRUE(Shows("Automatic play cannot be switched off again yet."));
  Advance(6s);
  EXPECT_FALSE(Map()->btnManager->cdImage->node->ActiveSelf());

  server->Refuse<CS_GodsWarQuit>();
  Tap(Map()->node->FindDeep("close"));
  ASSERT_TRUE(Comes("The question", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 3s));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_TRUE(Map());  // the war goes on
  EXPECT_TRUE(GodsWarInstance::Instance());
  EXPECT_EQ(server->Received<CS_GodsWarQuit>().back()->InsId, 1);  // the map, not the instance

  server->Restore<CS_GodsWarQuit>();
  Tap(Map()->node->FindDeep("close"));
  ASSERT_TRUE(Comes("The question", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 3s));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The city", [&] { return !Map(); }, 3s));
  EXPECT_FALSE(GodsWarInstance::Instance());
  EXPECT_FALSE(War().InGodsWar());
  // An end that comes late touches nothing that is gone.
  server->Push(SC_GodsWarEnd{.InsId = kFirstInstance, .IsSucc = 0});
  Frame(5);
  EXPECT_FALSE(IsShown("WarChapterScoreWindow"));

  // An end that comes while a map is still being drawn closes it without drawing on.
  ASSERT_TRUE(Await(War().JoinMap(kFirstInstance, {New<HeroTeamInfo>(HeroTeamInfo{.HeroId = kOwnHero})})));
  UIUtils::ReconnectToGodsWarMapWindow(kFirstInstance);
  Frame(2);
  ASSERT_TRUE(Map());
  server->Push(SC_GodsWarEnd{.InsId = kFirstInstance, .IsSucc = 0});
  ASSERT_TRUE(Comes("The score", [&] { return IsShown("WarChapterScoreWindow"); }, 5s));
  EXPECT_FALSE(Map());
  UIManager::Instance().FinishAllWindow();
  EXPECT_TRUE(Await(War().QuitMap()));  // the end came from the test: the sandbox's war is still on
  Frame(3);

  // A second war has fresh fog.
  IntoTheWar();
  EXPECT_FALSE(Unit(5)->Root->ActiveSelf());
  EXPECT_FALSE(Map()->fogManager->IsLight(50066));
}

TEST_F(WarJourney, AutomaticPlayFightsEveryRoundOnTheMapUntilTheWarIsWon) {
  IntoTheCity();
  IntoTheWar();
  Advance(6s);  // the switch may be used
  const Vec2 start = Unit(6)->node->AnchoredPosition();
  List<int32_t> rounds;
  const auto watch =
      War().OnWarRoundChange.Add(kNoOwner, [&](const Ptr<SC_GodsWarInfo>& info) { rounds.push_back(info->Round); });
  Tap(Map()->btnManager->autoBtn->node);
  // The army sets out in the round in which the switch went on.
  ASSERT_TRUE(Comes("The army's march", [&] { return Unit(6) && Unit(6)->node->AnchoredPosition() != start; }, 10s));
  Picture("WarMapWindowAuto");
  int reported = 0;
  int32_t last = 1;
  ASSERT_TRUE(Comes(
      "The score",
      [&] {
        reported = std::max(reported, War().reports.Count());
        if (War().warInfo) last = std::max(last, War().warInfo->Round);
        return IsShown("WarChapterScoreWindow");
      },
      180s));
  War().OnWarRoundChange.Remove(watch);
  // Round after round, never one skipped, and in each of the player's rounds the army did something that the report
  // tells: a march, a strike or a rest.
  for (size_t i = 1; i < rounds.size(); ++i) EXPECT_LE(rounds[i], rounds[i - 1] + 1);
  EXPECT_GE(reported, last);
  // The war was won.
  EXPECT_GT(War().GetChapter(kFirstInstance)->BestScore, 0);
}

TEST_F(WarJourney, AUnitShowsItsEnergyAsPipsAndFallsWhereItStood) {
  IntoTheCity();
  IntoTheWar();
  const Ref<WarMapWindow> map = Map();
  const Ref<WarCharactorItem> own = Unit(6);
  const Ref<WarCharactorItem> foe = Unit(5);
  ASSERT_TRUE(own && foe);

  // Energy is a row of pips, ten at most.
  const auto pips = [&] {
    int shown = 0;
    for (const Ref<Node>& pip : own->HpUI->data.energyCount->ItemUsed) shown += pip->ActiveSelf() ? 1 : 0;
    return shown;
  };
  const auto charged = New<GodsWarArea>(*War().GetNormalAreaById(own->serverId));
  for (const auto& [energy, expected] : {std::pair{14, 10}, std::pair{3, 3}, std::pair{0, 0}}) {
    charged->Energy = energy;
    own->SetData(charged);
    EXPECT_EQ(pips(), expected) << energy << " energy";
  }
  charged->Energy = 7;
  own->SetData(charged);
  Picture("WarMapWindowEnergy");

  // A number stays where it was put while it plays, in its colour, and goes back to the pool after.
  const Vec2 struck = own->node->AnchoredPosition();
  map->damageManager->ShowData(-45, struck, false, false);
  const Ref<Node> number = map->damageManager->parent->Children().back();
  Advance(0.5s);
  EXPECT_EQ(number->AnchoredPosition(), struck);
  EXPECT_EQ(number->GetInChildren<engine::Image>()->GetColor(), ColorUtils::DAMAGE);
  EXPECT_EQ(number->GetInChildren<engine::Text>()->PlainText(), "-45");
  Advance(2s);
  EXPECT_FALSE(number->ActiveSelf());

  // A fallen unit leaves its death where it stood for a second, and its view half a second after it fell.
  const auto fallen = New<GodsWarArea>(*War().GetNormalAreaById(foe->serverId));
  fallen->IsDie = 1;
  const Vec2 stood = foe->node->AnchoredPosition();
  foe->SetData(fallen);
  const auto& effects = map->effectManager->effects;
  ASSERT_FALSE(effects.empty());
  const Ref<Node> death = effects.back();
  EXPECT_TRUE(death->Name().starts_with("ty_siwang"));
  EXPECT_EQ(death->AnchoredPosition(), stood);
  Advance(0.3s);
  EXPECT_TRUE(foe->node->ActiveSelf());
  Advance(0.4s);
  EXPECT_FALSE(foe->node->ActiveSelf());
  EXPECT_TRUE(death->ActiveSelf());
  Advance(0.5s);
  EXPECT_EQ(std::ranges::find(effects, death), effects.end());

  // The map's effects go back to their pool when it closes, not down with it.
  const Ref<Node> lasting = map->effectManager->CreateEffect(WarEffectType::Die, stood, 0);
  ASSERT_TRUE(lasting);
  Tap(map->node->FindDeep("close"));
  ASSERT_TRUE(Comes("The question", [&] { return IsShown("MsgWindow/ConfirmBtn"); }, 3s));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The city", [&] { return !Map(); }, 3s));
  EXPECT_TRUE(lasting);
}

TEST_F(WarJourney, WithTwoArmiesATapSwitchesBetweenThemAndTheNextOneIsSelectedAfterAnOrder) {
  IntoTheCity();
  ASSERT_TRUE(Await(War().JoinMap(kFirstInstance, {New<HeroTeamInfo>(HeroTeamInfo{.HeroId = kOwnHero}),
                                                   New<HeroTeamInfo>(HeroTeamInfo{.HeroId = 10054})})));
  UIUtils::ReconnectToGodsWarMapWindow(kFirstInstance);
  ASSERT_TRUE(Comes("The war map", [&] { return Map() && !Map()->loadImage->ActiveSelf(); }, 10s));
  Advance(3s);
  PastTheSlides();
  const auto cellOf = [](const Ref<WarTerrainItem>& item) {
    return item ? item->warTerrain->x * 1000 + item->warTerrain->y : 0;
  };
  EXPECT_EQ(cellOf(Selection().currentItem), 48064);  // the first that may act

  Tap(Cell(47, 65)->node);  // the second army, straight from the first
  EXPECT_EQ(cellOf(Selection().currentItem), 47065);
  EXPECT_EQ(Selection().selectState, WarSelectManager::State::MoveSelect);

  // Once it has rested, the other is selected for its order; the round goes on.
  Tap(Map()->btnManager->normalRest->node);
  ASSERT_TRUE(Comes("The next army", [&] { return cellOf(Selection().currentItem) == 48064; }, 5s));
  EXPECT_TRUE(War().IsSelfRound());
  EXPECT_TRUE(server->Received<CS_GodsWarAddRound>().empty());
}

TEST_F(WarJourney, AWarStillRunningReopensWhenTheClientStartsAgain) {
  IntoTheCity();
  IntoTheWar();
  StartAgain();
  ASSERT_TRUE(Comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The server list",
                    [&] { return IsShown("ServerWindow") && TextOf("ServerWindow/nameLbl").starts_with("Sandbox"); }));
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(Comes("The war again", [&] { return Map() && !Map()->loadImage->ActiveSelf(); }, 30s));
  EXPECT_EQ(War().ChapterId, kFirstInstance);
  EXPECT_TRUE(War().NeedReconnect());  // kept until the war ends
  EXPECT_EQ(Map()->charactorManager->selfs.size(), 1u);
}

// A new lord reaches the campaign as a player does, from the energy draught in the bag, takes the first instance with
// an army chosen in the picker, selects it on the war map and strikes.
class CampaignFromTheBag : public ArmyPickerSteps<CampaignSteps<WarJourney>> {
 protected:
  void IntoTheWarFromTheBag() {
    IntoTheCity();
    Tap("MainCityWindow/Bottom/bag/button/icon");
    ASSERT_TRUE(Comes("The bag", [&] { return IsShown("BackPackWindow"); }, 3s));
    Frame(3);
    const auto bag = UIManager::Instance().FindWindow<BackPackWindow>();
    FollowTheDraughtFromTheBag(bag);
    if (HasFatalFailure()) return;
    const auto list = UIManager::Instance().FindWindow<WarChapterWindow>();
    ASSERT_TRUE(list);
    Ref<WarChapterCampItem> first;
    for (const auto& camp : list->items.Get(1)->CampItems()) {
      if (camp->define && camp->define->Id == kFirstInstance) first = camp;
    }
    ASSERT_TRUE(first);
    Tap(first->data.btn->node);
    ASSERT_TRUE(Comes(
        "The instance", [] { return static_cast<bool>(UIManager::Instance().FindWindow<WarChapterInfoWindow>()); },
        5s));
    Advance(1s);
    const auto info = UIManager::Instance().FindWindow<WarChapterInfoWindow>();
    Tap(info->fightGroup->currentItem->node);
    Frame(3);
    const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
    ASSERT_TRUE(picker);
    PickArmy(picker, "WarArmyPicker", 3);
    ASSERT_TRUE(Comes("The war map", [&] { return Map() && !Map()->loadImage->ActiveSelf(); }, 10s));
    Advance(3s);
    PastTheSlides();
  }
};

// The player taps the army and then an enemy. The enemy's seat, far off, is refused in words and no order goes; the
// enemy beside the army is struck once the attack is ordered, and each fight plays on the map before the next round
// is announced, so that the rounds come one at a time behind what they did. The result tells the round of the win,
// and the goods move once: the entry's draught and the first clear's pay.
TEST_F(CampaignFromTheBag, TheArmyThenAnEnemyIsAStrikeWatchedOnTheMapOrARefusalInWords) {
  IntoTheWarFromTheBag();
  const Ref<WarMapWindow> map = Map();
  ASSERT_TRUE(map);
  const int draughts = UIUtils::GetItemNumByConfigId(kDraught), gold = UIUtils::GetItemNumByConfigId(kGold);
  EXPECT_EQ(draughts, 9);  // one of the ten granted paid the entry
  // Each round as it is announced, and whether everything before it had been played by then.
  List<std::pair<int32_t, bool>> announced;
  const auto watch = War().OnWarRoundChange.Add(kNoOwner, [&](const Ptr<SC_GodsWarInfo>& info) {
    announced.push_back({info->Round, War().actionQueue.empty() && !map->actionManager->isAreaWorking});
  });
  const auto orders = [&] { return server->Received<CS_GodsWarOper>().size(); };

  // Round 1: the seat is in sight far beyond the army's reach.
  Tap(Cell(48, 64)->node);
  EXPECT_EQ(Selection().selectState, WarSelectManager::State::MoveSelect);
  Tap(Cell(52, 69)->node);
  EXPECT_TRUE(Shows(Text(67263)));
  EXPECT_EQ(Selection().selectState, WarSelectManager::State::None);
  Picture("WarMapWindowOutOfReach");
  EXPECT_EQ(orders(), 0u);
  // Under the fog the enemy's army is not given away.
  Advance(3s);
  Tap(Cell(48, 64)->node);
  Tap(Cell(50, 66)->node);
  EXPECT_FALSE(Shows(Text(67263)));
  // A march to its side; the enemy's answer is its own march and strike.
  Tap(Cell(48, 64)->node);
  Tap(Cell(49, 64)->node);
  Tap(map->btnManager->moveBtn->node);
  ToOwnRound(2);

  // From round 2 on, until the war is won: the army, then the enemy beside it, then the attack and the enemy again.
  const Ref<WarCharactorItem> foe = Unit(5);
  ASSERT_TRUE(foe);
  const auto over = [&] { return IsShown("WarChapterScoreWindow"); };
  for (int32_t round = 2; !over() && round <= 4; ++round) {
    Tap(Cell(49, 64)->node);
    Tap(Cell(50, 64)->node);
    EXPECT_TRUE(Shows(Text(11574)));  // no march onto it
    ASSERT_TRUE(Offered(map->btnManager->firstAttackBtn)) << round;
    Tap(map->btnManager->firstAttackBtn->node);
    Tap(Cell(50, 64)->node);
    ASSERT_TRUE(Comes("The strike", [&] { return orders() > 1u + static_cast<size_t>(round - 2); }, 3s));
    EXPECT_EQ(server->Received<CS_GodsWarOper>().back()->Oper, 3);
    // The strike's number rises over the enemy while the round is still the one in which it was ordered.
    const auto struck = [&] {
      for (const Ref<Node>& number : map->damageManager->parent->Children()) {
        if (!number->ActiveSelf()) continue;
        for (const Ref<engine::Text>& text : number->GetAllInChildren<engine::Text>()) {
          if (text->PlainText() == "-45") return true;
        }
      }
      return false;
    };
    ASSERT_TRUE(Comes("The strike's number", struck, 5s)) << round;
    EXPECT_EQ(War().warInfo->Round, round);
    if (round == 2) Picture("WarMapWindowStrike");
    ASSERT_TRUE(Comes(
        "The next round or the end",
        [&] {
          return over() || (War().warInfo && War().warInfo->Round == round + 1 && War().IsSelfRound() &&
                            War().actionQueue.empty());
        },
        20s));
    if (!over()) Advance(3s);  // the round's banner
  }
  ASSERT_TRUE(over());
  War().OnWarRoundChange.Remove(watch);
  ASSERT_FALSE(announced.empty());
  for (size_t i = 0; i < announced.size(); ++i) {
    EXPECT_TRUE(announced[i].second) << "round " << announced[i].first << " came before the last one was played";
    if (i > 0) EXPECT_LE(announced[i].first, announced[i - 1].first + 1);
  }
  const auto score = UIManager::Instance().FindWindow<WarChapterScoreWindow>();
  ASSERT_TRUE(score);
  Advance(1s);
  EXPECT_TRUE(score->victoryObjs.at(0)->ActiveSelf());
  EXPECT_EQ(score->summary->PlainText(), "Your armies routed the enemy by round 3.");
  EXPECT_TRUE(score->rewardBox->ActiveSelf());
  Picture("WarChapterScoreWindowFromTheBag");
  Frame(3);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kDraught), draughts + 2);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), gold + 200);
}

// Once the war is won and its result closed, the instance's window that the player fought from reads what the war
// changed: the marks earned, one attempt fewer and the sweep, and not the "not cleared yet" of before the war.
TEST_F(CampaignFromTheBag, TheInstanceWindowReadsTheWonWarWhenTheResultCloses) {
  IntoTheWarFromTheBag();
  Advance(6s);  // the switch may be used
  Tap(Map()->btnManager->autoBtn->node);
  ASSERT_TRUE(Comes("The score", [&] { return IsShown("WarChapterScoreWindow"); }, 180s));
  ASSERT_GT(War().GetChapter(kFirstInstance)->BestScore, 0);
  Advance(1s);
  Tap("WarChapterScoreWindow/mainRoot/header/close");
  ASSERT_TRUE(Comes("The result closed", [&] { return !IsShown("WarChapterScoreWindow"); }, 3s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<WarChapterInfoWindow>();
  ASSERT_TRUE(info);
  ASSERT_TRUE(IsShown("WarChapterInfoWindow"));
  EXPECT_FALSE(info->scoreText->node->ActiveSelf()) << info->scoreText->PlainText();
  EXPECT_TRUE(info->scoreCount->node->ActiveSelf());
  const int32_t left = War().GetChapter(kFirstInstance)->SurplusNum;
  EXPECT_EQ(info->allowTimes->PlainText(), fmt::format("{}/{}", left, info->define->DayNum));
  EXPECT_LT(left, info->define->DayNum);
  Picture("WarChapterInfoWindowAfterTheWar");
}

}  // namespace
}  // namespace game
