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

// Plays one campaign instance through entry, rounds, end, sweep and purchase, and then the
// requests that the chapter window would not send. Actions inside a running war go through the
// client's manager, so its own state follows, while forged ones are sent as bare requests. An
// entry has to be granted before a war can be entered, and a war entered before it can be played,
// so the helpers build on each other in that order. The checks ask the server for the instance's
// record and compare its attempts with the config.
constexpr int kInstance = 101, kSecondInstance = 102, kLevelTenInstance = 201, kFullScore = 3, kHero = 10027;
constexpr int32_t kOwnSide = 6, kMove = 1, kRest = 6;

// Prices, rewards and the day's attempts are read from this config row and not written out as
// numbers, so the expectations follow a change to the table.
const game::GodsWarDefine& Instance() { return sandbox::RowById<game::GodsWarDefine>(kInstance); }

// What the chapter window reads of the instance: the attempts left today and the purchases made.
game::GodsWarManager& War() { return *game::GameDocument::Instance()->GodsWarManager; }

// The chapter window's entry: the first army, as the army picker gives it, its one group as a team.
void Enter(Walk& w) {
  // Does not grant the entry itself. The join row uses this function as its send and expects the
  // entry's price to be paid there, so a grant in here would cancel the cost it measures.
  w.Await(War().JoinMap(kInstance, {engine::New<game::HeroTeamInfo>(
                                       game::HeroTeamInfo{.HeroId = kHero, .SoldId = 1001, .SoldNum = 500})}));
  w.Frame(3);
}

// The war played by itself, round after round, each round's end confirmed as the map confirms it once its actions have
// played, until one side has no army left. The actions stay queued, so the client's end handshake waits for them.
void PlayTheWarOut(Walk& w) {
  // Needs a war already entered. A list without enemy armies also reads as no enemy standing, so
  // without a war the loop would not run and the expectation at the end would hold for nothing.
  constexpr int kEnemySide = 5, kRounds = 12;
  const auto enemyStands = [&] {
    return std::ranges::any_of(w.Me().State<game::SC_GodsWarAreas>().Gwas,
                               [](const auto& area) { return area->ArmyType == kEnemySide && !area->IsDie; });
  };
  // With automatic play on, the loop has no orders to give and merely confirms the rounds.
  w.Await(War().SetAuto(true));
  // Both sides have rounds of their own to confirm, so twelve rounds are 12 * 2 = 24 passes at
  // most. The bound ends a war that stalls, and the expectation below then reports it.
  for (int round = 0; round < kRounds * 2 && enemyStands(); ++round) {
    w.Await(War().StartNewRound());
    w.Frame(2);
  }
  EXPECT_FALSE(enemyStands()) << "the war was not won";
}

void EnterWithEntry(Walk& w) {
  // Consume is already text in the form that the grant command reads, so it can be appended as it
  // stands. The grant has to come before the entry that spends it.
  w.Command("grant " + Instance().Consume);
  Enter(w);
}

// The lord's army on the running instance's map.
engine::Ptr<game::GodsWarArea> OwnArmy(Walk& w) {
  // Gives the first living army of the own side, or null when there is none, so callers test the
  // result before they use its id or point.
  return w.Me().State<game::SC_GodsWarAreas>().Gwas.Find(
      [](const auto& area) { return area->ArmyType == kOwnSide && !area->IsDie; });
}

// The running instance with the own side's round played: its army rests, and the server tells the map that the round
// ended, which the map then confirms.
void OwnRoundPlayed(Walk& w) {
  // Enter sends a single team, so one army's rest is enough to use up the side's round.
  EnterWithEntry(w);
  const auto own = OwnArmy(w);
  ASSERT_TRUE(own);
  // Resting names the army's present cell as its target. The point is cloned so that the request
  // does not share the object held in the walk's state.
  w.Await(War().Oper(own->Id, own->CurrPoint->Clone(), kRest, 0));
  w.Frame(2);
}

