// Two accounts on one stand-in: the other account's city stands on the player's map with his name, and its menu
// opens his own card and the scouts' window for his city; what either does to a place that the other's army was sent
// to is read again when that army gets there.

#include <gmock/gmock.h>

#include "army/window/DrillGroundWindow.h"
#include "city/queues/FuncQueueManager.h"
#include "engine/io/Clock.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/social/Mail.h"
#include "protocol/worldmap/CityContest.h"
#include "sandbox/rules/WorldMap.h"
#include "ui/framework/UIManager.h"
#include "ui/tips/MsgManager.h"

#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/MapJourney.h"
#include "tests/support/TwinKeep.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityBetViews.h"
#include "worldmap/contest/CityBetWindow.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapItem.h"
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
  /// Taps the great city at (x, y) on the map and its menu's contest button: the contest's window, once it shows that
  /// city; none, with a failure, when it does not open.
  Ref<CityBetWindow> OpenTheContestOf(int x, int y, int cityId) {
    WorldMapControl::Instance().GotoTarget(x, y);
    const auto view = [&] {
      return WorldMapStage::Instance()->ViewAt(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
    };
    if (!Comes("the great city on the map", [&] { return view() && view()->data && view()->data->dynamicData; }))
      return {};
    Frame(3);
    if (!WorldMapControl::Instance().MapMenuUI()->GetMenuState()) TapTile(WorldMapIndex(x, y, false));
    if (!Comes("the great city's menu", [] { return WorldMapControl::Instance().MapMenuUI()->GetMenuState(); }))
      return {};
    Tap("SelectMenu(Clone)/slot1/button");
    Ref<CityBetWindow> window;
    if (!Comes("its contest", [&] {
          window = UIManager::Instance().FindWindow<CityBetWindow>();
          return window && window->cityData && window->cityData->CityId == cityId;
        }))
      return {};
    Frame(3);
    return window;
  }
  /// From the HUD's guild button to the members' page, whose Leave is confirmed: true once the lord serves in no
  /// guild.
  bool LeaveTheGuildThroughItsWindows() {
    constexpr const char* kGuildButton = "MainCityWindow/Bottom/guild/button/icon";
    if (!Comes("the HUD's guild button", [&] { return CanTap(kGuildButton); })) return false;
    Tap(kGuildButton);
    if (!Comes("the guild's hall", [&] { return CanTap("GangWindow/rooms/members"); })) return false;
    Tap("GangWindow/rooms/members");
    if (!Comes("its members", [&] { return CanTap("GangMemberWindow/bar/quit"); })) return false;
    Tap("GangMemberWindow/bar/quit");
    if (!Comes("the question", [&] { return CanTap("MsgWindow/ConfirmBtn"); })) return false;
    Tap("MsgWindow/ConfirmBtn");
    return Comes("no guild", [] { return GameDocument::Instance()->GangManager->GangName() == "No guild"; }) &&
           Comes("the guild's windows closed", [&] { return !IsShown("GangWindow"); });
  }
  /// What the stand-in holds of the lord's army's march: its state and its time on the road; none while it is home.
  static Ptr<SC_PushArmyOne> MarchOf(sandbox::Player& lord, int army) {
    return sandbox::Marches(lord).Armys.Find([&](const auto& one) { return one && one->ArmyId == army; });
  }
  /// Plays ten seconds at a time until the condition holds, for at most `within`.
  bool PlaysUntil(const std::function<bool()>& condition, std::chrono::seconds within) {
    for (auto played = 0s; played < within && !condition(); played += 10s) Advance(10s);
    return condition();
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

// Ann supports her guild, which pledged for the North Seat, in the seat's battle and joins it with her army from the
// contest's window; when she leaves the guild her army has no battle left: standing in it, it turns home at once, and
// on its way there, it turns home as it arrives. Each time she is told why, the march's queue row ends once it is home,
// the army comes back whole, nothing is charged or given back but the pledge, and the contest's window standing
// meanwhile reads as it does opened afresh.
TEST_F(TwoLordsMapJourney, AnArmyInAGreatCitysBattleForTheGuildItsLordLeftComesHomeFromTheBattleOrOnTheWay) {
  constexpr int kNorthSeat = 2, kSeatX = 384, kSeatY = 128, kGold = 10;
  constexpr std::string_view kJoined = "You have joined the battle for the city.", kGone = "The target is gone.";
  ASSERT_TRUE(OntoTheMap());
  sandbox::Player& ann = server->CurrentPlayer();
  // Her city moves within a short march of the seat.
  server->RunCommand("grant 10:100000");
  for (int dx = 10; dx < 40 && ann.Data().X != kSeatX - dx; dx += 2)
    server->Receive(New<CS_Migrate>(CS_Migrate{.Posx = kSeatX - dx, .Posy = kSeatY}));
  ASSERT_LT(std::abs(ann.Data().X - kSeatX), 40) << "her city near the seat";
  Advance(2s);
  sandbox::Player* const bob = AMateInWhoseGuildTheLordServes();
  ASSERT_TRUE(bob) << "Ann serves in his guild";
  const int64_t keep = bob->Data().GangId;
  const auto& queues = *GameDocument::Instance()->FuncQueueManager;
  // The server's tips as they come, which a tip shown a moment earlier may keep waiting.
  List<std::string> told;
  GameDocument::Instance()->MsgManager->MsgEvent.Add(kNoOwner, [&](const std::string& text) { told.push_back(text); });
  const auto toldWhy = [&] {
    Frame(3);
    return told.Contains(std::string(kGone));
  };

  // Her guild pledges for the seat through its window.
  Ref<CityBetWindow> window = OpenTheContestOf(kSeatX, kSeatY, kNorthSeat);
  ASSERT_TRUE(window);
  Tap(window->node->FindDeep("pledge", false));
  ASSERT_TRUE(Comes("the pledge", [&] { return IsShown("CityBetViewWindow"); }));
  const int64_t gold = ann.Count(kGold);
  Tap(Find("CityBetViewWindow")->FindDeep("confirm", false));
  ASSERT_TRUE(Comes("the pledge taken", [&] { return !IsShown("CityBetViewWindow"); }));
  ASSERT_EQ(ann.Count(kGold), gold - 500) << "the smallest first pledge";
  Tap("CityBetWindow/header/close");
  ASSERT_TRUE(Comes("the map", [&] { return !IsShown("CityBetWindow"); }));

  // A day on, the pledging is over and the seat is fought for: she supports her guild, which the page lists.
  engine::Clock::Advance(25h);
  Advance(3s);
  DismissUnlockNotices();
  window = OpenTheContestOf(kSeatX, kSeatY, kNorthSeat);
  ASSERT_TRUE(window);
  ASSERT_TRUE(Shows("Guilds in battle"));
  Ref<Node> hers;
  for (int n = 0; n < 5 && !hers; ++n) {
    const std::string row = "CityBetWindow/rows/gang" + std::to_string(n);
    if (IsShown(row) && TextOf(row + "/name") == "Twin Keep") hers = Find(row);
  }
  ASSERT_TRUE(hers) << AllTexts();
  Tap(hers->Find("pick"));
  Tap(window->supportBtn);
  ASSERT_TRUE(Comes("the question", [&] { return CanTap("MsgWindow/ConfirmBtn"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("her support", [&] { return window->cityData && window->cityData->GangId == keep; }))
      << server->Received<CS_CitySupportGang>().back()->GangId << " " << keep << " " << window->suportGangId << " "
      << hers->Path();
  Frame(3);
  Picture("GreatCityBattleForHerGuild");

  const auto join = [&] {
    Tap(window->joinBtn);
    if (!Comes("the army picker", [&] { return IsShown("DrillGroundWindow"); })) return 0;
    Frame(3);
    const size_t sent = server->Received<CS_GotoBattleCity>().size();
    Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
    if (!Comes("the join", [&] { return server->Received<CS_GotoBattleCity>().size() > sent; })) return 0;
    EXPECT_TRUE(Comes("the word that it joined", [&] { return Shows(kJoined); }));
    return server->Received<CS_GotoBattleCity>().back()->ArmyId;
  };
  const auto closeTheContest = [&] {
    if (!Comes("the contest's close", [&] { return CanTap("CityBetWindow/header/close"); })) return false;
    Tap("CityBetWindow/header/close");
    return Comes("the map", [&] { return !IsShown("CityBetWindow"); });
  };

  const auto afresh = [&] { OpenTheContestOf(kSeatX, kSeatY, kNorthSeat); };
  const auto inTheBattle = [&](int army) {
    const auto march = MarchOf(ann, army);
    return march && march->State == static_cast<int>(ArmyState::BigcityWait);
  };

  // In the battle when she leaves the guild: her army turns home at once.
  int army = join();
  ASSERT_GT(army, 0);
  ASSERT_EQ(server->Received<CS_GotoBattleCity>().back()->Id, kNorthSeat);
  const int soldiers = InArmy(ann, army);
  const int64_t goldInBattle = ann.Count(kGold);
  ASSERT_TRUE(MarchOf(ann, army));
  const std::chrono::seconds road(MarchOf(ann, army)->AllTime / 1000 + 2);
  EXPECT_FALSE(queues.ArmyIsIdle(army)) << "its queue row";
  ASSERT_TRUE(PlaysUntil([&] { return inTheBattle(army); }, road)) << "it stands in the battle";
  EXPECT_FALSE(queues.ArmyIsIdle(army));
  ASSERT_TRUE(closeTheContest());
  ASSERT_TRUE(LeaveTheGuildThroughItsWindows());
  EXPECT_TRUE(toldWhy()) << "told why";
  ASSERT_EQ(ann.Data().GangId, 0);
  ASSERT_TRUE(MarchOf(ann, army));
  EXPECT_EQ(MarchOf(ann, army)->State, static_cast<int>(ArmyState::GoBack)) << "on its way home";
  // The contest's window, opened while the army is on its way home, reads as afresh, and again once it is home.
  window = OpenTheContestOf(kSeatX, kSeatY, kNorthSeat);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->joinBtn->ActiveInHierarchy()) << "no battle is hers to join";
  EXPECT_EQ(TopAgainstAfresh(afresh), "");
  EXPECT_TRUE(PlaysUntil([&] { return !sandbox::ArmyAway(ann, army); }, road)) << "home";
  Frame(3);
  EXPECT_TRUE(queues.ArmyIsIdle(army)) << "its queue row ended";
  EXPECT_EQ(InArmy(ann, army), soldiers) << "whole";
  EXPECT_EQ(ann.Count(kGold), goldInBattle) << "nothing charged or given back";
  EXPECT_EQ(TopAgainstAfresh(afresh), "");
  ASSERT_TRUE(closeTheContest());

  told.clear();
  // Back in the guild she sends it again, and leaves while it is on the way: it turns home when it gets there.
  const Task<bool> back = GameDocument::Instance()->GangManager->JoinGang(keep, 1);
  ASSERT_TRUE(Comes("back in the guild", [&] { return !back.IsPending(); }) && back.Result());
  window = OpenTheContestOf(kSeatX, kSeatY, kNorthSeat);
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->joinBtn->ActiveInHierarchy()) << "her support stands while she serves in the guild";
  army = join();
  ASSERT_GT(army, 0);
  ASSERT_TRUE(closeTheContest());
  ASSERT_TRUE(LeaveTheGuildThroughItsWindows());
  ASSERT_TRUE(MarchOf(ann, army));
  ASSERT_NE(MarchOf(ann, army)->State, static_cast<int>(ArmyState::GoBack)) << "still on its way there";
  window = OpenTheContestOf(kSeatX, kSeatY, kNorthSeat);
  ASSERT_TRUE(window);
  EXPECT_TRUE(PlaysUntil(
      [&] { return MarchOf(ann, army) && MarchOf(ann, army)->State == static_cast<int>(ArmyState::GoBack); }, road))
      << "it turns as it gets there";
  EXPECT_TRUE(toldWhy()) << "told why as it arrives";
  EXPECT_FALSE(queues.ArmyIsIdle(army));
  EXPECT_EQ(TopAgainstAfresh(afresh), "");
  EXPECT_TRUE(PlaysUntil([&] { return !sandbox::ArmyAway(ann, army); }, road)) << "home";
  Frame(3);
  EXPECT_TRUE(queues.ArmyIsIdle(army)) << "its queue row ended";
  EXPECT_EQ(InArmy(ann, army), soldiers) << "whole";
  EXPECT_EQ(ann.Count(kGold), goldInBattle);
  EXPECT_EQ(TopAgainstAfresh(afresh), "");
}

}  // namespace
}  // namespace game
