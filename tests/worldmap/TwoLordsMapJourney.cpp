// Two accounts on one stand-in: the other account's city stands on the player's map with his name, and its menu
// opens his own card and the scouts' window for his city.

#include <gmock/gmock.h>

#include "army/window/DrillGroundWindow.h"
#include "city/queues/FuncQueueManager.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Mail.h"
#include "sandbox/rules/WorldMap.h"
#include "ui/framework/UIManager.h"

#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/MapJourney.h"
#include "tests/support/TwinKeep.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

using namespace std::chrono_literals;

class TwoLordsMapJourney : public test::MapJourney {
 protected:
  static Ptr<SC_ViewMoveOne> RecordAt(const WorldMapIndex& tile) {
    const auto data = WorldMapStage::Instance()->Manager()->Data(tile.x + WorldMapTool::mapConfine,
                                                                 tile.y + WorldMapTool::mapConfine);
    return data ? data->dynamicData : nullptr;
  }
  /// The button of the open menu's slot that reads `label`.
  static Ref<Node> MenuButton(std::string_view label) {
    const Ref<WorldMapMenuUI> panel = WorldMapControl::Instance().MapMenuUI();
    for (const Ref<Text>& text : panel->node->GetAllInChildren<Text>()) {
      if (text->node->ActiveInHierarchy() && text->Value() == label) return text->node->Parent()->Find("button");
    }
    return {};
  }
  /// Bob, a second account of this stand-in, moves his city a few tiles from Ann's, which her map then shows; he is
  /// the stand-in's current lord from then on.
  sandbox::Player& BobNearby() {
    const std::pair<int, int> place = test::OpenPlaceForACity(Own().X, Own().Y);
    EXPECT_GE(place.first, 0);
    server->AutoRoleName = "Bob2";
    sandbox::Player& bob = server->SignInAway("bob");
    server->RunCommand("grant 10:100000");
    EXPECT_TRUE(server->Receive(New<CS_Migrate>(CS_Migrate{.Posx = place.first, .Posy = place.second})));
    return bob;
  }
  /// Ann taps his city and sends her army from the menu's button that reads `label`: the army that she sent.
  int SendFromHisMenu(sandbox::Player& bob, std::string_view label) {
    const WorldMapIndex tile(bob.Data().X, bob.Data().Y, false);
    const int64_t bobId = bob.Data().Id;
    WorldMapControl::Instance().GotoTarget(tile.x, tile.y);
    if (!RunUntil([&] { return RecordAt(tile) && RecordAt(tile)->Id == bobId; }, 10s)) return 0;
    Advance(1s);
    TapTile(tile);
    const Ref<Node> button = MenuButton(label);
    if (!button) return 0;
    const size_t sent = server->Received<CS_GotoBattle>().size();
    Tap(button);
    if (!RunUntil([&] { return IsShown("DrillGroundWindow"); }, 5s)) return 0;
    Frame(3);
    Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
    if (!RunUntil([&] { return server->Received<CS_GotoBattle>().size() > sent; }, 5s)) return 0;
    Frame(3);
    return server->Received<CS_GotoBattle>().back()->ArmyId;
  }
  /// Plays until the words show, a tenth of a second at a time, for at most `within`.
  bool ShowsWithin(std::string_view words, std::chrono::milliseconds within) {
    for (auto played = 0ms; played < within; played += 100ms) {
      if (Shows(words)) return true;
      Advance(100ms);
    }
    return Shows(words);
  }
  /// The soldiers in Ann's army.
  static int InArmy(sandbox::Player& ann, int army) {
    const auto team = ann.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& one) { return one->TeamId == army; });
    int soldiers = 0;
    for (const auto& group : team ? team->ArmyInfo : List<Ptr<GroupInfo>>{}) soldiers += group->SoldNum;
    return soldiers;
  }
};

