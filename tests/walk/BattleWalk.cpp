// The battles' own requests, as the battle scene sends them.

#include "walk/RequestWalk.h"

using namespace test::walk;

WALK_QUIET(Battle) {
  return {
      Quiet{"CS_TickRequest", "asks for the ticks of a battle again"},
      Quiet{"CS_PlayerFightState", "asks whether a battle is still being fought"},
      Quiet{"CS_GetBattleRecord", "asks for a kept battle's record, to replay it"},
      Quiet{"CS_HeroSkillRequest", "aims a hero's skill by hand; the battle was fought as it began"},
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
