// The heroes that the stand-in's own lords and monsters field are shown as they fight: a team's details, the battle
// and its report name the same heroes for the stand-ins' armies, none of them one that the player holds, each a hero
// of the table with a name and a portrait, and only the hero that the player sent fights as his.

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include <fmt/ranges.h>

#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Teams.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Heroes.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;
using namespace std::chrono_literals;

constexpr int32_t kSentHero = 10027, kSwordsman = 1001;

class StandInHeroesTest : public test::SandboxTest {
 protected:
  StandInHeroesTest() {
    Keep({SC_ReadyJoinBattle::kMsgId});
    LogIn();
    server->RunCommand("addsold 5000");
    Frame();
  }

  Player& Me() { return server->CurrentPlayer(); }

  // The heroes that the stand-ins' armies of the team lead, as its details show them.
  std::vector<int32_t> StandInsHeroes(int64_t teamId) {
    const auto details = Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = teamId});
    std::vector<int32_t> heroes;
    if (!details || !details->TeamInfo) return heroes;
    for (const auto& unit : details->TeamInfo->Units) {
      if (unit->PlayerId == Me().Data().Id || !unit->ArmyInfo) continue;
      for (const auto& group : unit->ArmyInfo->ArmyInfo) {
        if (group->HeroId != 0) heroes.push_back(group->HeroId);
      }
    }
    return heroes;
  }

  // A hero a window can show: a row of the hero table with a name and a portrait.
  static bool Showable(int32_t hero) {
    const Ptr<HeroDefine> row = FindRow(&HeroDefine::Id, hero);
    return row && row->NameId != 0 && !row->HeadIcon.empty();
  }
};

TEST_F(StandInHeroesTest, ATeamsDetailsItsBattleAndItsReportShowTheHeroesThatFoughtNoneOfThePlayers) {
  ASSERT_TRUE(
      Await(SendOperation(CS_ArmyConf{.TeamId = 1,
                                      .ArmyConf = {New<GroupInfo>(GroupInfo{
                                          .Pos = 2003, .HeroId = kSentHero, .SoldId = kSwordsman, .SoldNum = 100})}})));
  const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
  ASSERT_TRUE(teams && !teams->Info.empty());
  const Ptr<TeamListInfo> team = teams->Info[0];
  // The player comes to hold every hero that the stand-ins first led.
  const std::vector<int32_t> before = StandInsHeroes(team->TeamId);
  ASSERT_FALSE(before.empty());
  for (const int32_t hero : before) server->RunCommand(fmt::format("hero {}", hero));
  Frame(3);
  for (const int32_t hero : before) ASSERT_TRUE(OwnedHero(Me(), hero)) << hero;

  const std::vector<int32_t> shown = StandInsHeroes(team->TeamId);
  ASSERT_EQ(shown.size(), before.size()) << "each stand-in's group still has a hero";
  for (const int32_t hero : shown) {
    EXPECT_FALSE(OwnedHero(Me(), hero)) << hero << " is the player's";
    EXPECT_TRUE(Showable(hero)) << hero;
  }
  EXPECT_EQ(std::set(shown.begin(), shown.end()).size(), shown.size()) << "no hero leads two groups";

  ASSERT_TRUE(Await(SendOperation(
      CS_TeamJion{.MyArmyId = 1, .TarPlayerId = team->PlayerId, .TarArmyId = team->ArmyId, .TeamId = team->TeamId})));
  EXPECT_EQ(StandInsHeroes(team->TeamId), shown) << "joining changes no stand-in's hero";
  engine::Clock::Advance(2min);
  Frame(3);

  // The battle fought those heroes, the player's one that he sent, and a boss that is none of his.
  const auto battle = Last<SC_ReadyJoinBattle>();
  ASSERT_TRUE(battle && battle->Preview);
  std::set<int32_t> fought(battle->Preview->Heroes.begin(), battle->Preview->Heroes.end());
  EXPECT_TRUE(fought.contains(kSentHero));
  for (const int32_t hero : shown) EXPECT_TRUE(fought.contains(hero)) << hero << " was shown but did not fight";
  for (const int32_t hero : fought) {
    EXPECT_TRUE(hero == kSentHero || !OwnedHero(Me(), hero)) << hero << " fought but is the player's";
  }

  // The report's rows: the team's are the sent hero and those shown, the boss's none of the player's; each by a hero
  // of the table.
  const auto& mails = Me().State<SC_MailList>().Mails;
  ASSERT_FALSE(mails.empty());
  const auto special = SpecialMail::Parser.ParseFrom(mails.back()->Special);
  ASSERT_TRUE(special && special->FightMass && !special->FightMass->ArmyFightInfo.empty());
  const auto& rows = *special->FightMass->ArmyFightInfo[0];
  std::multiset<int32_t> ours;
  for (const auto& square : rows.SquareInfoOne) {
    if (square->HeroConfigId != 0) ours.insert(square->HeroConfigId);
  }
  std::multiset<int32_t> expected(shown.begin(), shown.end());
  expected.insert(kSentHero);
  EXPECT_EQ(ours, expected);
  for (const auto& square : rows.SquareInfoTwo) {
    if (square->HeroConfigId == 0) continue;
    EXPECT_FALSE(OwnedHero(Me(), square->HeroConfigId)) << "the boss's row names " << square->HeroConfigId;
    EXPECT_TRUE(Showable(square->HeroConfigId));
    EXPECT_TRUE(fought.contains(square->HeroConfigId)) << "the boss's row names a hero that did not fight";
  }
}

