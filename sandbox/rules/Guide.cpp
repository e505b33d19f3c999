// The tutorial's progress, the event mask and the unlocked functions. A new role starts at the tutorial's beginning
// (Account).

#include "config/guide/Guide.h"
#include "common/text/Parse.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

// The guide names this gift as it gives it (its dialog before the heroes), so the two change together.
constexpr int kNewPlayerGold = 500;

struct NewPlayerReward {
  bool taken = false;
  SAVED(taken);
};

SC_SaveMustNewPlayer SaveProgress(Player& player, const CS_SaveMustNewPlayer& request) {
  auto& progress = player.State<SC_SaveMustNewPlayer>();
  progress.Schedule = request.Schedule;
  return progress;
}

SC_SaveEventNewPlayer SaveEvents(Player& player, const CS_SaveEventNewPlayer& request) {
  auto& events = player.State<SC_SaveEventNewPlayer>();
  events.Schedule = request.Schedule;
  return events;
}

SC_FunctionUnlock Unlock(Player& player, const CS_FunctionUnlock& request) {
  auto& unlocked = player.State<SC_FunctionUnlock>();
  for (const int32_t id : request.Ids) {
    if (std::ranges::find(unlocked.Ids, id) == unlocked.Ids.end()) unlocked.Ids.push_back(id);
  }
  return unlocked;
}

bool Reward(Player& player, const CS_GetNewPlayerReward&) {
  bool& taken = player.State<NewPlayerReward>().taken;
  if (taken) return false;
  taken = true;
  player.Grant(kGold, kNewPlayerGold);
  return true;
}

// The tutorial's progress is a group of its table: the main chain saves each of its groups as it ends, and the
// developer console's "guide" and "JumpGuide" save any group (an earlier one to play it again, the table's last to skip
// every tutorial), so the gate takes any group of the table.
bool GroupOfTheTable(Player&, int64_t group) {
  return FindRow(&GuideGroupDefine::Id, static_cast<int>(group)) != nullptr;
}

// A refusal answers with the progress as it stands, which the guide keeps.
SC_SaveMustNewPlayer ProgressAsItStands(Player& player, const CS_SaveMustNewPlayer&) {
  return player.State<SC_SaveMustNewPlayer>();
}

void LogIn(Player& player) {
  player.Send(player.State<SC_SaveEventNewPlayer>());
  player.Send(player.State<SC_FunctionUnlock>());
}

// "guide 10901" sets the progress that the next log-in brings; "guide mask 6" the event mask.
void SetGuide(Player& player, const List<std::string>& arguments) {
  if (arguments.at(0) == "mask") {
    player.State<SC_SaveEventNewPlayer>().Schedule = game::ParseInt(arguments.at(1));
    player.Send(player.State<SC_SaveEventNewPlayer>());
    return;
  }
  player.State<SC_SaveMustNewPlayer>().Schedule = game::ParseInt(arguments.at(0));
}

}  // namespace

SANDBOX_RULES(Guide) {
  rules.On(SaveProgress, Fields<CS_SaveMustNewPlayer>{{"Schedule", kind::Choice(GroupOfTheTable)}}, ProgressAsItStands);
  rules.On(SaveEvents, Fields<CS_SaveEventNewPlayer>{
                           {"Schedule", kind::Unchecked("the client's own bits of the tutorials it has played", 0,
                                                        std::numeric_limits<int64_t>::max())}});
  // Marks of what the client has shown once (a first visit's greeting), one at a time.
  rules.On(Unlock, Fields<CS_FunctionUnlock>{{"Ids", kind::Unchecked("the client's own marks", 1, kInt32Top)}});
  rules.On(Reward);
  rules.OnLogin(LogIn);
  rules.OnCommand("guide", SetGuide);
}

}  // namespace sandbox
