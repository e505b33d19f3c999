// The stage challenge's progress per difficulty, pushed at each log-in. "stage <difficulty> <level>" passes stages.

#include "common/text/Parse.h"
#include "protocol/pve/Challenge.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

void LogIn(Player& player) { player.Send(player.State<SC_ChallengeProgress>()); }

void Pass(Player& player, const List<std::string>& arguments) {
  const int32_t difficulty = game::ParseInt(arguments.at(0));
  const int32_t level = game::ParseInt(arguments.at(1));
  auto& progress = player.State<SC_ChallengeProgress>().Progress;
  const auto held = progress.Find([&](const auto& entry) { return entry->Nandu == difficulty; });
  if (held) {
    held->Level = level;
  } else {
    progress.push_back(New<proto::ChallengeProgress>(proto::ChallengeProgress{.Nandu = difficulty, .Level = level}));
  }
  player.Send(SC_ChallengeProgress{
      .Progress = {New<proto::ChallengeProgress>(proto::ChallengeProgress{.Nandu = difficulty, .Level = level})}});
}

}  // namespace

SANDBOX_RULES(Stages) {
  rules.OnLogin(LogIn);
  rules.OnCommand("stage", Pass);
}

}  // namespace sandbox
