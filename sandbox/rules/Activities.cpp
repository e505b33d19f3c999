// The activities' pages: the task activities, the rank races, the welfare steps, the wheel and the treasure pot.
//
// A task's row names its activity in Type, the deed that advances it in Kind (a Deed::Kind) and "<subject>:<target>"
// in Data, where subject 0 is any. Kinds that count levels take the highest level reached; the others add up.

#include <algorithm>
#include <map>
#include <utility>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/events/Activities.h"
#include "config/events/SignIn.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/player/QuestClaims.h"
#include "config/pve/Arena.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Lottery.h"
#include "protocol/events/SignIn.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Calendar.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Levels.h"

namespace sandbox {
namespace {

// ---- Task activities

enum TaskState : int32_t { kUnfinished = 1, kFinished = 2, kDelivered = 3 };

struct TaskBook {
  List<Ptr<TaskOneInfo>> tasks;
  SAVED(tasks);
};

// Read in place: the tasks are looked over each time their badges are reckoned.
std::pair<int, int> Goal(const TaskDefine& row) {
  const std::string_view data = row.Data;
  const size_t colon = data.find(':');
  if (colon == std::string_view::npos) return {0, 1};
  const std::string_view target = data.substr(colon + 1);
  return {game::ParseInt(data.substr(0, colon)), std::max(game::ParseInt(target.substr(0, target.find(':'))), 1)};
}

// Every task of the table, made once, unfinished. One that counts levels reads at least the level held, which may have
// come before the task was made (a role's first buildings come after its first goods).
List<Ptr<TaskOneInfo>>& Tasks(Player& player) {
  auto& tasks = player.State<TaskBook>().tasks;
  for (const auto& row : Rows<TaskDefine>()) {
    auto task = tasks.Find([&](const Ptr<TaskOneInfo>& each) { return each->TaskId == row->Id; });
    const auto [subject, target] = Goal(*row);
    if (!task) {
      task = New<TaskOneInfo>(TaskOneInfo{
          .Id = player.NewId(), .TaskId = row->Id, .State = kUnfinished, .Kind = row->Kind, .MaxVal = target});
      tasks.push_back(task);
    }
    const auto kind = static_cast<Deed::Kind>(row->Kind);
    if (task->State != kUnfinished || !CountsLevels(kind)) continue;
    task->CurrVal = static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(task->CurrVal, LevelHeld(player, kind, subject)), target));
    if (task->CurrVal >= target) task->State = kFinished;
  }
  return tasks;
}

void AdvanceTasks(Player& player, const Deed& deed) {
  for (const auto& task : Tasks(player)) {
    if (task->State != kUnfinished) continue;
    const Ptr<TaskDefine> row = FindRow(&TaskDefine::Id, task->TaskId);
    if (!row || row->Kind != static_cast<int32_t>(deed.kind)) continue;
    const auto [subject, target] = Goal(*row);
    if (subject != 0 && subject != deed.subject) continue;
    const int64_t reached =
        CountsLevels(deed.kind) ? std::max<int64_t>(task->CurrVal, deed.amount) : task->CurrVal + deed.amount;
    task->CurrVal = static_cast<int32_t>(std::min<int64_t>(reached, target));
    if (task->CurrVal >= target) task->State = kFinished;
  }
}

SC_TaskActivityInfo TaskActivity(Player& player, const CS_TaskActivityInfo& request) {
  SC_TaskActivityInfo info;
  for (const auto& task : Tasks(player)) {
    const Ptr<TaskDefine> row = FindRow(&TaskDefine::Id, task->TaskId);
    if (row && row->Type == request.ActivityId) info.Infos.push_back(task);
  }
  return info;
}

// A finished task's reward, once; any other claim answers with the task as it stands.
SC_TaskOne ClaimTask(Player& player, const CS_TaskActivityAward& request) {
  const Ptr<TaskOneInfo> task =
      Tasks(player).Find([&](const Ptr<TaskOneInfo>& each) { return each->Id == request.Id; });
  if (task->State == kFinished) {
    const Ptr<TaskDefine> row = FindRow(&TaskDefine::Id, task->TaskId);
    if (row) player.GrantDrop(row->Reward);
    task->State = kDelivered;
  }
  return {.Info = task};
}

