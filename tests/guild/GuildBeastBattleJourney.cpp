#include <gtest/gtest.h>

#include <map>

#include "app/scenes/SceneDirector.h"
#include "army/window/DrillGroundWindow.h"
#include "battle/hud/GameplayHud.h"
#include "battle/logic/GameplayContext.h"
#include "battle/result/GameEndWindow.h"
#include "battle/view/GameplayController.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/boss/GangBossPanel.h"
#include "guild/boss/GangBossWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/battle/Results.h"
#include "protocol/guild/Activities.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Player.h"
#include "support/journey/MapJourney.h"
#include "tests/battle/LevelBarSteps.h"
#include "tests/guild/GuildSteps.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ModelContainers.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/marches/WorldMapArmyItinerary.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/MonsterDetail.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapItemUI.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kTroll = 5001;

/// A guild leader who calls the guild's beast and marches an army on it.
class GuildBeastBattleJourney : public GuildSteps<test::MapJourney> {
 protected:
  static GangManager& Gang() { return *GameDocument::Instance()->GangManager; }

  static bool OnTheMap() {
    const Ref<SceneDirector> director = SceneDirector::Current();
    return director && director->IsInWorldMapScene() && !director->IsLoading && !GameplayController::IsInBattle() &&
           WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0;
  }
  static Ptr<SC_PushArmyOne> March(int armyId) {
    const Ref<WorldMapArmyItinerary> lines = WorldMapControl::Instance().ArmyItineraryPool();
    return lines ? lines->GetArmyById(armyId) : nullptr;
  }
  static Ptr<SC_ViewMoveOne> Standing(const WorldMapIndex& at) {
    const auto tile =
        WorldMapStage::Instance()->Manager()->Data(at.x + WorldMapTool::mapConfine, at.y + WorldMapTool::mapConfine);
    return tile ? tile->dynamicData : nullptr;
  }

  /// A guild with its fortress and the fund to call the troll, which it calls from the beast room.
  Ref<GangBossWindow> CallTheTroll() {
    if (!IntoTheCityPastItsNotices()) return {};
    FoundAGuild();
    const Task<bool> built = Gang().CreateCastle(Own().X + 4, Own().Y + 4, 0);
    RunUntil([&] { return !built.IsPending(); });
    server->RunCommand("grant 21:2000");
    const Task<bool> house = Gang().GetGangHouse();
    RunUntil([&] { return !house.IsPending(); });
    Tap("MainCityWindow/Bottom/guild/button/icon");
    RunUntil([&] { return IsShown("GangWindow"); }, 5s);
    Frame(3);
    Tap("GangWindow/rooms/boss");
    RunUntil([&] { return IsShown("GangBossWindow"); }, 5s);
    Frame(5);
    const auto window = UIManager::Instance().FindWindow<GangBossWindow>();
    if (!window) return {};
    Tap(window->selectPanel->callBtn->node);
    Frame(3);
    Tap("MsgWindow/ConfirmBtn");
    Frame(8);
    return window;
  }
};

