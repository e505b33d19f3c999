// The battles' own requests, as the battle scene sends them.

#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"
#include "walk/RequestWalk.h"

using namespace test::walk;

// Sends the battle scene's requests after a console command has begun or recorded a battle for
// them. Where a request names the battle, its id is read from the walk at the moment of sending,
// so the command has to run first. The untapped entry joins a wrong id and is judged by asking for
// the fight's state afterwards.
WALK_QUIET(Battle) {
  return {
      Quiet{"CS_TickRequest", "asks for the ticks of a battle again", [](Walk& w) { w.Command("battle"); },
            [](Walk& w) { w.Post(game::CS_TickRequest{.TickOrders = {1, 2}}); }},
      Quiet{"CS_PlayerFightState", "asks whether a battle is still being fought", [](Walk& w) { w.Command("battle"); },
            [](Walk& w) { w.Post(game::CS_PlayerFightState{.Id = w.BattleId()}); }},
      Quiet{"CS_GetBattleRecord", "asks for a kept battle's record, to replay it",
            [](Walk& w) { w.Command("battlerecord duel"); },
            [](Walk& w) { w.Post(game::CS_GetBattleRecord{.RecordName = "duel"}); }},
      Quiet{"CS_HeroSkillRequest", "aims a hero's skill by hand; the battle was fought as it began",
            [](Walk& w) { w.Command("battle"); },
            [](Walk& w) {
              w.Post(game::CS_HeroSkillRequest{
                  .ActorId = 1, .Vector = engine::New<game::ActorVector>(game::ActorVector{.X = 2, .Y = 3})});
            }},
      Quiet{"CS_ReadyJoinBattle",
            "the battle scene joins the battle that began, whose result pays as it ends, what began it paid for",
            [](Walk& w) { w.Command("battle"); }, [](Walk& w) { w.Post(game::CS_ReadyJoinBattle{.Id = w.BattleId()}); },
            true},
      Quiet{"CS_LeaveFight", "gives the live battle up from its way out, which pays and takes nothing more",
            [](Walk& w) {
              // Leaving needs a live battle, so the one begun is joined first. The leave itself
              // then goes through Ask, which waits for its answer.
              w.Command("battle");
              w.Post(game::CS_ReadyJoinBattle{.Id = w.BattleId()});
            },
            [](Walk& w) { w.Ask<game::SC_LeaveFight>(game::CS_LeaveFight{}); }},
  };
}

namespace {

constexpr int32_t kFighting = 2;

// Takes any id, also one that no battle has, so the same question serves for the wrong battle and
// the right one.
int32_t FightState(Walk& w, int64_t id) {
  return w.Ask<game::SC_PlayerFightState>(game::CS_PlayerFightState{.Id = id}).State;
}

}  // namespace

WALK_UNTAPPED(Battle) {
  return {
      Untapped{.request = "CS_ReadyJoinBattle",
               .what = "joins a battle other than the one that began, which no scene shows",
               .prepare = [](Walk& w) { w.Command("battle"); },
               .send =
                   [](Walk& w) {
                     // Posting gives no verdict, so both ids are asked about. The next id must not
                     // have become a fight, and the wrong join must not have started the battle
                     // that did begin either.
                     const int64_t begun = w.BattleId();
                     w.Post(game::CS_ReadyJoinBattle{.Id = begun + 1});
                     return FightState(w, begun + 1) == kFighting || FightState(w, begun) == kFighting;
                   }},
  };
}