bool IsTaskActivity(Player&, int64_t type) {
  return FindRow<TaskDefine>([&](const TaskDefine& row) { return row.Type == type; }) != nullptr;
}
bool OwnTask(Player& player, int64_t id) {
  return Tasks(player).Find([&](const Ptr<TaskOneInfo>& each) { return each->Id == id; }) != nullptr;
}
// The row of the task named.
bool TaskOfTheRow(Player& player, const CS_TaskActivityAward& request, int64_t row) {
  const auto task = Tasks(player).Find([&](const Ptr<TaskOneInfo>& each) { return each->Id == request.Id; });
  return task && task->TaskId == row;
}

// ---- Rank races: the role's first week (Calendar.h), on the lords' power (1) or their best heroes' (2).

constexpr int kPowerRace = 1, kHeroRace = 2;
constexpr std::array kRivals{"Aldric", "Brenna", "Cedric", "Dagny",  "Edmund", "Freya",  "Gareth",
                             "Hilda",  "Ivor",   "Jorun",  "Kenric", "Liv",    "Magnus", "Nessa"};
constexpr std::array kRivalHeroes{10027, 10054, 10072, 10086, 10003, 10011, 10019};

// The best power among the role's heroes, and that hero.
std::pair<int64_t, int> BestHero(Player& player) {
  std::pair<int64_t, int> best{0, 0};
  for (const auto& hero : player.State<SC_HerosInfo>().Props) {
    const auto power =
        hero->Props.Find([](const auto& prop) { return prop->Key == static_cast<int>(propKey::CombatPower); });
    if (power && static_cast<int64_t>(power->Value) > best.first)
      best = {static_cast<int64_t>(power->Value), hero->HeroId};
  }
  return best;
}

// The race's places, the player's among the stand-ins' where its figure reaches theirs (MyIndex, from 1; -1 behind
// them all).
SC_GetRankFightPanel RankRace(Player& player, const CS_GetRankFightPanel& request) {
  SC_GetRankFightPanel panel{
      .RankType = request.RankType, .MyIndex = -1, .Time = std::max(SecondsUntil(RacesEnd(player)), 0)};
  const bool powerRace = request.RankType == kPowerRace;
  const auto [heroPower, hero] = BestHero(player);
  const int64_t mine = powerRace ? player.Data().Power : heroPower;
  for (int i = 0; i < static_cast<int>(kRivals.size()); ++i) {
    auto place = New<RankFightStruct>(RankFightStruct{.Name = kRivals[i], .Avatar = FaceOf(kRivals[i])});
    const int64_t theirs = powerRace ? 134'000 - i * 8'000 : 24'000 - i * 1'500;
    if (panel.MyIndex < 0 && mine >= theirs) {
      panel.Infos.push_back(New<RankFightStruct>(RankFightStruct{.Name = player.Data().Name,
                                                                 .Avatar = player.Data().Avatar,
                                                                 .Arg1 = game::ToText(mine),
                                                                 .Arg2 = powerRace ? "" : game::ToText(hero)}));
      panel.MyIndex = panel.Infos.Count();
    }
    place->Arg1 = game::ToText(theirs);
    if (!powerRace) place->Arg2 = game::ToText(kRivalHeroes[i % kRivalHeroes.size()]);
    panel.Infos.push_back(place);
  }
  for (int i = 0; i < panel.Infos.Count(); ++i) panel.Infos[i]->Index = i + 1;
  return panel;
}

struct RaceRewards {
  List<int> paid;  // the races paid
  SAVED(paid);
};

// The bracket of a place: the race's row with the lowest last place (Index) not below it.
Ptr<RankFightDefine> Bracket(int race, int place) {
  Ptr<RankFightDefine> bracket;
  for (const auto& row : Rows<RankFightDefine>()) {
    if (row->Ranktype == race && row->Index >= place && (!bracket || row->Index < bracket->Index)) bracket = row;
  }
  return bracket;
}

