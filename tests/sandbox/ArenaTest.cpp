// The arena is one ladder: its leaderboard and its worship list name the same lords in the same order, and each
// made-up lord keeps one name, face and power, whose rank only a fight moves. Played with the player's own requests.

#include <map>
#include <set>

#include "config/army/Armies.h"
#include "network/SendMessageExtension.h"
#include "protocol/army/Armies.h"
#include "protocol/pve/Arena.h"
#include "protocol/social/Rankings.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Arena.h"
#include "sandbox/rules/Heroes.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using game::SendOperation;

constexpr int32_t kArenaRanking = 14, kSwordsmen = 1001;

class ArenaTest : public test::SandboxTest {
 protected:
  ArenaTest() { LogIn(); }

  Ptr<SC_OpenPvpPanel> Panel() { return Ask<SC_OpenPvpPanel>(CS_OpenPvpPanel{}); }
  // The names of the leaderboard's first page.
  List<std::string> Leaderboard() {
    const auto page = Ask<SC_Get_rank_info>(CS_Get_rank_info{.RankType = kArenaRanking, .Index = 0});
    List<std::string> names;
    if (page) {
      for (const auto& row : page->RankStructs) names.push_back(row->Infos.empty() ? "" : row->Infos[0]);
    }
    return names;
  }
  List<std::string> WorshipList() {
    const auto panel = Ask<SC_GetMobaiPanel>(CS_GetMobaiPanel{});
    List<std::string> names;
    if (panel) {
      for (const auto& info : panel->Infos) names.push_back(info->Name);
    }
    return names;
  }
  // An attack that cannot be lost, watched to its end: the lord's three heroes at their top level, each at the head
  // of as many swordsmen as he leads, as the one-fight picker musters them.
  bool Beat(int64_t id) {
    constexpr int kTopLevel = 100, kLeads = 500 + 50 * kTopLevel;
    server->RunCommand("addsold " + std::to_string(3 * kLeads));
    const auto army = New<ArmyInfoOne>();
    int pos = 1001;
    for (const int hero : {10027, 10054, 10072}) {
      server->RunCommand("herogrow " + std::to_string(hero) + " " + std::to_string(kTopLevel));
      army->ArmyInfo.push_back(
          New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = hero, .SoldId = kSwordsmen, .SoldNum = kLeads}));
      pos += 3;
    }
    const bool started = Await(SendOperation(CS_PvpStart{.ArmyInfo = army, .Id = id}));
    server->RunCommand("battle end");
    Frame();
    server->RunCommand("clock 11m");  // past the cool-down
    return started;
  }
};

