// The requests of signing in and keeping the line: the log-in, the new role, the ping, the console.

#include "protocol/app/Session.h"
#include "sandbox/core/Prelude.h"
#include "walk/RequestWalk.h"

using namespace test::walk;

// Lists the session requests that pay the player nothing, each with the sample that posts it, and
// beside them the ones the walk does not play, with the reason. The share request carries a
// description and no sample of its own.
WALK_QUIET(App) {
  return {
      Quiet{"CS_Ping",
            "keeps the line alive",
            {},
            [](Walk& w) { w.Post(game::CS_Ping{.SendTime = sandbox::Now(), .PingCostTime = 40}); }},
      Quiet{"CS_GetRandomName",
            "asks for a name to offer on the new role's screen",
            {},
            [](Walk& w) { w.Post(game::CS_GetRandomName{.Sex = 1}); }},
      Quiet{"CS_ShareGame", "tells the server that the game was shared; the sample pays nothing for it"},
  };
}

// Two of the reasons name a test in plain text, which the compiler cannot check, so whoever
// renames such a test has to change the words here by hand.
WALK_LEFT_OUT(App) {
  return {
      LeftOut{"CS_Login",
              "the walk's own sign-in sends it for every row; what a day's first log-in gives (the day "
              "counted, the VIP's sign-in points, no goods) is played by "
              "VipJourney.EachDaysFirstLogInCountsTheDayAndGivesItsPointsOnce"},
      LeftOut{"CS_CreateRole",
              "the walk starts on a role already made, with what its creation gave; "
              "RulesTest.ANewAccountCreatesItsRoleAndIsLetIn makes one and checks what is pushed to let it in"},
      LeftOut{"CS_GmCommand", "the developer console's line, which runs a command: the commands' own tests play each"},
  };
}
