// The prison: enemy heroes taken in battle, each escaping after a while unless it is ransomed, executed or released.
// Times go to the client as seconds left; the absolute moments are kept here.

#include <cmath>

#include "common/text/Parse.h"
#include "config/city/Facilities.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

constexpr std::string_view kEscapeJob = "captive escape";
constexpr std::string_view kExecutionJob = "captive execution";
constexpr int kPrisonType = 1013;
constexpr int32_t kEscapeSeconds = 6 * 3600;
constexpr int32_t kDone = 1;
constexpr int32_t kExecutionOver = 3;

struct Prison {
  std::map<int64_t, int64_t> escapesAt;   // by captive
  std::map<int64_t, int64_t> executedAt;  // by captive, while its execution runs
  int64_t nextId = 1;
  SAVED(escapesAt, executedAt, nextId);
};

Prison& PrisonOf(Player& player) { return player.State<Prison>(); }
List<Ptr<CaptiveData>>& Captives(Player& player) { return player.State<SC_CaptiveInfo>().CaptiveData; }

int PrisonLevel(Player& player) {
  const auto building = player.State<SC_TerritoryInfo>().BuildingData.Find(
      [](const Ptr<BuildingData>& b) { return b->BuildingType == kPrisonType; });
  return building ? building->Level : 1;
}

int32_t SecondsUntil(int64_t moment) {
  return static_cast<int32_t>(std::max<int64_t>(0, (moment - Now() + kSecond - 1) / kSecond));
}

Ptr<CaptiveData> Find(Player& player, int64_t id) {
  return Captives(player).Find([id](const Ptr<CaptiveData>& c) { return c->GenerateId == id; });
}

// The list with its times counted from now.
SC_CaptiveInfo Info(Player& player) {
  const Prison& prison = PrisonOf(player);
  const auto cell = FindRow(&BuildingCellDefine::Level, PrisonLevel(player));
  SC_CaptiveInfo info{.PrisonerMax = cell ? cell->Capacity : 0};
  for (const auto& captive : Captives(player)) {
    auto copy = New<CaptiveData>(*captive);
    const auto escape = prison.escapesAt.find(captive->GenerateId);
    copy->RunOffTime = escape == prison.escapesAt.end() ? 0 : SecondsUntil(escape->second);
    const auto execution = prison.executedAt.find(captive->GenerateId);
    copy->CtrlTime = execution == prison.executedAt.end() ? 0 : SecondsUntil(execution->second);
    info.CaptiveData.push_back(copy);
  }
  return info;
}

void Remove(Player& player, int64_t id) {
  Captives(player).RemoveWhere([id](const Ptr<CaptiveData>& c) { return c->GenerateId == id; });
  PrisonOf(player).escapesAt.erase(id);
  PrisonOf(player).executedAt.erase(id);
  player.CancelTimer(kEscapeJob, id);
  player.CancelTimer(kExecutionJob, id);
}

void Capture(Player& player, int heroId, int64_t ownerId, std::string ownerName) {
  const auto hero = FindRow(&HeroDefine::Id, heroId);
  if (!hero) return;
  Prison& prison = PrisonOf(player);
  const int64_t id = prison.nextId++;
  Captives(player).push_back(New<CaptiveData>(CaptiveData{
      .EnemyId = ownerId,
      .EnemyHeroId = heroId,
      .State = CaptiveState::CtNull,
      .RunTime = kEscapeSeconds,
      .EnemyName = std::move(ownerName),
      .GenerateId = id,
      .Property = {New<CaptiveProperty>(CaptiveProperty{.Key = 1, .Value = 60 + 10 * hero->Grade}),
                   New<CaptiveProperty>(CaptiveProperty{.Key = 2, .Value = 40 + 12 * hero->Grade})},
      .Star = 10 * hero->Grade,
  }));
  prison.escapesAt[id] = Now() + int64_t{kEscapeSeconds} * kSecond;
  player.StartTimer(kEscapeJob, id, prison.escapesAt[id]);
}

// Execution takes the prison level's time and half the hero grade's.
int32_t ExecutionSeconds(Player& player, const CaptiveData& captive) {
  const auto cell = FindRow(&BuildingCellDefine::Level, PrisonLevel(player));
  const auto hero = FindRow(&HeroDefine::Id, captive.EnemyHeroId);
  const auto grade = hero ? FindRow(&HeroStarLevelDefine::Star, hero->Grade) : nullptr;
  return (cell ? cell->CutheadTime : 0) + (grade ? grade->Killtime / 2 : 0);
}

// What the ransom window's slider offers: from half a percent to one percent of the prison level's money times the
// captive's grade's ransom share, each taken whole toward zero.
bool RansomOffered(Player& player, const CaptiveData& captive, int64_t money) {
  const auto cell = FindRow(&BuildingCellDefine::Level, PrisonLevel(player));
  const auto hero = FindRow(&HeroDefine::Id, captive.EnemyHeroId);
  const auto grade = hero ? FindRow(&HeroStarLevelDefine::Star, hero->Grade) : nullptr;
  if (!cell || !grade) return false;
  const double base = static_cast<double>(cell->Money) * static_cast<double>(grade->Shujin);
  const auto least = static_cast<int64_t>(std::trunc(base * 0.005)),
             most = static_cast<int64_t>(std::trunc(base * 0.01));
  return money >= least && money <= most;
}

