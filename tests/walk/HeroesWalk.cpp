// The heroes' requests: growth, skills and the tavern, as their windows send them.

#include "walk/RequestWalk.h"

using namespace test::walk;

WALK_ROWS(Heroes) { return {}; }

WALK_QUIET(Heroes) {
  return {
      Quiet{"CS_RollCardInfo", "asks for the tavern's cards"},
      Quiet{"CS_GetVisitRewardPanel", "asks for the regulars' reward"},
      Quiet{"CS_TiggerHeroPanel", "asks for the hero event's stage"},
      Quiet{"CS_GetTiggerHeroVisitPanle", "asks for the slot roll's heroes"},
  };
}

WALK_LEFT_OUT(Heroes) {
  return {
      LeftOut{"CS_HeroUpLv", "needs a hero and its experience items; played in HeroRosterTest"},
      LeftOut{"CS_HeroUpStar", "needs a hero and its shards; played in Hero2StarJourney"},
      LeftOut{"CS_HeroLearnSkill", "needs a hero and a skill tome; played in HeroSkillsJourney"},
      LeftOut{"CS_HeroSkillUp", "needs a hero's skill; played in HeroSkillsJourney"},
      LeftOut{"CS_SkillUpLevel", "needs a hero's skill; played in HeroSkillsJourney"},
      LeftOut{"CS_HeroRsest", "needs a grown hero; played in HeroBondsJourney"},
      LeftOut{"CS_SkillUpLevelOneKey", "needs a hero's skills; played in HeroSkillsJourney"},
      LeftOut{"CS_RollCard",
              "what a draw brings is rolled; the free draws' days in TavernRulesTest and DailyLimitsTest"},
      LeftOut{"CS_GetVisitReward", "needs ten draws; played in VisitActivityJourney"},
      LeftOut{"CS_TiggerHeroConReward", "needs a stage's targets met; played in TableWalkJourney"},
      LeftOut{"CS_TiggerHeroReward", "needs a stage finished; played in TableWalkJourney"},
      LeftOut{"CS_TiggerHeroRoll", "deals five heroes at random; played in TavernJourney"},
      LeftOut{"CS_GetAllTiggerHero", "takes the five heroes dealt; played in TavernJourney"},
      LeftOut{"CS_TiggerHeroFinishRank", "needs the event's last stage; not played yet"},
      LeftOut{"CS_TiggerHeroRankReward", "needs the event's rank; played in TiggerHeroJourney"},
  };
}