TEST_F(GuildBeastBattleJourney, AnArmyMarchesOnTheCalledBeastAndItsDamageLandsOnTheBeastAndTheRanking) {
  const auto window = CallTheTroll();
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->bossPanel->node->ActiveSelf());
  const GangBossInfoMsg before = *window->bossPanel->bossOneData;
  ASSERT_EQ(before.ModelId, kTroll);
  const WorldMapIndex beast(before.X, before.Y, false);

  // From the fight panel to the beast on the map, where it stands as a beast of the guild.
  Tap("GangBossWindow/fight/buttons/go");
  ASSERT_TRUE(RunUntil(OnTheMap, 20s)) << AllTexts();
  Advance(2s);
  const Ptr<SC_ViewMoveOne> standing = Standing(beast);
  ASSERT_TRUE(standing && standing->Monster);
  EXPECT_EQ(standing->ModelId, kTroll);
  EXPECT_EQ(standing->Monster->GangId, Own().GangId);
  EXPECT_EQ(standing->Monster->CurrHp, before.HpCurr);
  // Over the beast's own figure (its series, never a raider's) its label names it.
  const Ref<WorldMapItem> view =
      WorldMapStage::Instance()->ViewAt(beast.x + WorldMapTool::mapConfine, beast.y + WorldMapTool::mapConfine);
  ASSERT_TRUE(view && view->itemUI && view->_dynamicLayer->sprite);
  EXPECT_TRUE(view->_dynamicLayer->sprite->name.starts_with("Monster_51")) << view->_dynamicLayer->sprite->name;
  EXPECT_EQ(view->itemUI->ui.name->PlainText(), "The Marsh Troll");
  Picture("GuildBeastOnTheMap");

  // Without the beast's consumption item the server sends no army; with it, the attack spends it.
  constexpr int kEnergy = 5001003;
  TapTile(beast);
  ASSERT_TRUE(IsShown("MonsterDetail"));
  Tap("MonsterDetail/buttons/attack/march");
  Frame(3);
  ASSERT_TRUE(IsShown("DrillGroundWindow"));
  Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
  Frame(5);
  EXPECT_EQ(server->Received<CS_GotoBattle>().size(), 1u);
  EXPECT_FALSE(March(1));
  if (IsShown("MonsterDetail")) Tap("MonsterDetail/mainRoot/header/close");
  Frame(3);
  server->RunCommand("grant 5001003:1");
  Frame(2);
  TapTile(beast);
  ASSERT_TRUE(IsShown("MonsterDetail"));
  EXPECT_TRUE(Shows("The Marsh Troll"));
  // Its card lists what one fight pays: the beast's drop with its counts, and the feats and copper that the damage
  // earns, without one.
  List<std::pair<int, int>> listed;
  for (const Ref<ItemShowView>& item : Find("MonsterDetail")->GetAllInChildren<ItemShowView>()) {
    if (item->node->ActiveInHierarchy() && item->GetControler()) {
      listed.push_back({item->GetControler()->ConfigID, item->GetControler()->ItemNum()});
    }
  }
  std::ranges::sort(listed);
  EXPECT_EQ(listed, (List<std::pair<int, int>>{{12, 0}, {13, 5000}, {14, 5000}, {24, 0}}));
  Picture("GuildBeastDetail");
  Tap("MonsterDetail/buttons/attack/march");
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  Tap(picker->_confirmName->node->Parent());
  ASSERT_TRUE(RunUntil([&] { return March(1) != nullptr; }, 5s));
  const auto marches = server->Received<CS_GotoBattle>();
  ASSERT_EQ(marches.size(), 2u);
  EXPECT_EQ(marches[1]->Posx, beast.x);
  EXPECT_EQ(marches[1]->Posy, beast.y);
  EXPECT_EQ(server->CurrentPlayer().Count(kEnergy), 0);
  if (IsShown("MonsterDetail")) Tap("MonsterDetail/mainRoot/header/close");
  Frame(3);

  // The army reaches the beast: the server fights the battle, and the client plays its record.
  sandbox::Player& lord = server->CurrentPlayer();
  // The fight's experience carries the lord part of the way into his next level.
  ASSERT_NO_FATAL_FAILURE(test::BringTheLordShortOfHisNextLevel(*server, 60));
  Frame(3);
  const int levelBefore = lord.Data().PlayerLevel;
  std::map<int, int64_t> held;
  for (const int item : {12, 24}) held[item] = lord.Count(item);
  Ptr<SC_FightEnd> end;
  ServerConnector::MsgDispatcher().On(MsgIdEnum{SC_FightEnd::kMsgId},
                                      {kNoOwner, [&](IMessage message) { end = message.As<SC_FightEnd>(); }});
  Advance(std::chrono::seconds(March(1)->AllTime / 1000 + 1));
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  EXPECT_EQ(GameplayContext::AllGroupEntity.Count(), 2);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameplayHud/mine"); }, 20s));
  // The army starts at the foot of the screen, where its hero's skill button stands: the hero's bar rises above it.
  const Ref<GameplayHud> hud = GameplayHud::Find();
  ASSERT_TRUE(hud);
  const auto shown = [](const Ref<Node>& parent) {
    List<Rect> rects;
    for (const Ref<Node>& child : parent->Children()) {
      const Ref<HeroStatusIndicator> bar = child->Get<HeroStatusIndicator>();
      const Ref<Node> drawn = bar ? bar->Content : child;
      if (drawn && drawn->ActiveInHierarchy()) rects.push_back(CanvasSpace::ScreenRect(drawn));
    }
    return rects;
  };
  ASSERT_TRUE(RunUntil(
      [&] { return shown(hud->HeroSkillIndicators).Count() == 1 && !shown(hud->HeroStatusIndicators).empty(); }, 5s));
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    for (const Rect& bar : shown(hud->HeroStatusIndicators)) {
      for (const Rect& button : shown(hud->HeroSkillIndicators)) EXPECT_FALSE(bar.Overlaps(button)) << frame;
    }
    if (frame == 5) Picture("GuildBeastBattle");
  }
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  // The fight paid what the card listed, and its result lists it: the drop, a feat for each thousand of damage (one at
  // least) and the beast's copper.
  ASSERT_TRUE(end && end->End);
  std::map<int, int64_t> spoils;
  for (const auto& line : end->End->Items) spoils[line->Itemid] += line->ItemNum;
  EXPECT_EQ(spoils[13], 5000);
  EXPECT_EQ(spoils[14], 5000);
  EXPECT_EQ(spoils[12], 2000);
  EXPECT_GE(spoils[24], 1);
  // (The city's farms and mills go on producing meanwhile.)
  for (const int item : {12, 24}) EXPECT_EQ(lord.Count(item) - held[item], spoils[item]) << item;
  Picture("GuildBeastBattleResult");
  ASSERT_GT(lord.Data().PlayerLevel, levelBefore);
  test::ExpectTheLevelBarWhereTheLordStands(*UIManager::Instance().FindWindow<GameEndWindow>()->LevelBar, levelBefore,
                                            lord);
  Tap("GameEndWindow/mask");
  ASSERT_TRUE(RunUntil(OnTheMap, 60s)) << AllTexts();
  Frame(3);

  // The beast is hurt by what the army dealt, and the player stands in its ranking with that damage.
  const Task<Ptr<SC_GangBossInfo>> after = Gang().GetGangBoss();
  RunUntil([&] { return !after.IsPending(); });
  ASSERT_TRUE(after.Result());
  const Ptr<GangBossInfoMsg> troll = after.Result()->Info.Find([](const auto& b) { return b->ModelId == kTroll; });
  ASSERT_TRUE(troll);
  const Ptr<GangRankInfo> own = troll->Ranks.Find([&](const auto& rank) { return rank->Name == Own().Name; });
  ASSERT_TRUE(own) << "the player is in the ranking";
  EXPECT_GT(own->Hurt, 0);
  EXPECT_EQ(troll->HpCurr, before.HpCurr - own->Hurt);

  // The beast room, opened again on the map, shows the new health and the player's place, and its beasts: their
  // stages went with the city's scene and are set up again.
  UIManager::Instance().OpenWindowByStrAndParam("GangBossWindow", {}, kFullScreen);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangBossWindow/fight"); }, 10s));
  Frame(5);
  const auto room = UIManager::Instance().FindWindow<GangBossWindow>();
  ASSERT_TRUE(room);
  EXPECT_TRUE(RunUntil([&] { return room->bossView->modelItems[1]->rendererTool->CurrGo() != nullptr; }, 5s));
  EXPECT_EQ(room->bossPanel->bossOneData->HpCurr, troll->HpCurr);
  EXPECT_TRUE(Shows(Own().Name));
  EXPECT_TRUE(Shows(std::to_string(own->Hurt)));
  Picture("GangBossWindowAfterTheBattle");

  // A member brings the beast down: the guild's reward that the panel shows comes to every member, and the player's
  // place in the ranking pays its tier (first 500 gold and 2,000 food, second and third 300 gold, then 100).
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t gold = me.Count(10), food = me.Count(13), wood = me.Count(14);
  server->RunCommand("beaststrike 5001 " + std::to_string(troll->HpCurr));
  Frame(3);
  const Task<Ptr<SC_GangBossInfo>> fallen = Gang().GetGangBoss();
  RunUntil([&] { return !fallen.IsPending(); });
  ASSERT_TRUE(fallen.Result());
  const auto felled = fallen.Result()->Info.Find([](const auto& b) { return b->ModelId == kTroll; });
  ASSERT_TRUE(felled);
  EXPECT_EQ(felled->HpCurr, 0);
  const auto place = felled->Ranks.Find([&](const auto& rank) { return rank->Name == Own().Name; });
  ASSERT_TRUE(place);
  const int64_t tierGold = place->Rank == 1 ? 500 : place->Rank <= 3 ? 300 : 100;
  EXPECT_EQ(me.Count(10), gold + tierGold) << "place " << place->Rank;
  EXPECT_EQ(me.Count(13), food + 50000 + (place->Rank == 1 ? 2000 : 0));
  EXPECT_EQ(me.Count(14), wood + 50000);
}

