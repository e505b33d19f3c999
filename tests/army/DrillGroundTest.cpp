/*
 * Drives the army editing model through the document and a test server, covering local edits as
 * well as the state that server messages bring in. A manager holds the lists of teams, a grid of
 * occupied cells and a pool of unassigned soldiers; an ArmyFormation edits its own groups and
 * moves soldiers to and from that shared pool. Most tests first call EditSecondTeam, which fixes
 * the chosen team and the pool, so the expected counts can be worked out by hand. Requests are
 * awaited, while pushed messages need frames to pass before their effect is checked.
 */
#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "city/troops/Soldier.h"
#include "heroes/RosterTest.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"

namespace game {
namespace {

// A position packs row and column as row * 1000 + column, so 2003 is row 2, column 3. The defaults
// give a hero who leads no soldiers.
Ptr<GroupInfo> Group(int pos, int heroId, int soldId = 0, int soldNum = 0, int power = 0) {
  return New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = heroId, .SoldId = soldId, .SoldNum = soldNum, .Power = power});
}

Ptr<ArmyInfoOne> Team(int teamId, List<Ptr<GroupInfo>> groups) {
  return New<ArmyInfoOne>(ArmyInfoOne{.TeamId = teamId, .ArmyInfo = std::move(groups)});
}

// Keeps the order of the group list, so a comparison also shows which group stands where, not just
// which places are taken.
List<int> Positions(const ArmyFormation& team) {
  List<int> positions;
  for (const auto& group : team.GetTeamData()->ArmyInfo) positions.push_back(group->Pos);
  return positions;
}

// Logs in before each test body, so the document already has its heroes and teams when a test
// first reads them.
class DrillGroundTest : public test::RosterTest {
 protected:
  DrillGroundTest() { LogIn(); }

  // Looks the manager up in the current document on each call. A reference kept from an earlier
  // call belongs to the document of that moment, which matters once GameDocument::Init has run.
  static DrillGroundManager& Army() { return *Document().DrillGroundManager; }
  static Ptr<Hero> HeroOf(int id) { return Document().HeroTrainManager->GetHeroById(id); }

  // Edits the second regular army, as the drill ground screen does.
  static DrillGroundManager& EditSecondTeam(TeamMode mode = TeamMode::Multi) {
    auto& army = Army();
    army.SetUseTeamType(TeamType::Regular);
    army.CurTeamIndex = 1;
    army.teamMode = mode;
    // Replaces the whole pool, so later counts start from 1500 of each kind whatever the login
    // brought.
    army.soldiers = {New<Soldier>(1001, 1500), New<Soldier>(3001, 1500)};
    // Rebuilds the cells from the groups of the chosen team, so it has to follow the choice of
    // type and index.
    army.UpdatePoint();
    return army;
  }

  // A floating tip shows, and is gone before the next one.
  void ExpectTip(std::string_view text) {
    Frame();
    // A missing tip fails the test without ending it, so the wait below still runs and later tips
    // are judged on their own.
    EXPECT_TRUE(Shows(text)) << text << "\n" << AllTexts();
    Advance(3s);
  }

  // Gives 0 for a kind that has no entry as well as for an empty one; tests that care about the
  // entry itself look at the size of the list.
  static int Pool(int soldierId) {
    for (const auto& entry : Army().soldiers) {
      if (entry->soldierId == soldierId) return entry->num;
    }
    return 0;
  }
};

