// The campaign's instances, as the chapter window sends them.

#include "campaign/GodsWarManager.h"
#include "config/campaign/GodsWar.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "sandbox/core/Tables.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

constexpr int kInstance = 101, kFullScore = 3;

const game::GodsWarDefine& Instance() { return sandbox::RowById<game::GodsWarDefine>(kInstance); }

// What the chapter window reads of the instance: the attempts left today and the purchases made.
game::GodsWarManager& War() { return *game::GameDocument::Instance()->GodsWarManager; }

// The chapter window's entry: one team of the first hero the sample gives a new lord.
void Enter(Walk& w) {
  w.Await(War().JoinMap(kInstance, {engine::New<game::HeroTeamInfo>(game::HeroTeamInfo{.HeroId = 101, .SoldNum = 5})}));
  w.Frame(3);
}

// The war played by itself, round after round, each round's end confirmed as the map confirms it once its actions have
// played, until one side has no army left. The actions stay queued, so the client's end handshake waits for them.
void PlayTheWarOut(Walk& w) {
  constexpr int kEnemySide = 5, kRounds = 12;
  const auto enemyStands = [&] {
    return std::ranges::any_of(w.Me().State<game::SC_GodsWarAreas>().Gwas,
                               [](const auto& area) { return area->ArmyType == kEnemySide && !area->IsDie; });
  };
  w.Await(War().SetAuto(true));
  for (int round = 0; round < kRounds * 2 && enemyStands(); ++round) {
    w.Await(War().StartNewRound());
    w.Frame(2);
  }
  EXPECT_FALSE(enemyStands()) << "the war was not won";
}

engine::Ptr<game::GodsWarJindu> Record(Walk& w) {
  const auto records = w.Ask<game::SC_GodsWarJindu>(game::CS_GodsWarJindu{});
  return records.Data.Find([](const auto& one) { return one && one->InsId == kInstance; });
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

WALK_ROWS(Campaign) {
  return {
      Row{.request = "CS_GodsWarBuy",
          .what = "buys one more of the day's attempts at an instance, for the price its question names",
          .prepare = [](Walk& w) { w.Command(fmt::format("campaign {} {} 0", kInstance, kFullScore)); },
          .shown = [](Walk&) { return Cost(Instance().BuyCost); },
          .send = [](Walk& w) { w.Operate(game::CS_GodsWarBuy{.InsId = kInstance}); },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_EQ(record->SurplusNum, 1);
                EXPECT_EQ(record->BuyNum, 1);
              }},
      Row{.request = "CS_GodsWarClear",
          .what = "sweeps an instance won with the full score, for its entry, and takes the clear's reward",
          .prepare =
              [](Walk& w) {
                w.Command(fmt::format("campaign {} {} {}", kInstance, kFullScore, Instance().DayNum));
                // The entries of a sweep, its sweep again and the next day's.
                for (int entry = 0; entry < 3; ++entry) w.Command("grant " + Instance().Consume);
              },
          .shown =
              [](Walk&) {
                // The instance's window lists the clear's certain items and, one each, those it may give.
                const game::DropManager& drops = *game::GameDocument::Instance()->DropManager;
                Goods award = Cost(Instance().Consume);
                for (const auto& item : drops.GetFixedtems(Instance().Award)) award[item.x] += item.y;
                for (const auto& item : drops.GetShowItems(Instance().Award)) award[item.x] += item.y;
                return award;
              },
          .send = [](Walk& w) { w.Ask<game::SC_GodsWarClear>(game::CS_GodsWarClear{.InsId = kInstance, .Num = 1}); },
          .again = Again::Repeats,
          .daily = true,
          .check =
              [](Walk& w) {
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_EQ(record->SurplusNum, Instance().DayNum - 1);
              }},
      Row{.request = "CS_GodsWarJoin",
          .what = "enters the first instance with one team, for the entry that its window names; a war running "
                  "refuses a second entry",
          .prepare = [](Walk& w) { w.Command("grant " + Instance().Consume); },
          .shown = [](Walk&) { return Cost(Instance().Consume); },
          .send = Enter,
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_EQ(record->SurplusNum, Instance().DayNum - 1) << "the entry spends one of the day's attempts";
              }},
      Row{.request = "CS_GodsWarQuit",
          .what = "leaves the running instance from its menu: the attempt stays spent, nothing comes back",
          .prepare =
              [](Walk& w) {
                w.Command("grant " + Instance().Consume);
                Enter(w);
              },
          .send = [](Walk& w) { w.Await(War().QuitMap()); },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_EQ(record->SurplusNum, Instance().DayNum - 1);
              }},
      Row{.request = "CS_GodsEndWait",
          .what = "a war won, its last actions played on the map: the client's end handshake takes the first clear's "
                  "reward that the instance's window listed, once",
          .prepare =
              [](Walk& w) {
                w.Command("grant " + Instance().Consume);
                Enter(w);
                PlayTheWarOut(w);
              },
          .shown =
              [](Walk&) {
                const game::DropManager& drops = *game::GameDocument::Instance()->DropManager;
                Goods award;
                for (const auto& item : drops.GetFixedtems(Instance().AwardFirst)) award[item.x] += item.y;
                return award;
              },
          .send =
              [](Walk& w) {
                War().actionQueue.clear();
                // Sent again, it is the handshake's retry, as after an answer lost.
                if (w.Round() > 1) w.Await(War().WaitForEnd());
                w.Frame(10);
              },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_GT(record->BestScore, 0);
                EXPECT_FALSE(War().InGodsWar());
              }},
  };
}

WALK_QUIET(Campaign) {
  return {
      Quiet{"CS_GodsWarJindu", "asks for every instance's record: best score, attempts, purchases"},
      Quiet{"CS_GodsWarOper",
            "moves, rests or strikes with an army of the running instance; what the war pays comes "
            "at its end"},
      Quiet{"CS_GodsWarAuto", "switches the running instance's automatic play"},
      Quiet{"CS_GodsWarAddRound", "confirms the end of a side's round in the running instance"},
  };
}