// The captive, the order and a ransom's money within the slider's range are the gate's; what the captive's state
// allows is the prison's.
SC_Captive GiveOrder(Player& player, const CS_Captive& request) {
  const auto captive = Find(player, request.GenerateId);
  Prison& prison = PrisonOf(player);
  const auto state = captive->State;
  switch (request.CtrlType) {
    case 2:  // ransom
      if (state != CaptiveState::CtNull) return {};
      captive->State = CaptiveState::CtRansom;
      return {.Result = kDone};
    case -2:  // withdraw the offer
      if (state != CaptiveState::CtRansom) return {};
      captive->State = CaptiveState::CtNull;
      return {.Result = kDone};
    case 3: {  // execute
      if (state != CaptiveState::CtNull) return {};
      const int32_t seconds = ExecutionSeconds(player, *captive);
      captive->State = CaptiveState::CtCutHead;
      captive->CtrlWholeTime = seconds;
      prison.executedAt[captive->GenerateId] = Now() + int64_t{seconds} * kSecond;
      player.StartTimer(kExecutionJob, captive->GenerateId, prison.executedAt[captive->GenerateId]);
      return {.Result = kDone, .NeedTime = seconds};
    }
    case -1:  // stop the execution
      if (state != CaptiveState::CtCutHead) return {};
      captive->State = CaptiveState::CtNull;
      prison.executedAt.erase(captive->GenerateId);
      player.CancelTimer(kExecutionJob, captive->GenerateId);
      return {.Result = kDone};
    case 4:  // release
      Remove(player, captive->GenerateId);
      return {.Result = kDone};
    default: return {};
  }
}

void Escape(Player& player, int64_t id) {
  if (!Find(player, id)) return;
  Remove(player, id);
  player.Send(Info(player));
}

void Executed(Player& player, int64_t id) {
  if (!Find(player, id)) return;
  Remove(player, id);
  player.Send(SC_CaptiveResult{.GenerateId = id, .CtrType = kExecutionOver});
}

void Seed(Player& player) {
  Capture(player, 10003, 880001, "Aldric Thorne");
  Capture(player, 10072, 880002, "Maren Vale");
  Capture(player, 10011, 880003, "Osric Fell");
}

// "capture HERO [OWNER NAME]": a hero taken in battle.
void CaptureCommand(Player& player, const List<std::string>& arguments) {
  const int heroId = arguments.Count() > 0 ? game::TryParseInt(arguments[0]).value_or(0) : 0;
  const std::string owner = arguments.Count() > 1 ? arguments[1] : "Wandering Lord";
  Capture(player, heroId, 880100 + heroId, owner);
  player.Send(Info(player));
}

// "lose HERO [exile|cuthead] [SECONDS]": an enemy exiles or executes one of the player's heroes; it can be brought back
// until the time runs out.
void LoseHero(Player& player, const List<std::string>& arguments) {
  const auto hero = arguments.Count() > 0 ? OwnedHero(player, game::TryParseInt(arguments[0]).value_or(0)) : nullptr;
  if (!hero) return;
  const int32_t seconds = arguments.Count() > 2 ? game::TryParseInt(arguments[2]).value_or(3600) : 3600;
  SetHeroState(player, hero, arguments.Count() > 1 && arguments[1] == "exile" ? HeroState::Exile : HeroState::Cuthead,
               New<HeroEnemyData>(HeroEnemyData{.Name = "Baron Harrow", .BackTime = seconds}),
               Now() + int64_t{seconds} * kSecond);
}

// Brings a lost hero (exiled or executed: the gate's) home at its quality's price.
bool HeroBack(Player& player, const CS_HeroBack& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  const auto row = FindRow(&HeroDefine::Id, hero->HeroId);
  const auto quality = row ? FindRow(&ItemQuatityDefine::Level, row->Grade) : nullptr;
  const std::string price =
      quality ? (hero->State == HeroState::Cuthead ? quality->HeroBackItem : quality->HeroBackItem2) : "";
  if (!price.empty() && !player.Charge(Goods(price))) return false;
  SetHeroState(player, hero, HeroState::Idle);
  return true;
}

}  // namespace

namespace {

// ---- What the prison's windows offer, for the gate

// The prison's buttons: a ransom asked, or withdrawn; an execution ordered, or stopped; a release.
constexpr std::initializer_list<int64_t> kOrders = {2, -2, 3, -1, 4};

bool HeldCaptive(Player& player, int64_t id) { return Find(player, id) != nullptr; }

// Only a ransom names money: as much as the ransom window's slider offers.
bool MoneyAsTheOrderNames(Player& player, const CS_Captive& request, int64_t money) {
  return request.CtrlType == 2 ? RansomOffered(player, *Find(player, request.GenerateId), money) : money == 0;
}

// An exiled or executed hero is lost until the rebirth window brings it back.
const HeroClaim kLostClaim("exile", [](Player& player, int64_t hero) {
  return HeroInState(player, hero, {HeroState::Exile, HeroState::Cuthead});
});

// The rebirth window brings back a hero of the lord's who is exiled or executed.
bool LostHero(Player& player, int64_t id) {
  const auto hero = OwnedHero(player, static_cast<int>(id));
  return hero && (hero->State == HeroState::Exile || hero->State == HeroState::Cuthead);
}

}  // namespace

SANDBOX_RULES(Court) {
  rules.On(HeroBack, Fields<CS_HeroBack>{{"HeroId", kind::Choice(LostHero, 1, kInt32Top).Named("hero").Reads()}});
  rules.OnCommand("lose", LoseHero);
  rules.On(GiveOrder, Fields<CS_Captive>{
                          {"CtrlType", kind::OneOf(kOrders)},
                          {"GenerateId", kind::Other("captive", HeldCaptive)},
                          {"Money", kind::Choice(MoneyAsTheOrderNames, 0, kInt32Top)},
                      });
  rules.OnCreate(Seed);
  rules.OnTimer(std::string(kEscapeJob), Escape);
  rules.OnTimer(std::string(kExecutionJob), Executed);
  rules.OnCommand("capture", CaptureCommand);
  rules.OnLogin([](Player& player) { player.Send(Info(player)); });
}

}  // namespace sandbox
