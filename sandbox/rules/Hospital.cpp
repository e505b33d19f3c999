// The hospital: wounded soldiers are healed over time for resources, at once for gold, or given up. Healing time is
// told to the client as seconds left. The hospital holds a fixed number of wounded.

#include <algorithm>
#include <cmath>
#include <set>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/items/Items.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Hospital.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Hospital.h"
#include "sandbox/rules/Troops.h"

namespace sandbox {
namespace {

constexpr std::string_view kHealingJob = "healing";
constexpr int kCapacity = 2000;
constexpr int kGoldFinish = 10;

struct Ward {
  std::map<int, int> healing;  // soldiers by kind
  int64_t endsAt = 0;
  SAVED(healing, endsAt);
};

Ward& WardOf(Player& player) { return player.State<Ward>(); }

constexpr int kHospitalType = 1004;
constexpr int kHospitalLand = 117;

// The hospital building shows that it heals; a city without one shows nothing.
void MarkHealing(Player& player, bool healing) {
  const auto building = player.State<SC_TerritoryInfo>().BuildingData.Find(
      [](const Ptr<BuildingData>& b) { return b->BuildingType == kHospitalType; });
  if (!building) return;
  const int at = building->State.IndexOf(BuildingState::BdstTreat);
  if (healing == (at >= 0)) return;
  if (healing) {
    building->State.push_back(BuildingState::BdstTreat);
  } else {
    building->State.RemoveAt(at);
  }
  player.Send(SC_RefreshOneBuild{.Build = building});
}
SC_SoldInfo& Troops(Player& player) { return player.State<SC_SoldInfo>(); }

// The whole seconds left, as the client is told them and as a finish-now prices them. Telling them never moves the
// end: the healing ends where it was set, however often the lord asks or logs in.
int SecondsLeft(Player& player) {
  return static_cast<int>(std::max<int64_t>(0, (WardOf(player).endsAt - Now() + kSecond - 1) / kSecond));
}

SC_HospitalInfo Info(Player& player) {
  SC_HospitalInfo info{.TreatTime = SecondsLeft(player), .Capacity = kCapacity};
  for (const auto& [kind, count] : WardOf(player).healing) {
    info.TreatData.push_back(New<SoldTreatData>(SoldTreatData{.SoldId = kind, .Num = count}));
  }
  return info;
}

void Discharge(Player& player) {
  Ward& ward = WardOf(player);
  for (const auto& [kind, count] : ward.healing) {
    ChangeTroops(Troops(player).SoldInfo, kind, count);
    player.Did(Deed::Kind::TroopsHealed, kind, count);
  }
  ward = {};
  player.CancelTimer(kHealingJob, 0);
  MarkHealing(player, false);
  player.Send(Troops(player));
  player.Send(SC_TreatReult{.Result = 1});
  player.Send(Info(player));
}

// The healing time that the hospital window shows: the soldiers' times summed in single precision, less the
// player's healing bonus and the share of the hero posted in the hospital.
int32_t HealSeconds(Player& player, const CS_Treatment& request) {
  float seconds = 0;
  for (const auto& entry : request.TreatmentData) {
    seconds += RowById<SoldierDefine>(entry->Id).CureTime * static_cast<float>(entry->Num);
  }
  const auto plain = static_cast<int32_t>(seconds);
  return std::max(0, LessBonus(player, plain, bonus::kHealTime) +
                         static_cast<int32_t>(-LandBonus(player, kHospitalLand) * static_cast<float>(plain)));
}

// The wounded list names the kinds that have someone wounded: one that was healed or given up in full leaves it, so
// that the hospital offers nothing to heal.
void DropHealedKinds(Player& player) {
  Troops(player).SoldInjured.RemoveWhere([](const Ptr<SoldBean>& bean) { return bean->SoldNum <= 0; });
}

// Healing pays the soldiers' resources; healing at once pays them and the gold worth of the healing time.
SC_Treatment Treat(Player& player, const CS_Treatment& request) {
  Ward& ward = WardOf(player);
  if (!ward.healing.empty()) return {};
  Goods cost;
  for (const auto& entry : request.TreatmentData) {
    const SoldierDefine& kind = RowById<SoldierDefine>(entry->Id);
    if (!kind.CureConsume.empty()) cost = cost + Goods(kind.CureConsume) * entry->Num;
  }
  const int32_t seconds = HealSeconds(player, request);
  const bool now = request.TrainMode == 1;
  if (now) cost.push_back({kGold, GoldForTime(static_cast<float>(seconds))});
  if (!player.Charge(cost)) return {};
  for (const auto& entry : request.TreatmentData) {
    ChangeTroops(Troops(player).SoldInjured, entry->Id, -entry->Num);
    ward.healing[entry->Id] += entry->Num;
  }
  DropHealedKinds(player);
  player.Send(Troops(player));
  if (now) {
    Discharge(player);
    return {.Result = 1};
  }
  ward.endsAt = Now() + static_cast<int64_t>(seconds) * kSecond;
  player.StartTimer(kHealingJob, 0, ward.endsAt);
  MarkHealing(player, true);
  return {.Result = 1, .NeedTime = seconds};
}

SC_TreatSpeedUp SpeedUp(Player& player, const CS_TreatSpeedUp& request) {
  Ward& ward = WardOf(player);
  if (ward.healing.empty()) return {};
  if (request.ItemId == kGoldFinish) {
    if (!player.Charge(kGold, GoldWorth(SecondsLeft(player), {}))) return {};
    Discharge(player);
    return {.RetCode = 1, .TreatTime = 0};
  }
  // A speed-up item takes off the seconds its second cell part gives, per piece.
  const auto item = FindRow(&ItemDefine::Id, request.ItemId);
  const auto parts = item ? game::Split(item->Data, ',') : List<std::string>{};
  const int seconds = parts.Count() >= 2 ? game::TryParseInt(parts[1]).value_or(0) : 0;
  if (seconds <= 0 || !player.Charge(request.ItemId, request.ItemNum)) return {};
  ward.endsAt -= static_cast<int64_t>(seconds) * request.ItemNum * kSecond;
  if (ward.endsAt <= Now()) {
    Discharge(player);
    return {.RetCode = 1, .TreatTime = 0};
  }
  player.StartTimer(kHealingJob, 0, ward.endsAt);
  return {.RetCode = 1, .TreatTime = SecondsLeft(player)};
}

SC_GiveUpTreatMent GiveUp(Player& player, const CS_GiveUpTreatMent& request) {
  for (const auto& entry : request.GiveUpData) ChangeTroops(Troops(player).SoldInjured, entry->Id, -entry->Num);
  DropHealedKinds(player);
  player.Send(Troops(player));
  return {.Result = 1};
}

// The hospital's rows: a kind with wounded, at most as many as there are; each kind once.
constexpr auto Wounded = [](Player& player, const auto&, const TreatmentData& entry) -> Verdict {
  if (!IsSoldierKind(entry.Id)) return Refuse("no such soldier");
  const int wounded = TroopCount(Troops(player).SoldInjured, entry.Id);
  return Unless(entry.Num >= 1 && entry.Num <= wounded, "more than the wounded of the kind");
};
// One row a kind of soldier.
constexpr size_t kMostKinds = 64;

constexpr int kHealingFunction = 12;
int64_t HealingItemsToSpend(Player& player, const CS_TreatSpeedUp& request) {
  return request.ItemId == kGold ? 1 : player.Count(request.ItemId);
}

}  // namespace

int HospitalRoom(Player& player) {
  int wounded = 0;
  for (const auto& bean : Troops(player).SoldInjured) wounded += bean->SoldNum;
  return std::max(0, kCapacity - wounded);
}

int AdmitWounded(Player& player, int kind, int count) {
  const int admitted = std::clamp(count, 0, HospitalRoom(player));
  if (admitted > 0) ChangeTroops(Troops(player).SoldInjured, kind, admitted);
  return admitted;
}

SANDBOX_RULES(Hospital) {
  rules.On(Treat, Fields<CS_Treatment>{
                      {"TreatmentData", kind::Entry<TreatmentData>(Wounded, kMostKinds).NotEmpty()},
                      {"TreatmentData.Id", kind::SoldierKind().Once()},
                      {"TreatmentData.Num", kind::Count(1, kMostSoldiers)},
                      {"TrainMode", kind::OneOf({0, 1})},
                  });
  rules.On(SpeedUp, Fields<CS_TreatSpeedUp>{
                        {"ItemId", kind::SpeedUpItem(kHealingFunction)},
                        {"ItemNum", kind::Count(1, kInt32Top, HealingItemsToSpend)},
                    });
  rules.On(GiveUp, Fields<CS_GiveUpTreatMent>{
                       {"GiveUpData", kind::Entry<TreatmentData>(Wounded, kMostKinds).NotEmpty()},
                       {"GiveUpData.Id", kind::SoldierKind().Once()},
                       {"GiveUpData.Num", kind::Count(1, kMostSoldiers)},
                   });
  rules.OnTimer(std::string(kHealingJob), [](Player& player, int64_t) { Discharge(player); });
  rules.OnLogin([](Player& player) { player.Send(Info(player)); });
}

}  // namespace sandbox