TEST_F(TwoLordsMapJourney, TheOtherAccountsCityIsOnTheMapWithHisCardAndHisScouting) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 13:5000,12:5000");
  // Bob, a second account of this stand-in, moves his city a few tiles from Ann's.
  const std::pair<int, int> place = test::OpenPlaceForACity(Own().X, Own().Y);
  const int x = place.first, y = place.second;
  ASSERT_GE(x, 0);
  server->AutoRoleName = "Bob2";
  sandbox::Player& bob = server->SignInAway("bob");
  server->RunCommand("grant 10:100000");
  ASSERT_TRUE(server->Receive(New<CS_Migrate>(CS_Migrate{.Posx = x, .Posy = y})));
  ASSERT_EQ(std::pair(bob.Data().X, bob.Data().Y), std::pair(x, y));

  const WorldMapIndex tile(x, y, false);
  const int64_t bobId = bob.Data().Id;
  WorldMapControl::Instance().GotoTarget(x, y);
  ASSERT_TRUE(RunUntil([&] { return RecordAt(tile) && RecordAt(tile)->Id == bobId; }, 10s))
      << "Bob's city on Ann's map";
  EXPECT_EQ(RecordAt(tile)->Name, "Bob2");
  Advance(1s);
  Picture("TwoLordsMapBobsCity");

  TapTile(tile);
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Tap("SelectMenu(Clone)/slot0/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("WorldMapPlayerInfoWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_CheckPlayerInfo>().back()->Id, bob.Data().Id);
  EXPECT_TRUE(Shows("Bob2"));
  Picture("TwoLordsMapBobsCard");
  Tap("WorldMapPlayerInfoWindow/close");
  Frame(3);

  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Tap("SelectMenu(Clone)/slot1/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("WorldMapScoutWindow"); }, 5s));
  EXPECT_TRUE(Shows("Bob2"));
  Picture("TwoLordsMapScoutingBob");
  Tap("WorldMapScoutWindow/confirm");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("WorldMapScoutWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_SpyOnEnter>().back()->Id, bob.Data().Id);
}

// A march is checked when it sets out and again when it gets there: an attack on a city that went under protection or
// whose lord joined Ann's guild on the way comes home whole with nothing fought, and says why in the client's words;
// her army reinforcing his city comes home when the city moves.
TEST_F(TwoLordsMapJourney, AnArmyWhoseTargetChangedOnTheWayComesHomeWholeAndSaysWhy) {
  ASSERT_TRUE(OntoTheMap());
  sandbox::Player& ann = server->CurrentPlayer();
  sandbox::Player& bob = BobNearby();
  const size_t reports = ann.State<SC_MailList>().Mails.size();

  // Under his protection by the time it gets there.
  int army = SendFromHisMenu(bob, "Attack");
  ASSERT_GT(army, 0);
  const int soldiers = InArmy(ann, army);
  server->RunCommand("commonbuff 1013 3600");
  ASSERT_TRUE(ShowsWithin("That lord is under protection and cannot be targeted.", 5min));
  Picture("TwoLordsMapArrivalProtected");
  Advance(5min);
  EXPECT_FALSE(sandbox::ArmyAway(ann, army)) << "home";
  EXPECT_EQ(InArmy(ann, army), soldiers);
  server->RunCommand("commonbuff 1013 0");

  // His lord joins her guild on the way: a mate's city is not attacked.
  army = SendFromHisMenu(bob, "Attack");
  ASSERT_GT(army, 0);
  ASSERT_TRUE(JoinTheMatesTwinKeep(bob)) << "Ann serves in his guild";
  ASSERT_TRUE(ShowsWithin("The target is gone.", 5min));
  Picture("TwoLordsMapArrivalMate");
  Advance(5min);
  EXPECT_FALSE(sandbox::ArmyAway(ann, army));
  EXPECT_EQ(InArmy(ann, army), soldiers);
  EXPECT_EQ(ann.State<SC_MailList>().Mails.size(), reports) << "no battle, no report";

  // Reinforcing his city, which moves: her army leaves the empty tile.
  army = SendFromHisMenu(bob, "Reinforce");
  ASSERT_GT(army, 0);
  Advance(5min);
  ASSERT_TRUE(sandbox::ArmyAway(ann, army)) << "it stays at his city";
  const std::pair<int, int> was{bob.Data().X, bob.Data().Y};
  for (int dx = 12; dx < 60 && std::pair(bob.Data().X, bob.Data().Y) == was; dx += 3)
    server->Receive(New<CS_Migrate>(CS_Migrate{.Posx = was.first + dx, .Posy = was.second}));
  ASSERT_NE(std::pair(bob.Data().X, bob.Data().Y), was) << "his city moved";
  ASSERT_TRUE(ShowsWithin("The target is gone.", 3s));
  Picture("TwoLordsMapArrivalMoved");
  Advance(5min);
  EXPECT_FALSE(sandbox::ArmyAway(ann, army)) << "home from the tile that his city left";
  EXPECT_EQ(InArmy(ann, army), soldiers);
}

// An army that defends the guild's fortress stands at its tile: when the leader, another account, moves the fortress,
// the army comes home from the tile that it left, says why, and its queue row ends once it is home.
TEST_F(TwoLordsMapJourney, AnArmyDefendingTheFortressComesHomeWhenItsLeaderMovesItAndItsQueueRowEnds) {
  ASSERT_TRUE(OntoTheMap());
  sandbox::Player& ann = server->CurrentPlayer();
  ASSERT_TRUE(AMateInWhoseGuildTheLordServes()) << "Ann serves in his guild";
  // He raises the fortress on an open tile in view of her city.
  server->RunCommand("grant 21:100000");
  std::optional<WorldMapIndex> tile;
  for (int dx = 3; dx <= 9 && !tile; ++dx) {
    const int x = Own().X + dx, y = Own().Y + 3;
    if (sandbox::ObjectAt(ann, x, y)) continue;
    if (server->Receive(New<CS_GangCastleBuild>(CS_GangCastleBuild{.Posx = x, .Posy = y, .IsBuild = 0})))
      tile = WorldMapIndex(x, y, false);
  }
  ASSERT_TRUE(tile) << "the fortress raised";
  WorldMapControl::Instance().GotoTarget(tile->x, tile->y);
  ASSERT_TRUE(RunUntil([&] { return RecordAt(*tile) && RecordAt(*tile)->Castle; }, 10s)) << "on her map";
  Advance(1s);

  // She sends her army to defend it from its menu and its garrison window.
  TapTile(*tile);
  const Ref<Node> defend = MenuButton("Defend");
  ASSERT_TRUE(defend);
  Tap(defend);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangFlagTeamWindow"); }, 5s));
  Frame(3);
  Tap("GangFlagTeamWindow/mainRoot/footer/join");
  ASSERT_TRUE(RunUntil([&] { return IsShown("DrillGroundWindow"); }, 5s));
  Frame(3);
  Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_GotoBattle>().empty(); }, 5s));
  const int army = server->Received<CS_GotoBattle>().back()->ArmyId;
  EXPECT_EQ(server->Received<CS_GotoBattle>().back()->GotoType, static_cast<int32_t>(GotoType::GotoDef));
  const int soldiers = InArmy(ann, army);
  ASSERT_TRUE(RunUntil([&] { return CanTap("GangFlagTeamWindow/mainRoot/header/close"); }, 5s));
  Tap("GangFlagTeamWindow/mainRoot/header/close");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangFlagTeamWindow"); }, 5s));
  Advance(5min);
  const auto& queues = *GameDocument::Instance()->FuncQueueManager;
  ASSERT_TRUE(sandbox::ArmyAway(ann, army)) << "it stands in the fortress";
  ASSERT_FALSE(queues.ArmyIsIdle(army)) << "its queue row";

  // He moves it: her army turns home from the empty tile, told why, and its row ends once it is home.
  ASSERT_TRUE(server->Receive(
      New<CS_GangCastleBuild>(CS_GangCastleBuild{.Posx = tile->x + 2, .Posy = tile->y + 6, .IsBuild = 1})));
  ASSERT_TRUE(ShowsWithin("The target is gone.", 3s));
  Picture("TwoLordsMapFortressMoved");
  Advance(5min);
  EXPECT_FALSE(sandbox::ArmyAway(ann, army)) << "home";
  EXPECT_TRUE(queues.ArmyIsIdle(army)) << "its queue row ended";
  EXPECT_EQ(InArmy(ann, army), soldiers) << "whole";
  EXPECT_EQ(sandbox::ArmiesStationedAt(ann, tile->x + 2, tile->y + 6), List<int>{}) << "nor at the new tile";
}

}  // namespace
}  // namespace game