TEST_F(GuildBeastBattleJourney, ABeastBroughtDownIsMarkedKilledAndCannotBeTravelledTo) {
  const auto window = CallTheTroll();
  ASSERT_TRUE(window);
  const GangBossInfoMsg before = *window->bossPanel->bossOneData;
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t food = me.Count(13), wood = me.Count(14), gold = me.Count(10);
  server->RunCommand("beaststrike 5001 " + std::to_string(before.HpCurr));
  // The marker waits for the model to load again.
  EXPECT_TRUE(RunUntil([&] { return window->bossView->modelItems[1]->killImage->ActiveSelf(); }, 5s));
  EXPECT_EQ(window->bossPanel->hpText->Value(), "0.00%");
  // Its fall pays the guild's reward once; the player, who never struck it, has no place to be paid for.
  EXPECT_EQ(me.Count(13), food + 50000);
  EXPECT_EQ(me.Count(14), wood + 50000);
  EXPECT_EQ(me.Count(10), gold);
  server->RunCommand("beaststrike 5001 1000");
  Frame(2);
  EXPECT_EQ(me.Count(13), food + 50000);
  Tap("GangBossWindow/fight/buttons/go");
  Frame(3);
  EXPECT_TRUE(Shows("already")) << AllTexts();
  EXPECT_TRUE(IsShown("GangBossWindow"));
  Picture("GangBossWindowBeastDown");
}

}  // namespace
}  // namespace game
