// The armies' requests: formations, the wall's defenders and the soldiers' ranks, as their windows send them.

#include "walk/RequestWalk.h"

using namespace test::walk;

WALK_ROWS(Army) { return {}; }

WALK_QUIET(Army) {
  return {
      Quiet{"CS_WallArmyInfo", "asks for the wall's defenders"},
  };
}

WALK_LEFT_OUT(Army) {
  return {
      LeftOut{"CS_ArmyConf", "saves a formation of soldiers and heroes; played in DrillGroundJourney"},
      LeftOut{"CS_SoldUpLevel", "raises soldiers a rank for its cost; played in SoldierUpgradeJourney"},
      LeftOut{"CS_SoldCastOff", "dismisses soldiers; played in SoldierUpgradeJourney"},
      LeftOut{"CS_WallArmySet", "posts the wall's defenders; played in WallJourney"},
      LeftOut{"CS_WallArmyConf", "saves the wall's formation; played in DrillGroundJourney"},
      LeftOut{"CS_AutoAddSold", "fills a formation from the idle soldiers; played in DrillGroundJourney"},
  };
}
