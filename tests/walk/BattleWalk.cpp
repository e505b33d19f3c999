// The battles' own requests, as the battle scene sends them.

#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"
#include "walk/RequestWalk.h"

using namespace test::walk;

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
  };
}

WALK_LEFT_OUT(Battle) {
  return {
      LeftOut{"CS_ReadyJoinBattle",
              "joins a battle that a map fight started and paid; MarchPickerJourney.AnArmySentAgainstRaidersFights"
              "ABattleThatIsWatchedAndComesHome holds what the victory screen lists to what arrived, and BattleJourney "
              "that a second join pays nothing"},
      LeftOut{"CS_LeaveFight",
              "gives a live battle up, which pays and takes nothing more; TutorialBattleJourney.TheWayOutOfALiveBattle"
              "AsksFirstThenGivesTheBattleUpThroughTheServer"},
  };
}