// At the races' end each pays the bracket of the place that its panel shows, once: "10#500;12#30000".
void EndRaces(Player& player) {
  RaceRewards& rewards = player.State<RaceRewards>();
  for (const int race : {kPowerRace, kHeroRace}) {
    if (rewards.paid.Contains(race)) continue;
    rewards.paid.push_back(race);
    const int place = RankRace(player, CS_GetRankFightPanel{.RankType = race}).MyIndex;
    if (place < 1) continue;
    if (const auto bracket = Bracket(race, place)) player.Grant(Goods(bracket->Rewards));
  }
}

void AwaitRacesEnd(Player& player) {
  const int64_t end = RacesEnd(player);
  if (Now() >= end) {
    EndRaces(player);
  } else {
    player.StartTimer("rankRace", 0, end);
  }
}

// ---- Welfare: the realm's fund has a number of buyers, one more once the player has paid; a step's gold can be
// claimed once it has that many and the player meets its conditions. No month card is sold here, so a step that needs
// one waits.

constexpr int32_t kFundBuyers = 120;

struct Welfare {
  bool paid = false;
  List<int32_t> claimed;
  SAVED(paid, claimed);
};

int32_t FundBuyers(Player& player) { return kFundBuyers + (player.State<Welfare>().paid ? 1 : 0); }

int32_t StepState(Player& player, const WellbeingDefine& row) {
  const Welfare& welfare = player.State<Welfare>();
  return game::quest_claim::StepState(
      row, welfare.claimed.Contains(row.Id),
      {.buyers = FundBuyers(player), .paid = welfare.paid, .vip = player.Data().VipLv, .monthCard = false});
}

// A step of the fund that its row offers to claim.
bool StepOffered(Player& player, int64_t id) {
  const Ptr<WellbeingDefine> row = FindRow(&WellbeingDefine::Id, static_cast<int>(id));
  return row && game::quest_claim::StepClaimable(StepState(player, *row));
}

SC_GetWellbeingPanel WelfarePanel(Player& player, const CS_GetWellbeingPanel&) {
  SC_GetWellbeingPanel panel{.Num = FundBuyers(player)};
  for (const auto& row : Rows<WellbeingDefine>()) {
    panel.Rewards.push_back(New<RewardProto>(RewardProto{.Id = row->Id, .State = StepState(player, *row)}));
  }
  return panel;
}

SC_GetWellbeingReward ClaimWelfare(Player& player, const CS_GetWellbeingReward& request) {
  const Ptr<WellbeingDefine> row = FindRow(&WellbeingDefine::Id, request.Id);
  if (!row || !StepOffered(player, request.Id)) return {.Id = request.Id, .Result = false};
  player.State<Welfare>().claimed.push_back(row->Id);
  player.Grant(kGold, row->Gold);
  return {.Id = request.Id, .Result = true};
}

void NotePayment(Player& player, const Deed& deed) {
  if (deed.kind == Deed::Kind::MoneyPaid) player.State<Welfare>().paid = true;
}

// ---- The treasure pot: gold put in comes back, a minute later, as between the deposit and three times it; five uses,
// for as long as the activities run.

constexpr int32_t kPotDeposit = 100, kPotMost = 300, kPotUses = 5;
constexpr int64_t kPotRipens = kMinute, kPotActivity = 30 * kDay;
constexpr int32_t kPotClosed = 0, kPotEmpty = 1, kPotFull = 2;

struct Pot {
  int32_t uses = 0;
  int32_t gold = 0;
  int64_t ripeAt = 0;
  SAVED(uses, gold, ripeAt);
};

int64_t PotEnd(Player& player) { return FirstDay(player) + kPotActivity; }

// Gold put in must ripen before the activity ends, or it could never be taken out: from this moment on, the pot's
// last minute, it takes none.
int64_t PotLastDeposit(Player& player) { return PotEnd(player) - kPotRipens; }

SC_GemBoxPanel PotPanel(Player& player) {
  const Pot& pot = player.State<Pot>();
  const int64_t end = PotEnd(player);
  int32_t state = pot.uses < kPotUses && Now() < PotLastDeposit(player) ? kPotEmpty : kPotClosed;
  if (pot.gold > 0) state = Now() >= pot.ripeAt ? kPotFull : kPotClosed;
  if (Now() >= end) state = kPotClosed;
  return {.BaseGold = kPotDeposit,
          .MinGold = kPotDeposit,
          .MaxGold = kPotMost,
          .CurrGold = Now() >= pot.ripeAt ? pot.gold : 0,
          .IsGemBox = state,
          .EndTime = end,
          .CurrNum = pot.uses,
          .MaxNum = kPotUses};
}