engine::Ptr<game::GodsWarJindu> Record(Walk& w) {
  // Asks the server each time, so a check sees the record after the request and not an earlier
  // copy. The result is null when the answer has no entry for the instance, and null entries in
  // the list are passed over.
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
                // The preparation leaves 0 attempts, so one purchase has to give 0 + 1 = 1 left
                // and 1 bought. Starting from none also matters because the untapped entry expects
                // a refusal while attempts remain.
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_EQ(record->SurplusNum, 1);
                EXPECT_EQ(record->BuyNum, 1);
              }},
      Row{.request = "CS_GodsWarClear",
          .what = "sweeps an instance won with the full score, for its entry, and takes the clear's reward",
          .prepare =
              [](Walk& w) {
                // The command's numbers are the instance, the score and the attempts left. The
                // full score is what permits a sweep, and the whole day's attempts are what the
                // check below counts down from.
                w.Command(fmt::format("campaign {} {} {}", kInstance, kFullScore, Instance().DayNum));
                // The entries of a sweep, its sweep again and the next day's.
                for (int entry = 0; entry < 3; ++entry) w.Command("grant " + Instance().Consume);
              },
          .shown =
              [](Walk&) {
                // The instance's window lists the clear's certain items and, one each, those it may give.
                const game::DropManager& drops = *game::GameDocument::Instance()->DropManager;
                // Starts with the price and adds the rewards to it, so an item that is both paid
                // and given comes out as one net amount: 1 paid and 3 given make +2.
                Goods award = Cost(Instance().Consume);
                // Adding instead of assigning matters when an item stands in both lists or twice
                // in one: 2 certain and 1 possible of the same item are expected as 3, where an
                // assignment would keep just the last.
                for (const auto& item : drops.GetFixedtems(Instance().Award)) award[item.x] += item.y;
                for (const auto& item : drops.GetShowItems(Instance().Award)) award[item.x] += item.y;
                return award;
              },
          .send = [](Walk& w) { w.Ask<game::SC_GodsWarClear>(game::CS_GodsWarClear{.InsId = kInstance, .Num = 1}); },
          .again = Again::Repeats,
          .daily = true,
          .check =
              [](Walk& w) {
                // One sweep uses one attempt, as an entry does: a day of 3 leaves 2.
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
                // The record already shows the attempt as spent while the war is still running, so
                // the cost falls due at the entry and not at the end.
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_EQ(record->SurplusNum, Instance().DayNum - 1) << "the entry spends one of the day's attempts";
              }},
      Row{.request = "CS_GodsWarQuit",
          .what = "leaves the running instance from its menu: the attempt stays spent, nothing comes back",
          .prepare =
              [](Walk& w) {
                // The entry is granted and spent here, before the row's own request. Leaving then
                // has no goods to show, and a refund would stand out as an unexpected gain.
                w.Command("grant " + Instance().Consume);
                Enter(w);
              },
          .send = [](Walk& w) { w.Await(War().QuitMap()); },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                // The same count as right after entering. Had leaving given the attempt back, it
                // would be DayNum again.
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_EQ(record->SurplusNum, Instance().DayNum - 1);
              }},
      Row{.request = "CS_GodsEndWait",
          .what = "a war won, its last actions played on the map: the client's end handshake takes the first clear's "
                  "reward that the instance's window listed, once",
          .prepare =
              [](Walk& w) {
                // The war has to be won and not just left, because the reward is the first
                // clear's. PlayTheWarOut leaves the map's actions queued, so the handshake is
                // still open when the row's send begins.
                w.Command("grant " + Instance().Consume);
                Enter(w);
                PlayTheWarOut(w);
              },
          .shown =
              [](Walk&) {
                // Counts the certain items of the first clear's reward and no entry price, which
                // was paid during preparation.
                const game::DropManager& drops = *game::GameDocument::Instance()->DropManager;
                Goods award;
                for (const auto& item : drops.GetFixedtems(Instance().AwardFirst)) award[item.x] += item.y;
                return award;
              },
          .send =
              [](Walk& w) {
                // Emptying the queue stands for the map having played its last actions, which is
                // what the client's end handshake waits for. In the first round the client then
                // sends it by itself during the frames below, so nothing is sent by hand.
                War().actionQueue.clear();
                // Sent again, it is the handshake's retry, as after an answer lost.
                if (w.Round() > 1) w.Await(War().WaitForEnd());
                // Gives the client's waiting handshake time to notice the empty queue and finish.
                // With no frames run, the check would find the war still open.
                w.Frame(10);
              },
          .again = Again::Refused,
          .check =
              [](Walk& w) {
                // Looks at both sides of the ending: the server has kept a score for the instance,
                // and the client's manager no longer counts itself in a war.
                const auto record = Record(w);
                ASSERT_TRUE(record);
                EXPECT_GT(record->BestScore, 0);
                EXPECT_FALSE(War().InGodsWar());
              }},
  };
}

