// The stage challenge's ladder. Progress per difficulty is pushed at each log-in; the stage to fight next is the one
// after the highest passed. "stage <difficulty> <level>" passes stages, "stagestars <id> <stars>" sets a stage's stars.

#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/pve/Challenge.h"
#include "protocol/pve/Challenge.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Battle.h"

namespace sandbox {
namespace {

constexpr int32_t kPerDifficulty = 1000;
constexpr int32_t kPurchases = 3;

// Stars won, fights fought and inspirations by stage id, and the boxes opened.
struct Ladder {
  std::map<int32_t, int32_t> stars;
  std::map<int32_t, int32_t> fought;
  std::map<int32_t, int32_t> inspired;
  List<int32_t> openedBoxes;
  SAVED(stars, fought, inspired, openedBoxes);
};

constexpr int kFieldBattle = 1;
// A battle's end names stars + 5.
constexpr int32_t kStarBase = 5;
constexpr int32_t kWonStars = 3;
// The stand-in enemy: a hero with spearmen, stronger with each stage.
constexpr int32_t kEnemyHero = 10054, kEnemySoldier = 2001, kEnemyBase = 300, kEnemyPerStage = 60;
constexpr std::string_view kEnemyName = "Bandit Chief";

int32_t Get(const std::map<int32_t, int32_t>& map, int32_t key) {
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second;
}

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

// Sets the highest stage passed in the difficulty, and tells the client.
void SetPassed(Player& player, int32_t difficulty, int32_t level) {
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

// The stage that may be fought or looked at: passed or next.
Ptr<ChallengeHeroDefine> Reachable(Player& player, int32_t id) {
  const auto row = FindRow(&ChallengeHeroDefine::Id, id);
  if (!row || id % kPerDifficulty < 1 || id % kPerDifficulty > Passed(player, id / kPerDifficulty) + 1) return nullptr;
  return row;
}

void SendDetails(Player& player, const ChallengeHeroDefine& row) {
  const Ladder& ladder = player.State<Ladder>();
  const int32_t number = row.Id % kPerDifficulty;
  const ChallengeState state =
      number <= Passed(player, row.Id / kPerDifficulty) ? ChallengeState::Pass : ChallengeState::Challenge;
  player.Send(SC_RefreshChallengeInfo{.Data = New<ChallengeLevelData>(ChallengeLevelData{
                                          .Base = New<ChallengeBase>(ChallengeBase{.Id = row.Id, .State = state}),
                                          .FightTime = std::max(0, row.Time - Get(ladder.fought, row.Id)),
                                          .Up = Get(ladder.inspired, row.Id),
                                          .CanBuyTime = kPurchases})});
}

void Pass(Player& player, const List<std::string>& arguments) {
  SetPassed(player, game::ParseInt(arguments.at(0)), game::ParseInt(arguments.at(1)));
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
  const auto row = Reachable(player, request.Id);
  if (row) SendDetails(player, *row);
  return row != nullptr;
}

// A fight on a reachable stage with fights left, an army and the cost in hand. It is fought at once; a win gives
// three stars and, on the next stage, moves the ladder.
bool Challenge(Player& player, const CS_Challenge& request) {
  const auto row = Reachable(player, request.Id);
  Ladder& ladder = player.State<Ladder>();
  if (!row || request.Army.empty() || Get(ladder.fought, row->Id) >= row->Time) return false;
  if (!row->Consume.empty() && !player.Charge(Goods(row->Consume))) return false;
  ++ladder.fought[row->Id];
  List<Ptr<GroupInfo>> groups;
  for (const auto& one : request.Army) {
    groups.push_back(New<GroupInfo>(
        GroupInfo{.Pos = one->Pos, .HeroId = one->HeroId, .SoldId = one->SoldId, .SoldNum = one->SoldNum}));
  }
  const int32_t number = row->Id % kPerDifficulty;
  SimSide enemy{.playerId = 0, .name = std::string(kEnemyName), .headImg = "Head06"};
  enemy.formations = {
      {kEnemyHero, kEnemySoldier, kEnemyBase + kEnemyPerStage * number, RowById<HeroDefine>(kEnemyHero).Skill}};
  const bool won = StartBattle(player, {ArmySide(player, player.Data().Name, groups), enemy}, kFieldBattle) == 0;
  SetChallengeStar(player, kStarBase + (won ? kWonStars : 0));
  if (!won) return true;
  ladder.stars[row->Id] = kWonStars;
  const int32_t difficulty = row->Id / kPerDifficulty;
  if (number == Passed(player, difficulty) + 1) SetPassed(player, difficulty, number);
  return true;
}

// The stage's inspiration: the next buff row, for its price; the details follow.
bool Inspire(Player& player, const CS_ChallengeInspire& request) {
  const auto row = Reachable(player, request.Level);
  const auto& buffs = Rows<ChallengeHeroBuffDefine>();
  if (!row || buffs.empty()) return false;
  if (!player.Charge(Goods(OnlyRow<GlobalConfigDefine>().ChallengeInspire))) return false;
  Ladder& ladder = player.State<Ladder>();
  const int32_t held = Get(ladder.inspired, row->Id);
  const auto at = std::ranges::find_if(buffs, [&](const auto& buff) { return buff->Id == held; });
  const auto next = at == buffs.end() || std::next(at) == buffs.end() ? buffs.begin() : std::next(at);
  ladder.inspired[row->Id] = (*next)->Id;
  SendDetails(player, *row);
  return true;
}

}  // namespace

SANDBOX_RULES(Stages) {
  rules.OnLogin(LogIn);
  rules.OnCommand("stage", Pass);
  rules.OnCommand("stagestars", SetStars);
  rules.On(AllInfo);
  rules.On(StageInfo);
  rules.On(Challenge);
  rules.On(Inspire);
}

}  // namespace sandbox
