// The chapter war campaign's progress and the foreign invasion's panel. A war or a counter-attack left running is
// announced at log-in, so that the client returns to it.

#include "common/text/Parse.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "protocol/events/Invasion.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int32_t kDonationStage = 1;

struct RunningInstances {
  int32_t war = 0;
  int32_t counterAttack = 0;
  SAVED(war, counterAttack);
};

SC_GodsWarJindu Progress(Player& player, const CS_GodsWarJindu&) { return player.State<SC_GodsWarJindu>(); }

SC_WKMainPanel Panel(Player& player, const CS_WKMainPanel&) {
  SC_WKMainPanel& panel = player.State<SC_WKMainPanel>();
  if (panel.Stage == 0) {
    panel.WaidiId = 1;
    panel.Stage = kDonationStage;
    panel.StageEndTime = Now() + 2 * 24 * 3600 * kSecond;
  }
  return panel;
}

void LogIn(Player& player) {
  const RunningInstances& running = player.State<RunningInstances>();
  if (running.war > 0) player.Send(SC_GodsWarRepeat{.InsId = running.war});
  if (running.counterAttack > 0) player.Send(SC_WKRepeat{.InsId = running.counterAttack});
}

// "running war 3" or "running invasion 1" leaves an instance running for the next log-in; 0 ends it.
void Running(Player& player, const List<std::string>& arguments) {
  RunningInstances& running = player.State<RunningInstances>();
  (arguments.at(0) == "war" ? running.war : running.counterAttack) = game::ParseInt(arguments.at(1));
}

}  // namespace

SANDBOX_RULES(Campaign) {
  rules.OnLogin(LogIn);
  rules.On(Progress);
  rules.On(Panel);
  rules.OnCommand("running", Running);
}

}  // namespace sandbox