TEST_F(DrillGroundTest, ASavedArmyComesBackFromTheServerAndTakesItsHeroes) {
  auto& army = EditSecondTeam();
  ASSERT_TRUE(army.AddPointCheck(*HeroOf(10054)));
  // A group covers 2 x 2 cells and is named by its top left one. From 5009 the block would leave
  // the grid on two sides, so it is anchored at 4008 and still covers 5009.
  army.AddPoint(HeroOf(10054), 5009);  // the bottom right corner: the block moves up and left
  const auto team = army.GetSelectTeam();
  EXPECT_EQ(Positions(*team), (List<int>{4008}));
  team->Edit(*HeroOf(10054), 3001, 400);
  EXPECT_EQ(Pool(3001), 1100);
  EXPECT_TRUE(team->CheckFormationChange());
  EXPECT_FALSE(team->CheckIsSave());
  EXPECT_EQ(army.GetTeamCount(TeamType::Regular), 1);  // an edit is not a saved army

  EXPECT_TRUE(Await(army.Send_SaveFormationConfig(team)));
  ExpectTip("The army has been saved.");
  const auto& sent = *server->Received<CS_ArmyConf>()[0];
  // Indexes count from 0 and regular team ids from 1, so index 1 is sent as team 2.
  EXPECT_EQ(sent.TeamId, 2);
  EXPECT_EQ(sent.ArmyConf[0]->SoldNum, 400);
  Frame(2);
  const auto saved = army.regularTeams[1];
  EXPECT_EQ(saved.Get(), team.Get());  // the server's record goes into the model that the screens hold
  EXPECT_TRUE(saved->CheckIsSave());
  EXPECT_FALSE(saved->CheckFormationChange());
  EXPECT_EQ(army.GetTeamCount(TeamType::Regular), 2);
  EXPECT_EQ(HeroOf(10054)->dynamicData()->State, HeroState::JoinWar);
  EXPECT_EQ(HeroOf(10054)->IsInWar(), 1);

  // A hero at war is not offered to another army; the server refuses an army it cannot field.
  army.CurTeamIndex = 2;
  EXPECT_FALSE(army.AddPointCheck(*HeroOf(10054)));
  ExpectTip("This hero is busy elsewhere.");
  // This formation is built on the spot and is in none of the manager's lists; the refusal reaches
  // the caller as a false result.
  const auto greedy = New<ArmyFormation>(Team(3, {Group(0, 10086, 3001, 900'000)}));
  EXPECT_FALSE(Await(army.Send_SaveFormationConfig(greedy)));
}

TEST_F(DrillGroundTest, ASaveThatGetsNoAnswerIsAFailureWithoutATip) {
  server->Withhold<CS_ArmyConf>();
  AllowError("");  // the time-out is logged
  const auto saving = Army().Send_SaveFormationConfig(Army().regularTeams[0]);
  // Moves the clock past the time-out, which ends the request with a false result although no
  // reply came.
  Advance(30s);
  EXPECT_FALSE(Await(saving));
  EXPECT_FALSE(Shows("The army has been saved."));
  EXPECT_FALSE(Shows("The army has been disbanded."));
}

TEST_F(DrillGroundTest, ALogOutWithRequestsUnderWayIsSafe) {
  server->Withhold<CS_ArmyConf>();
  server->Withhold<CS_AutoAddSold>();
  AllowError("");  // the time-outs are logged
  const auto saving = Army().Send_SaveFormationConfig(Army().regularTeams[0]);
  const auto supplying = Army().Send_OneKeySupply(1);
  // Lets both requests get under way before the document is replaced beneath them.
  Frame();
  GameDocument::Init();
  Advance(30s);
  EXPECT_FALSE(Await(saving));
  EXPECT_FALSE(Await(supplying));
  // Reads through Document() again, since the manager that started the requests belonged to the
  // earlier document.
  EXPECT_EQ(Document().DrillGroundManager->regularTeams.size(), 5u);
}

TEST_F(DrillGroundTest, TeamIdsOutsideTheListsAreLoggedAndSkipped) {
  auto& army = Army();
  const auto first = army.regularTeams[0];
  ExpectError("team 0 is no regular team");
  ExpectError("team 6 is no regular team");
  ExpectError("team 12 is no regular team");
  ExpectError("team 7 is no team");
  ExpectError("team 16 is no team");
  ExpectError("team 3 is no team");
  // Regular teams have ids 1 to 5, stored at id - 1. Ids 0, 6 and 12 are skipped one by one, and
  // team 4 in the same message still lands at index 3.
  server->Push(SC_ArmyInfo{.ArmyAll = {Team(0, {}), Team(6, {}), Team(12, {}), Team(4, {Group(0, 10086)})}});
  server->Push(SC_ArmyInfoOne{.ArmyInfoOne = Team(7, {})});
  server->Push(SC_ArmyInfoOne{.ArmyInfoOne = Team(16, {})});
  // A message for a single team takes garrison ids too: 11 to 15 are stored at id - 11, so 12 goes
  // to index 1. Ids 7 and 16 fall in neither range.
  server->Push(SC_ArmyInfoOne{.ArmyInfoOne = Team(12, {Group(0, 10072)})});
  // The wall message takes garrison ids but not regular ones, so 3 is refused here though it is a
  // valid regular team, and 15 goes to index 4.
  server->Push(SC_WallArmyInfo{.ArmyWall = {Team(3, {}), Team(15, {Group(2002, 10086)})}});
  Frame(3);
  EXPECT_EQ(army.regularTeams.size(), 5u);
  EXPECT_EQ(army.regularTeams[0].Get(), first.Get());
  EXPECT_TRUE(army.regularTeams[3]->Contain(10086));
  EXPECT_TRUE(army.garrisonTeams[1]->Contain(10072));
  EXPECT_TRUE(army.garrisonTeams[4]->Contain(10086));
}

TEST_F(DrillGroundTest, GroupPositionsOutsideTheGridHaveNoSlot) {
  // The slot is row * 10 + column: 2003 gives 2 * 10 + 3 = 23.
  EXPECT_EQ(DrillGroundManager::FormationSlot(2003), 23);
  EXPECT_EQ(DrillGroundManager::FormationSlot(0), 0);
  EXPECT_EQ(DrillGroundManager::FormationSlot(4008), 48);
  // Cells run to row 5 and column 9, but a block's anchor stops at row 4 and column 8. That is why
  // 5000, 9 and 2009 are refused although a cell exists there.
  for (const int pos : {-1, 5000, 9, 2009, 99'999}) {
    ExpectError(fmt::format("a group at {} stands outside the formation grid", pos));
    EXPECT_FALSE(DrillGroundManager::FormationSlot(pos)) << pos;
  }
  // Such a group marks no cell of the grid either.
  auto& army = EditSecondTeam();
  // Goes around AddPoint, which would have shifted the block inside, to leave a record with an
  // anchor that no edit produces.
  army.GetSelectTeam()->GetTeamData()->ArmyInfo.push_back(Group(5009, 10054));
  army.UpdatePoint();
  EXPECT_EQ(army.Cell(5, 9), 1);  // the one cell of its block that lies inside
  // A block at 4008 would cover 5009, which is now taken.
  EXPECT_FALSE(army.CheckPoint(4008));
}

TEST_F(DrillGroundTest, GroupsLandOnTheNearestFreeBlock) {
  auto& army = EditSecondTeam();
  army.AddPoint(HeroOf(10054), 9);  // last column: one to the left
  army.AddPoint(HeroOf(10072), 2000);
  EXPECT_EQ(Positions(*army.GetSelectTeam()), (List<int>{8, 2000}));

  // Every block over cell 1009 touches the first group: refused.
  ExpectError("No room for Isolde Ravenwing at 1009.");
  // The blocks inside the grid that cover 1009 are anchored at 8 and 1008. The group at 8 fills
  // rows 0 and 1 of columns 8 and 9, so both collide with it.
  army.AddPoint(HeroOf(10086), 1009);
  ExpectTip("There is no room for that hero there.");
  EXPECT_EQ(army.GetSelectTeam()->GetTeamData()->ArmyInfo.size(), 2u);

  // Moving a group onto cells that only it covers is fine; onto another group it is not, and the group stays.
  army.SetStartPoint(8);
  army.SetCurrentPoint(1008);
  // The start point follows the group, so the next move begins from where it now stands.
  EXPECT_EQ(army.GetStartPoint(), 1008);
  army.SetCurrentPoint(2001);  // every block over it overlaps the group at 2000
  EXPECT_EQ(Positions(*army.GetSelectTeam()), (List<int>{1008, 2000}));
  army.ClearStartPoint();
  EXPECT_EQ(army.Cell(1, 8), 1);
  EXPECT_EQ(army.Cell(0, 8), 0);
  EXPECT_FALSE(army.CheckPoint(1007));

  army.RemovePoint(2000);
  EXPECT_EQ(army.Cell(2, 0), 0);
}

TEST_F(DrillGroundTest, AnArmyRefusesAHeroItHoldsOrHasNoRoomFor) {
  auto& army = EditSecondTeam(TeamMode::Single);
  army.AddPoint(HeroOf(10054), 0);
  // Single mode is already full at this point, yet the tip names the duplicate: that test comes
  // before the one for room.
  EXPECT_FALSE(army.AddPointCheck(*HeroOf(10054)));
  ExpectTip("This hero already stands in this army.");
  EXPECT_FALSE(army.AddPointCheck(*HeroOf(10072)));
  ExpectTip("This army has no room for another hero.");
  army.teamMode = TeamMode::Multi;
  EXPECT_TRUE(army.AddPointCheck(*HeroOf(10072)));
}

TEST_F(DrillGroundTest, AResetGivesThePoolBackWhatTheEditsTook) {
  EditSecondTeam();
  // Building a formation from a record takes nothing from the pool; its 300 and 200 soldiers count
  // as already taken out. Both stacks in the pool therefore stay at 1500.
  const auto team = New<ArmyFormation>(Team(2, {Group(0, 10054, 1001, 300), Group(3000, 10072, 3001, 200)}));
  // Swaps the places of two groups, not their entries in the list: the first hero now stands at
  // 3000. A second swap restores the starting formation.
  team->Switch(0, 3000);
  EXPECT_EQ(Positions(*team), (List<int>{3000, 0}));
  EXPECT_TRUE(team->CheckFormationChange());  // places count; the order of the list does not
  team->Switch(0, 3000);
  EXPECT_FALSE(team->CheckFormationChange());

  team->Remove(0);                         // 300 swordsmen back
  team->Add(*HeroOf(10086), 6);            // a new group
  team->Edit(*HeroOf(10086), 1001, 1000);  // takes 1000
  team->OpenUnitEdit(*HeroOf(10072));      // 200 archers back while the editor is open
  team->Edit(*HeroOf(10072), 1001, 1100);  // and 1100 swordsmen, more than the pool holds
  // The sum is -300: an edit may take more than is there, and the entry keeps the debt so that the
  // amounts can be given back exactly.
  EXPECT_EQ(Pool(1001), 1500 + 300 - 1000 - 1100);
  EXPECT_EQ(Pool(3001), 1700);
  EXPECT_TRUE(team->CheckFormationChange());
  // Returns the 1000 and 1100 edited in and takes the first group's 300 again: -300 + 2100 - 300 =
  // 1500. For the archers, 1700 - 200 = 1500.
  team->Reset();
  EXPECT_EQ(Pool(1001), 1500);
  EXPECT_EQ(Pool(3001), 1500);
  EXPECT_FALSE(team->CheckFormationChange());

  // A stack that reaches exactly 0 leaves the pool, and comes back as a new entry.
  ArmyFormation::ChangeSoldierCount(3001, -1500);
  EXPECT_EQ(Army().soldiers.size(), 1u);
  ArmyFormation::ChangeSoldierCount(3001, 5);
  EXPECT_EQ(Pool(3001), 5);
  // Id 0 means no soldiers, so the call adds no entry and the list stays at two.
  ArmyFormation::ChangeSoldierCount(0, 5);
  EXPECT_EQ(Army().soldiers.size(), 2u);
}

TEST_F(DrillGroundTest, PowersWeightsAndNames) {
  const ArmyFormation empty(Team(1, {}));
  EXPECT_EQ((std::tuple{empty.GetTeamName(), empty.CheckIsNull(), empty.CheckIsReady(), empty.ActualPower(),
                        empty.ServerPower(), empty.SpaceSize()}),
            (std::tuple{std::string("Empty army"), true, true, std::string("0"), std::string("0"), 0}));

  // Swordsmen: power 2, weight 10. Riders: power 3, weight 14.
  const ArmyFormation team(Team(1, {Group(0, 10086, 1001, 101, 700), Group(2, 10054, 4001, 3, 650), Group(4, 10072)}));
  const int heroes = HeroOf(10086)->GetCurrAttrVal(propKey::CombatPower) +
                     HeroOf(10054)->GetCurrAttrVal(propKey::CombatPower) +
                     HeroOf(10072)->GetCurrAttrVal(propKey::CombatPower);
  // Computed from local data: 101 * 2 = 202 and 3 * 3 = 9, plus the heroes' own power. The
  // server's figure is instead the sum of the powers in the records, 700 + 650 + 0.
  EXPECT_EQ(team.ActualPower(), std::to_string(202 + 9 + heroes));
  EXPECT_EQ(team.ServerPower(), "1350");
  EXPECT_EQ(team.SpaceSize(), 101 * 10 + 3 * 14);
  EXPECT_FALSE(team.CheckIsReady());
  EXPECT_EQ(team.GetTeamName(), "Isolde Ravenwing's Army");
  // Lists kinds, not ids: 1001 gives 1 and 4001 gives 4, and the group without soldiers adds
  // nothing.
  EXPECT_EQ(ArmyFormationExtend::GetSoldiers(team), (List<int>{1, 4}));
}

TEST_F(DrillGroundTest, TheTemporaryTeamKeepsItsSoldiersOutOfThePool) {
  EditSecondTeam();
  // Unlike building a formation, handing it over as a temporary team does draw on the pool: 1500 -
  // 500 = 1000.
  Army().SetTempTeams({New<ArmyFormation>(Team(1, {Group(0, 10054, 1001, 500), Group(2, 10072, 2001, 10)}))});
  EXPECT_EQ(Pool(1001), 1000);
  EXPECT_FALSE(Army().GetTempTeam(1));
  Army().SetUseTeamType(TeamType::Temp);
  // The index was left at 1 by EditSecondTeam, yet the first temporary team is the one selected.
  EXPECT_EQ(Army().GetSelectTeam().Get(), Army().GetTempTeam(0).Get());
  Army().SetUseTeamType(TeamType::None);
  EXPECT_FALSE(Army().GetSelectTeam());
  EXPECT_TRUE(Army().GetTeams(TeamType::None).empty());
}

TEST_F(DrillGroundTest, SoldierRequestsTellTheirResult) {
  server->RunCommand("buildlv 10022 6");  // the blades' camp trains a level above the swordsmen, so they can rise
  int called = 0;
  Await(Army().Send_SoldierLevelUp(CS_SoldUpLevel{.SoldUp = {New<SoldBean>(SoldBean{.SoldId = 1001, .SoldNum = 100})}},
                                   {kNoOwner, [&] { ++called; }}));
  ExpectTip("Your soldiers have been promoted.");
  Await(Army().Send_SoldierDismiss(CS_SoldCastOff{.CastOff = {New<SoldBean>(SoldBean{.SoldId = 1002, .SoldNum = 999})}},
                                   {kNoOwner, [&] { ++called; }}));
  ExpectTip("The soldiers could not be dismissed.");
  // The callback runs on success alone, so the refused dismissal leaves the count at 1.
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Await(Army().Send_OneKeySupply(1)));
  Army().ShowOtherArmyList({}, 1);
  Army().ShowOtherArmyList({}, 0);
  ExpectTip("No allies are reinforcing your wall.");
}

TEST_F(DrillGroundTest, LeavingEditsAndMarchingWithDisloyalHeroesAskFirst) {
  EditSecondTeam();
  const auto team = New<ArmyFormation>(Team(2, {Group(0, 10054, 1001, 300)}));
  int left = 0;
  team->SelectTeam({kNoOwner, [&] { ++left; }}, true);  // no edits: at once
  EXPECT_EQ(left, 1);
  team->Remove(0);
  team->SelectTeam({kNoOwner, [&] { ++left; }}, true);
  Frame(3);
  EXPECT_TRUE(Shows("Leave this army? Your changes will be lost."));
  EXPECT_EQ(left, 1);
  // Confirming first undoes the edits and then runs the callback, so the formation is unchanged
  // afterwards.
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_EQ(left, 2);
  EXPECT_FALSE(team->CheckFormationChange());
  Advance(1s);

  // Loyalty 80 passes; 49.9 asks, naming the hero.
  int marched = 0;
  Await(team->CheckLoyalty({kNoOwner, [&] { ++marched; }}));
  EXPECT_EQ(marched, 1);
  // Changes a copy and sends it as a server message, so the new loyalty arrives by the same route
  // as in play.
  auto shaken = HeroOf(10054)->dynamicData()->Clone();
  for (const auto& prop : shaken->Props) {
    if (prop->Key == static_cast<int>(propKey::Loyalty)) prop->Value = 49.9f;
  }
  server->Push(SC_HeroInfoOne{.HeroInfoOne = shaken});
  Frame(2);
  // The await ends once the question is up, not when it is answered; the callback waits for the
  // tap on the confirm button.
  Await(team->CheckLoyalty({kNoOwner, [&] { ++marched; }}));
  Frame(3);
  EXPECT_TRUE(Shows("Maren of the Marsh")) << AllTexts();
  EXPECT_EQ(marched, 1);
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_EQ(marched, 2);
}

}  // namespace
}  // namespace game