// A page open when the pot's last minute begins stops offering a deposit then: kept armed by the upkeep before each
// request, so that the page only reads it.
void AwaitPotsLastMinute(Player& player) {
  if (Now() < PotLastDeposit(player)) player.StartTimer("potCloses", 0, PotLastDeposit(player));
}

void UsePot(Player& player, const CS_GemBoxOne& request) {
  Pot& pot = player.State<Pot>();
  const int32_t state = PotPanel(player).IsGemBox;
  if (request.Type == 0 && state == kPotEmpty && player.Charge(kGold, kPotDeposit)) {
    ++pot.uses;
    pot.gold = player.Roll(kPotDeposit, kPotMost);
    pot.ripeAt = Now() + kPotRipens;
    player.StartTimer("pot", 0, pot.ripeAt);
    player.StartTimer("potEnds", 0, PotEnd(player));
  } else if (request.Type == 1 && state == kPotFull) {
    player.Grant(kGold, pot.gold);
    pot.gold = 0;
  }
  player.Send(PotPanel(player));
}

// ---- The wheel: eight prizes, a free draw a day and fifteen more for the role; a draw uses the free one first. Each
// draw adds gold to the bonus pool, and the other players' wins are made up.

constexpr int32_t kWheelDraws = 15, kWheelPoolStart = 25'000, kWheelPoolPerDraw = 50;
constexpr std::array<std::array<int32_t, 2>, 8> kWheelPrizes{
    {{0, 100}, {13, 20'000}, {12, 5'000}, {14, 20'000}, {0, 500}, {15, 10'000}, {10, 50}, {16, 10'000}}};
constexpr std::array kWheelWinners{"Brenna", "Osric", "Liv", "Gareth", "Petra"};

struct Wheel {
  int32_t drawsUsed = 0;
  int64_t freeDay = -1;
  int32_t pool = kWheelPoolStart;
  SAVED(drawsUsed, freeDay, pool);
};

int32_t FreeDraws(const Wheel& wheel) { return wheel.freeDay == Now() / kDay ? 0 : 1; }

SC_DialPanel WheelPanel(Player& player) {
  // A wheel never drawn is shown as its first draw will find it.
  static const Wheel kNeverDrawn;
  const Wheel& wheel = player.Has<Wheel>() ? player.State<Wheel>() : kNeverDrawn;
  SC_DialPanel panel{.BonusPool = wheel.pool, .Num = kWheelDraws - wheel.drawsUsed, .FreeNum = FreeDraws(wheel)};
  for (int i = 0; i < static_cast<int>(kWheelPrizes.size()); ++i) {
    panel.Awards.push_back(
        New<DialAward>(DialAward{.Idx = i + 1, .ItemId = kWheelPrizes[i][0], .ItemNum = kWheelPrizes[i][1]}));
  }
  for (int i = 0; i < static_cast<int>(kWheelWinners.size()); ++i) {
    panel.Record.push_back(New<DialRecord>(DialRecord{.Name = kWheelWinners[i], .Gold = 100 * (i + 1)}));
  }
  return panel;
}

SC_DialDraw DrawWheel(Player& player, const CS_DialDraw& request) {
  Wheel& wheel = player.State<Wheel>();
  const int32_t wanted = request.Type == 2 ? 10 : 1;
  SC_DialDraw draw;
  if (FreeDraws(wheel) + kWheelDraws - wheel.drawsUsed < wanted) return draw;
  for (int32_t i = 0; i < wanted; ++i) {
    if (FreeDraws(wheel) > 0) {
      wheel.freeDay = Now() / kDay;
    } else {
      ++wheel.drawsUsed;
    }
    const int slot = player.Roll(0, static_cast<int>(kWheelPrizes.size()) - 1);
    const auto [item, count] = kWheelPrizes[slot];
    player.Grant(item == 0 ? kGold : item, count);
    wheel.pool += kWheelPoolPerDraw;
    draw.Idx.push_back(New<DialAward>(DialAward{.Idx = slot + 1, .ItemId = item, .ItemNum = count}));
  }
  player.Send(WheelPanel(player));
  return draw;
}

// A task activity's page badge (its row's Redpoint) while one of its tasks waits to be claimed; the welfare's
// (WELLBEING) while one of its steps does.
constexpr int kWelfareBadge = 2010;

void ReckonBadges(Player& player, const BadgesReckoned& badges) {
  for (const auto& row : Rows<ActivityDefine>()) {
    if (row->WindowName != "CommonActivityPage" || row->Redpoint <= 0) continue;
    const int activity = game::TryParseInt(row->ClientData).value_or(0);
    badges.states[row->Redpoint] = std::ranges::any_of(Tasks(player), [&](const Ptr<TaskOneInfo>& task) {
      const Ptr<TaskDefine> define = FindRow(&TaskDefine::Id, task->TaskId);
      return task->State == kFinished && define && define->Type == activity;
    });
  }
  badges.states[kWelfareBadge] = std::ranges::any_of(Rows<WellbeingDefine>(), [&](const auto& row) {
    return game::quest_claim::StepClaimable(StepState(player, *row));
  });
}

}  // namespace

SANDBOX_RULES(Activities) {
  rules.Reads<CS_DialPanel, CS_GemBoxPanel, CS_GetRankFightPanel, CS_GetWellbeingPanel, CS_TaskActivityInfo>();
  rules.OnEvent(ReckonBadges);
  rules.OnCreate([](Player& player) { Tasks(player); });
  rules.OnEvent(AdvanceTasks);
  rules.On(TaskActivity, Fields<CS_TaskActivityInfo>{{"ActivityId", kind::Choice(IsTaskActivity)}});
  rules.On(ClaimTask,
           Fields<CS_TaskActivityAward>{{"Id", kind::Other("task", OwnTask)}, {"TaskId", kind::Choice(TaskOfTheRow)}},
           [](Player&, const CS_TaskActivityAward& request) {
             return SC_TaskOne{.Info = New<TaskOneInfo>(TaskOneInfo{.Id = request.Id, .TaskId = request.TaskId})};
           });
  rules.On(RankRace, Fields<CS_GetRankFightPanel>{{"RankType", kind::OneOf({kPowerRace, kHeroRace})}});
  rules.OnLogin(AwaitRacesEnd);
  rules.OnTimer("rankRace", [](Player& player, int64_t) { EndRaces(player); });
  rules.On(WelfarePanel);
  rules.On(ClaimWelfare, Fields<CS_GetWellbeingReward>{{"Id", kind::Choice(StepOffered)}},
           [](Player&, const CS_GetWellbeingReward& request) {
             return SC_GetWellbeingReward{.Id = request.Id, .Result = false};
           });
  rules.OnEvent(NotePayment);
  rules.On([](Player& player, const CS_GemBoxPanel&) { return PotPanel(player); });
  // The pot's button puts gold in (0) while it is empty and takes it out (1) once it is ripe.
  rules.On(UsePot, Fields<CS_GemBoxOne>{{"Type", kind::OneOf({0, 1})}});
  rules.On([](Player& player, const CS_DialPanel&) { return WheelPanel(player); });
  rules.On(DrawWheel, Fields<CS_DialDraw>{{"Type", kind::OneOf({1, 2})}});
  rules.OnTimer("pot", [](Player& player, int64_t) { player.Send(PotPanel(player)); });
  rules.OnUpkeep(AwaitPotsLastMinute);
  rules.OnTimer("potCloses", [](Player& player, int64_t) { player.Send(PotPanel(player)); });
  // The page takes nothing out once the activity has ended: ripe gold still in the pot then comes to the lord.
  rules.OnTimer("potEnds", [](Player& player, int64_t) {
    Pot& pot = player.State<Pot>();
    if (pot.gold <= 0) return;
    player.Grant(kGold, std::exchange(pot.gold, 0));
    player.Send(PotPanel(player));
  });
}

}  // namespace sandbox