// A boss's team fight, whatever heroes the player holds (those the stand-ins' armies and the boss would first lead
// among them): no hero fights on both sides or twice, and each of the boss's rows in the report can be named: by the
// hero that led that group, one of the table that the player does not hold and that no row of the team names, or,
// for a group that no hero led, by its soldiers.
TEST_F(StandInHeroesTest, NoHeroFightsOnBothSidesOfABossTeamsFightAndEachOfTheBossesRowsCanBeNamed) {
  const std::vector<std::vector<int32_t>> held = {{}, {10003, 10072}, {10003, 10063, 10072, 10079, 10086}};
  for (const std::vector<int32_t>& extra : held) {
    SCOPED_TRACE(fmt::format("the player also holds {}", fmt::join(extra, ", ")));
    for (const int32_t hero : extra) server->RunCommand(fmt::format("hero {}", hero));
    Frame(3);
    ASSERT_TRUE(Await(
        SendOperation(CS_ArmyConf{.TeamId = 1,
                                  .ArmyConf = {New<GroupInfo>(GroupInfo{
                                      .Pos = 2003, .HeroId = kSentHero, .SoldId = kSwordsman, .SoldNum = 100})}})));
    const auto teams = Ask<SC_TeamListInfo>(CS_TeamListInfo{});
    ASSERT_TRUE(teams && !teams->Info.empty());
    const Ptr<TeamListInfo> team = teams->Info[0];
    ASSERT_FALSE(StandInsHeroes(team->TeamId).empty());
    const size_t mails = Me().State<SC_MailList>().Mails.size();
    ASSERT_TRUE(Await(SendOperation(
        CS_TeamJion{.MyArmyId = 1, .TarPlayerId = team->PlayerId, .TarArmyId = team->ArmyId, .TeamId = team->TeamId})));
    engine::Clock::Advance(2min);
    Frame(3);

    const auto battle = Last<SC_ReadyJoinBattle>();
    ASSERT_TRUE(battle && battle->Preview);
    const std::vector<int32_t>& fought = battle->Preview->Heroes;
    EXPECT_EQ(std::set(fought.begin(), fought.end()).size(), fought.size())
        << "a hero fought twice: " << fmt::format("{}", fmt::join(fought, ", "));

    const auto& box = Me().State<SC_MailList>().Mails;
    ASSERT_GT(box.size(), mails) << "the fight's report";
    const auto special = SpecialMail::Parser.ParseFrom(box.back()->Special);
    ASSERT_TRUE(special && special->FightMass && !special->FightMass->ArmyFightInfo.empty());
    const auto& rows = *special->FightMass->ArmyFightInfo[0];
    std::set<int32_t> ours;
    for (const auto& square : rows.SquareInfoOne) ours.insert(square->HeroConfigId);
    ASSERT_EQ(rows.SquareInfoTwo.size(), 3u);
    std::set<int32_t> theirs;
    int unled = 0;
    for (const auto& square : rows.SquareInfoTwo) {
      const int32_t hero = square->HeroConfigId;
      if (hero == 0) {
        const Ptr<SoldierDefine> soldiers = FindRow(&SoldierDefine::Id, square->SqoConfigId);
        EXPECT_TRUE(soldiers && soldiers->NameId != 0 && !soldiers->IconName.empty()) << square->SqoConfigId;
        ++unled;
        continue;
      }
      EXPECT_TRUE(Showable(hero)) << "a row of the boss's names " << hero;
      EXPECT_FALSE(OwnedHero(Me(), hero)) << hero << " is the player's";
      EXPECT_FALSE(ours.contains(hero)) << hero << " fought on both sides";
      EXPECT_TRUE(std::ranges::find(fought, hero) != fought.end()) << hero << " is named but did not fight";
      theirs.insert(hero);
    }
    EXPECT_EQ(theirs.size() + unled, rows.SquareInfoTwo.size()) << "a hero leads two of the boss's groups";
    EXPECT_FALSE(theirs.empty()) << "the boss's first group is led";
    // Home from the fight, the army is free for the next case.
    engine::Clock::Advance(10min);
    Frame(3);
  }
}

}  // namespace
}  // namespace sandbox