// The requests about a running war need one first, so their preparation enters it, and the round's
// confirmation also needs the own army to have rested, or there would be no ended round to
// confirm.
WALK_QUIET(Campaign) {
  return {
      Quiet{"CS_GodsWarJindu", "asks for every instance's record: best score, attempts, purchases"},
      Quiet{"CS_GodsWarOper",
            "rests the army in the running instance where it stands, as its menu's rest sends it; what the war pays "
            "comes at its end",
            EnterWithEntry,
            [](Walk& w) {
              // The assertion ends the sample before own is read through null, which would happen
              // if no living army of the lord's stood on the map.
              const auto own = OwnArmy(w);
              ASSERT_TRUE(own);
              w.Await(War().Oper(own->Id, own->CurrPoint->Clone(), kRest, 0));
            },
            true},
      Quiet{"CS_GodsWarAuto", "switches the running instance's automatic play on from its button", EnterWithEntry,
            [](Walk& w) { w.Await(War().SetAuto(true)); }},
      Quiet{"CS_GodsWarAddRound", "confirms the end of the side's round in the running instance, as the map does",
            OwnRoundPlayed, [](Walk& w) { w.Await(War().StartNewRound()); }},
  };
}

// Two small factories build the steps that the entries share: one makes a send from a list of
// teams, the other a preparation from a number of entries to grant.
WALK_UNTAPPED(Campaign) {
  // The chapter window's entry with these teams, as the army picker would give them.
  const auto enterWith = [](std::vector<game::HeroTeamInfo> teams, int32_t instance = kInstance) {
    // The returned function runs long after enterWith has returned, so it holds copies of the
    // teams and the instance. Captured by reference, both would be gone by then.
    return [teams, instance](Walk& w) {
      // The list is built anew at each call, so sending twice does not pass on objects that an
      // earlier request held.
      engine::List<engine::Ptr<game::HeroTeamInfo>> sent;
      for (const auto& team : teams) sent.push_back(engine::New<game::HeroTeamInfo>(team));
      // Goes out as a bare request and not through JoinMap, since the teams are ones that the army
      // picker would not offer.
      return w.Operate(game::CS_GodsWarJoin{.InsId = instance, .Teams = sent});
    };
  };
  const auto entries = [](int count) {
    // Copies the count for the same reason as above. The result is itself a step that takes the
    // walk, which is why it can be given as a preparation or called in place, as in entries(2)(w).
    return [count](Walk& w) {
      for (int entry = 0; entry < count; ++entry) w.Command("grant " + Instance().Consume);
    };
  };
  return {
      Untapped{.request = "CS_GodsWarBuy",
               .what = "buys an attempt while the day's attempts are all in hand, the buy button hidden",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_GodsWarBuy{.InsId = kInstance}); }},
      Untapped{.request = "CS_GodsWarBuy",
               .what = "buys an attempt at an instance that the chapters do not have",
               .prepare = [](Walk& w) { w.Command("grant 10:1000"); },
               .send = [](Walk& w) { return w.Operate(game::CS_GodsWarBuy{.InsId = 999}); }},
      Untapped{
          .request = "CS_GodsWarClear",
          .what = "sweeps two times with one attempt left",
          .prepare =
              [entries](Walk& w) {
                // One attempt but two entries: the price of both sweeps is covered, so the
                // attempts are what falls short.
                w.Command(fmt::format("campaign {} {} 1", kInstance, kFullScore));
                entries(2)(w);
              },
          .send =
              [](Walk& w) {
                // A refused sweep is known by an answer without items, so a single item is enough
                // to count the request as taken.
                return w.Ask<game::SC_GodsWarClear>(game::CS_GodsWarClear{.InsId = kInstance, .Num = 2}).Items.size() >
                       0;
              }},
      Untapped{
          .request = "CS_GodsWarClear",
          .what = "sweeps an instance won with less than the full score, the sweep button hidden",
          .prepare =
              [entries](Walk& w) {
                // The score is 3 - 1 = 2, while three attempts and one entry are more than the one
                // sweep needs, leaving the score as the reason to refuse.
                w.Command(fmt::format("campaign {} {} 3", kInstance, kFullScore - 1));
                entries(1)(w);
              },
          .send =
              [](Walk& w) {
                return w.Ask<game::SC_GodsWarClear>(game::CS_GodsWarClear{.InsId = kInstance, .Num = 1}).Items.size() >
                       0;
              }},
      Untapped{.request = "CS_GodsWarJoin",
               .what = "enters an instance whose lord level the chapter window asks and the lord lacks",
               .prepare = [](Walk& w) { w.Command("grant 5001003:2"); },
               .send = enterWith({{.HeroId = kHero, .SoldId = 1001, .SoldNum = 500}}, kLevelTenInstance)},
      Untapped{.request = "CS_GodsWarJoin",
               .what = "enters an instance whose chapter before it is not cleared, shown locked",
               .prepare =
                   [](Walk& w) {
                     // The level is raised and the entry granted so that neither is what stops the
                     // lord. The uncleared chapter before the instance remains.
                     w.Me().Data().PlayerLevel = 2;
                     w.Command("grant 5001003:1");
                   },
               .send = enterWith({{.HeroId = kHero, .SoldId = 1001, .SoldNum = 500}}, kSecondInstance)},
      Untapped{.request = "CS_GodsWarJoin",
               .what = "enters with a hero that the lord does not have",
               .prepare = entries(1),
               .send = enterWith({{.HeroId = 99999, .SoldId = 1001, .SoldNum = 500}})},
      Untapped{.request = "CS_GodsWarJoin",
               .what = "enters with the same hero in two teams",
               .prepare = entries(1),
               .send = enterWith({{.HeroId = kHero, .SoldId = 1001, .SoldNum = 500},
                                  {.HeroId = kHero, .SoldId = 1001, .SoldNum = 500}})},
      Untapped{.request = "CS_GodsWarJoin",
               .what = "enters with a million swordsmen that the lord does not hold",
               .prepare = entries(1),
               .send = enterWith({{.HeroId = kHero, .SoldId = 1001, .SoldNum = 1'000'000}})},
      Untapped{.request = "CS_GodsWarOper",
               .what = "moves the army to a cell near the top of a 32-bit number, whose distance overflowed",
               .prepare = EnterWithEntry,
               .send =
                   [](Walk& w) {
                     // kFar is 2147483646. From a cell at 5 each axis is 2147483641 away, and the
                     // two together are 4294967282, which wraps to -14 in 32 bits and would look
                     // nearer than any neighbouring cell. The test of own comes first so that its
                     // id is not read through null.
                     const auto own = OwnArmy(w);
                     constexpr int32_t kFar = std::numeric_limits<int32_t>::max() - 1;
                     return own && w.Operate(game::CS_GodsWarOper{.Id = own->Id,
                                                                  .TarPoint = engine::New<game::GodsWarPoint>(
                                                                      game::GodsWarPoint{.X = kFar, .Y = kFar}),
                                                                  .Oper = kMove});
                   }},
      Untapped{
          .request = "CS_GodsWarClear",
          .what = "sweeps twice in one request with two attempts left, where the sweep button sweeps once",
          .prepare =
              [entries](Walk& w) {
                // Two attempts and two entries cover both sweeps, unlike the entry above with one
                // attempt, so here the number of sweeps in one request is itself what has to be
                // refused.
                w.Command(fmt::format("campaign {} {} 2", kInstance, kFullScore));
                entries(2)(w);
              },
          .send =
              [](Walk& w) {
                return w.Ask<game::SC_GodsWarClear>(game::CS_GodsWarClear{.InsId = kInstance, .Num = 2}).Items.size() >
                       0;
              }},
      Untapped{.request = "CS_GodsWarQuit",
               .what = "leaves with no war running",
               .send = [](Walk& w) { return w.Operate(game::CS_GodsWarQuit{.InsId = kInstance}); }},
      Untapped{.request = "CS_GodsEndWait",
               .what = "sends the end handshake with no war played out",
               .prepare = EnterWithEntry,
               .send = [](Walk& w) { return w.Operate(game::CS_GodsEndWait{}); }},
      Untapped{.request = "CS_GodsWarOper",
               .what = "rests an army that is not the lord's in the running instance",
               .prepare = EnterWithEntry,
               .send =
                   [](Walk& w) {
                     // The shifted id stands for an army that is not the lord's, while the cell is
                     // the own army's real one, so the target gives no other reason for a refusal.
                     const auto own = OwnArmy(w);
                     return own && w.Operate(game::CS_GodsWarOper{
                                       .Id = own->Id + 100, .TarPoint = own->CurrPoint->Clone(), .Oper = kRest});
                   }},
  };
}
