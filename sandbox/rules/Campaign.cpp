// The chapter war campaign's progress. A war or a counter-attack left running is announced at log-in, so that the
// client returns to it; the counter-attack itself is the invasion rules'.

#include "common/text/Parse.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Invasion.h"

namespace sandbox {
namespace {

struct RunningInstances {
  int32_t war = 0;
  SAVED(war);
};

SC_GodsWarJindu Progress(Player& player, const CS_GodsWarJindu&) { return player.State<SC_GodsWarJindu>(); }

void LogIn(Player& player) {
  const RunningInstances& running = player.State<RunningInstances>();
  if (running.war > 0) player.Send(SC_GodsWarRepeat{.InsId = running.war});
}

// "running war 3" or "running invasion 1" leaves an instance running for the next log-in; 0 ends it.
void Running(Player& player, const List<std::string>& arguments) {
  const int32_t instance = game::ParseInt(arguments.at(1));
  if (arguments.at(0) == "war") {
    player.State<RunningInstances>().war = instance;
  } else {
    SetCounterAttack(player, instance);
  }
}

}  // namespace

SANDBOX_RULES(Campaign) {
  rules.OnLogin(LogIn);
  rules.On(Progress);
  rules.OnCommand("running", Running);
}

}  // namespace sandbox