// One arena, one order: the worship list is the leaderboard's first places.
// Each rival fights with the army that his card's power stands for: its soldiers' power at their kind's and its heroes'
// at the lord's level make the card's figure, a champion's card fields far more, and no hero is one that the player
// holds.
TEST_F(ArenaTest, EachRivalFightsWithTheArmyThatHisCardsPowerStandsFor) {
  List<Ptr<PvpTarget>> cards = Panel()->Targets;
  // A champion's card too, far above the newcomer's reach.
  cards.push_back(New<PvpTarget>(PvpTarget{.Power = 96'400, .Level = 42, .Id = 900001}));
  std::map<int32_t, int64_t> soldiersByPower;
  for (const auto& card : cards) {
    SCOPED_TRACE(card->Id);
    const ArenaArmy army = ArenaOpponent(server->CurrentPlayer(), card->Id);
    ASSERT_FALSE(army.groups.empty());
    int64_t soldierPower = 0, soldiers = 0;
    for (const auto& group : army.groups) {
      soldierPower += int64_t{group->SoldNum} * RowById<SoldierDefine>(group->SoldId).Power;
      soldiers += group->SoldNum;
      EXPECT_FALSE(OwnedHero(server->CurrentPlayer(), group->HeroId)) << "a hero of the player's own";
    }
    EXPECT_LE(soldierPower, army.power);
    EXPECT_NEAR(static_cast<double>(army.power), card->Power, card->Power * 0.02);
    EXPECT_EQ(army.side.formations.size(), army.groups.size());
    soldiersByPower[card->Power] = soldiers;
  }
  // The champion fields many times what the newcomer's rivals do.
  const int64_t champion = soldiersByPower.at(96'400);
  for (const auto& [power, soldiers] : soldiersByPower) {
    if (power < 96'400) EXPECT_GT(champion, 5 * soldiers) << power;
  }
}

TEST_F(ArenaTest, TheLeaderboardAndTheWorshipListNameTheSameChampionsInOneOrder) {
  const List<std::string> worshipped = WorshipList(), board = Leaderboard();
  ASSERT_EQ(worshipped.size(), 6u);
  ASSERT_GE(board.size(), worshipped.size());
  EXPECT_EQ(List<std::string>(board.begin(), board.begin() + 6), worshipped);
  EXPECT_EQ(std::set<std::string>(board.begin(), board.end()).size(), board.size()) << "no lord twice";
  EXPECT_FALSE(board.Contains(server->CurrentPlayer().Data().Name)) << "the player stands at 500";
}

// The rivals offered are lords of the ladder: whichever draw offers one, he has the same name, face and power, and the
// rank that he holds. A lord beaten drops to the player's old rank and is offered no more above him; no rival wears a
// player's look.
TEST_F(ArenaTest, EachRivalKeepsHisNameFaceAndPowerAndOnlyAFightMovesHisRank) {
  struct Seen {
    std::string name, head;
    int32_t power = 0, rank = 0;
  };
  std::map<int64_t, Seen> lords;
  const auto look = [&] {
    const auto panel = Panel();
    EXPECT_TRUE(panel && panel->Targets.size() == 4u);
    if (!panel) return panel;
    for (const auto& target : panel->Targets) {
      const auto [known, first] =
          lords.try_emplace(target->Id, Seen{target->Name, target->Head, target->Power, target->Rank});
      EXPECT_EQ(known->second.name, target->Name) << target->Id;
      EXPECT_EQ(known->second.head, target->Head) << target->Name;
      EXPECT_EQ(known->second.power, target->Power) << target->Name;
      EXPECT_EQ(known->second.rank, target->Rank) << target->Name;
      EXPECT_EQ(target->Head, FaceOf(target->Name));
      EXPECT_NE(target->Head.rfind("Role", 0), 0u) << target->Name << " wears a player's look";
    }
    return panel;
  };
  for (int draw = 0; draw < 12; ++draw) look();
  std::set<std::string> names;
  for (const auto& [id, lord] : lords) names.insert(lord.name);
  EXPECT_EQ(names.size(), lords.size()) << "one name, one lord";

  const auto panel = look();
  ASSERT_TRUE(panel);
  const int32_t from = panel->Rank;
  const PvpTarget beaten = *panel->Targets[0];
  ASSERT_TRUE(Beat(beaten.Id));
  const auto after = Panel();
  ASSERT_TRUE(after);
  ASSERT_EQ(after->Rank, beaten.Rank) << "the win took the lord's rank";
  for (int draw = 0; draw < 12; ++draw) {
    for (const auto& target : Panel()->Targets) {
      EXPECT_NE(target->Id, beaten.Id) << beaten.Name << " came back above the player";
      EXPECT_NE(target->Name, beaten.Name);
      if (lords.contains(target->Id)) EXPECT_EQ(lords[target->Id].power, target->Power) << target->Name;
    }
  }
  const auto records = Ask<SC_PvpFightLog>(CS_PvpFightLog{});
  ASSERT_TRUE(records && !records->Logs.empty());
  EXPECT_EQ(records->Logs[0]->Params[0], beaten.Name);
  EXPECT_LT(after->Rank, from);
}

}  // namespace
}  // namespace sandbox
