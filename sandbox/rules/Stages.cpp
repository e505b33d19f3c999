// The stage challenge's ladder. Progress per difficulty is pushed at each log-in; the stage to fight next is the one
// after the highest passed. "stage <difficulty> <level>" passes stages, "stagestars <id> <stars>" sets a stage's stars.

#include "common/text/Parse.h"
#include "config/pve/Challenge.h"
#include "protocol/pve/Challenge.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int32_t kPerDifficulty = 1000;
constexpr int32_t kPurchases = 3;

// Stars won and boxes opened, by stage id and box id.
struct Ladder {
  std::map<int32_t, int32_t> stars;
  List<int32_t> openedBoxes;
  SAVED(stars, openedBoxes);
};

int32_t Passed(Player& player, int32_t difficulty) {
  const auto held =
      player.State<SC_ChallengeProgress>().Progress.Find([&](const auto& entry) { return entry->Nandu == difficulty; });
  return held ? held->Level : 0;
}

List<Ptr<ChallengeHeroDefine>> StagesOf(int32_t difficulty) {
  List<Ptr<ChallengeHeroDefine>> stages;
  for (const auto& row : Rows<ChallengeHeroDefine>()) {
    if (row->Id / kPerDifficulty == difficulty) stages.push_back(row);
  }
  return stages;
}

// The stage to fight next in the difficulty; 0 when all are passed.
int32_t NextStage(Player& player, int32_t difficulty) {
  const int32_t next = difficulty * kPerDifficulty + Passed(player, difficulty) + 1;
  return FindRow(&ChallengeHeroDefine::Id, next) ? next : 0;
}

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

void SetStars(Player& player, const List<std::string>& arguments) {
  player.State<Ladder>().stars[game::ParseInt(arguments.at(0))] = game::ParseInt(arguments.at(1));
}

SC_GetAllChallengeInfo AllInfo(Player& player, const CS_GetAllChallengeInfo& request) {
  const Ladder& ladder = player.State<Ladder>();
  SC_GetAllChallengeInfo reply{.Nandu = request.Difficult};
  if (const int32_t next = NextStage(player, request.Difficult)) {
    reply.Data = New<ChallengeBase>(ChallengeBase{.Id = next, .State = ChallengeState::Challenge});
  } else {
    reply.Allpass = 1;
  }
  for (const auto& row : StagesOf(request.Difficult)) {
    const auto stars = ladder.stars.find(row->Id);
    reply.Star.push_back(stars == ladder.stars.end() ? 0 : stars->second);
  }
  for (const int32_t box : ladder.openedBoxes) {
    reply.Box.push_back(New<ChallengeBox>(ChallengeBox{.BoxId = box, .State = 2}));
  }
  return reply;
}

// A stage that is passed or next is described, after the reply; a locked or unknown one is refused.
bool StageInfo(Player& player, const CS_GetChallengeInfo& request) {
  const auto row = FindRow(&ChallengeHeroDefine::Id, request.Id);
  if (!row) return false;
  const int32_t difficulty = request.Id / kPerDifficulty;
  const int32_t number = request.Id % kPerDifficulty;
  const int32_t passed = Passed(player, difficulty);
  if (number > passed + 1) return false;
  const ChallengeState state = number <= passed ? ChallengeState::Pass : ChallengeState::Challenge;
  player.Send(SC_RefreshChallengeInfo{.Data = New<ChallengeLevelData>(ChallengeLevelData{
                                          .Base = New<ChallengeBase>(ChallengeBase{.Id = request.Id, .State = state}),
                                          .FightTime = row->Time,
                                          .CanBuyTime = kPurchases})});
  return true;
}

}  // namespace

SANDBOX_RULES(Stages) {
  rules.OnLogin(LogIn);
  rules.OnCommand("stage", Pass);
  rules.OnCommand("stagestars", SetStars);
  rules.On(AllInfo);
  rules.On(StageInfo);
}

}  // namespace sandbox
