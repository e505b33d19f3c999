// The city's plots and buildings: what a new role owns, building, upgrading with resources or gold, removing,
// unlocking and dispatching heroes. An upgrade is a job timer keyed by the plot, and takes a free building queue.

#include <algorithm>
#include <cmath>
#include <map>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/city/BuildingChoice.h"
#include "config/city/Buildings.h"
#include "config/city/DispatchOrder.h"
#include "config/city/Facilities.h"
#include "config/items/Items.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Resources.h"
#include "protocol/city/Training.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Power.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr std::string_view kUpgradeJob = "building";
constexpr int kRemovedType = 1000;
constexpr int kFirstBuildingType = 1001;

SC_TerritoryInfo& City(Player& player) { return player.State<SC_TerritoryInfo>(); }

Ptr<BuildingData> FindBuilding(Player& player, int land) {
  return City(player).BuildingData.Find([&](const Ptr<BuildingData>& data) { return data->Id == land; });
}

Ptr<LandData> FindLand(Player& player, int land) {
  return City(player).LandData.Find([&](const Ptr<LandData>& data) { return data->Id == land; });
}

// What raising the building from its current level costs and takes.
Ptr<BuildingTimeDefine> LevelRow(const BuildingData& building) {
  return FindRow<BuildingTimeDefine>(
      [&](const BuildingTimeDefine& row) { return row.Type == building.BuildingType && row.Level == building.Level; });
}

// What each running upgrade was charged, by land, as a table cell: a cancel gives that back.
struct UpgradesCharged {
  std::map<int, std::string> charged;
  SAVED(charged);
};

// The resources of a level less the player's building-cost bonus, as the upgrade window asks for them.
Goods ResourcesOf(Player& player, const BuildingTimeDefine& row) {
  const Bonus bonus = BonusOf(player, bonus::kBuildCost);
  const auto need = [&](int64_t base) {
    return static_cast<int64_t>(std::ceil(static_cast<double>(base) * (1.0 - static_cast<double>(bonus.rate)))) -
           bonus.flat;
  };
  Goods goods;
  for (const Amount& amount : Goods{{kFood, row.Food}, {kWood, row.Wood}, {kStone, row.Stone}, {kIron, row.Iron}}) {
    if (const int64_t count = need(amount.count); count > 0) goods.push_back({amount.item, count});
  }
  return goods;
}

// The upgrade time less the player's building-speed bonus, as the upgrade window shows it.
int64_t UpgradeSeconds(Player& player, const BuildingTimeDefine& row) {
  const Bonus bonus = BonusOf(player, bonus::kBuildTime);
  const float seconds = std::ceil(static_cast<float>(row.Time) / (1.0f + bonus.rate) - static_cast<float>(bonus.flat));
  return std::max<int64_t>(0, static_cast<int64_t>(seconds));
}

// Upgrading at once pays the resources and the gold worth of the time, unless the free-build bonus covers it.
Goods InstantPrice(Player& player, const BuildingTimeDefine& row) {
  Goods price = ResourcesOf(player, row);
  const int64_t seconds = UpgradeSeconds(player, row);
  if (BonusOf(player, bonus::kBuildFreeTime).flat < seconds) {
    price.push_back({kGold, GoldForTime(static_cast<float>(seconds))});
  }
  return price;
}

bool NeedsMet(Player& player, const BuildingTimeDefine& row) {
  if (row.NeedBuild.empty()) return true;
  for (const Amount& need : Goods(row.NeedBuild)) {
    const bool met = City(player).BuildingData.Find([&](const Ptr<BuildingData>& data) {
      return data->BuildingType == need.item && data->Level >= need.count;
    }) != nullptr;
    if (!met) return false;
  }
  return true;
}

// The timed building queue: until when it was bought, 0 when never.
struct TimedQueues {
  int64_t boughtUntil = 0;
  SAVED(boughtUntil);
};

bool SlotUsable(Player& player, const QueueConfigDefine& row) {
  if (row.Vip > 0 && player.Data().VipLv < row.Vip) return false;
  if (row.IsTime == 1) return player.State<TimedQueues>().boughtUntil > Now();
  return true;
}

// Every slot and the upgrades in the building slots; the other kinds' work belongs to their features.

bool FreeBuildingQueue(Player& player) {
  int usable = 0, busy = 0;
  for (const auto& row : Rows<QueueConfigDefine>()) usable += row->Kind == 1 && SlotUsable(player, *row);
  for (const auto& building : City(player).BuildingData) busy += building->State.Contains(BuildingState::BdstUpgrade);
  return busy < usable;
}

bool BuyTimeQueue(Player& player, const CS_BuyTimeQueue& request) {
  const auto row = FindRow(&QueueConfigDefine::Id, request.QueueId);
  if (!row || row->IsTime != 1 || !player.Charge(Goods(row->BuyTimequeue))) return false;
  auto& timed = player.State<TimedQueues>();
  timed.boughtUntil = std::max(timed.boughtUntil, Now()) + row->CanuseTime * kSecond;
  player.Send(Queues(player));
  return true;
}

}  // namespace

void OpenTimedQueue(Player& player, int64_t until) {
  auto& timed = player.State<TimedQueues>();
  timed.boughtUntil = std::max(timed.boughtUntil, until);
  player.Send(Queues(player));
}

namespace {

void Refresh(Player& player, const Ptr<BuildingData>& building) { player.Send(SC_RefreshOneBuild{.Build = building}); }

// The resource a building collects by hand, and how much its store holds when full after a day.
int HarvestedResource(int type) {
  switch (type) {
    case 1006:
    case 1022:
    case 1023: return kCopper;
    case 1016: return kFood;
    case 1017: return kWood;
    case 1018: return kStone;
    case 1019: return kIron;
    default: return 0;
  }
}
constexpr int64_t kStoreFillsIn = 8 * 60 * kMinute;
constexpr int64_t kPerHourAndLevel = 600;

// The production bonuses of a resource: its own type, and the one of every resource.
int OwnProductionBonus(int resource) {
  return resource == kCopper ? bonus::kProductionOfCopper : bonus::kProductionOfFood + resource - kFood;
}

// A store fills with its plain yield (the building's level times 600 an hour) times the factor that the bonuses
// give its resource: the production that the overview shows over the plain production of all the resource's
// buildings. Between two changes of the bonuses or buildings the factors stand still, so each change settles what
// the stores made under the last factors before new ones are taken.
// A store also keeps what it made at the levels that its building has left behind, so that a level raised counts
// from then on and never for what the store made before.
struct Yields {
  int64_t since = 0;             // when the factors below were taken
  std::map<int, double> factor;  // by resource
  std::map<int, double>
      extraTime;                  // by land: the bonuses' share of the store's filling, in milliseconds of plain yield
  std::map<int, int64_t> banked;  // by land: what the store made at earlier levels
  std::map<int, int64_t> bankedUntil;  // by land: until when that counts, the moment of the last level raised
  SAVED(since, factor, extraTime, banked, bankedUntil);
};

std::map<int, double> YieldFactors(Player& player) {
  std::map<int, int64_t> plain;
  for (const auto& building : City(player).BuildingData) {
    if (const int resource = HarvestedResource(building->BuildingType)) {
      plain[resource] += kPerHourAndLevel * building->Level;
    }
  }
  std::map<int, double> factors;
  for (const auto& [resource, base] : plain) {
    if (base <= 0) continue;
    // As the overview reckons the production: in single precision, the rate no lower than -100 %, cut to whole.
    const Bonus own = BonusOf(player, OwnProductionBonus(resource));
    const Bonus all = BonusOf(player, bonus::kProduction);
    const float rate = std::max(own.rate + all.rate, -1.0f);
    const float shown = (rate + 1.0f) * static_cast<float>(base) + static_cast<float>(own.flat + all.flat);
    const auto produced = static_cast<int64_t>(std::clamp(shown, 0.0f, 2.0e9f));
    factors[resource] = static_cast<double>(produced) / static_cast<double>(base);
  }
  return factors;
}

void StartHarvest(Player& player, int land, int64_t from) {
  SC_TerritoryInfo& city = City(player);
  Yields& yields = player.State<Yields>();
  yields.extraTime.erase(land);
  yields.banked.erase(land);
  yields.bankedUntil.erase(land);
  const auto point = city.Res.Find([&](const Ptr<HandResData>& res) { return res->Pos == land; });
  if (point) {
    point->Pretime = from;
    point->Endtime = from + kStoreFillsIn;
  } else {
    city.Res.push_back(New<HandResData>(HandResData{.Pos = land, .Pretime = from, .Endtime = from + kStoreFillsIn}));
  }
}

}  // namespace

void SettleYields(Player& player, int64_t until) {
  Yields& yields = player.State<Yields>();
  if (yields.since > 0 && until > yields.since) {
    for (const auto& building : City(player).BuildingData) {
      const int resource = HarvestedResource(building->BuildingType);
      const auto point = City(player).Res.Find([&](const Ptr<HandResData>& res) { return res->Pos == building->Id; });
      const auto factor = yields.factor.find(resource);
      if (!point || factor == yields.factor.end()) continue;
      const int64_t filled =
          std::max<int64_t>(0, std::min(until, point->Endtime) - std::max(yields.since, point->Pretime));
      if (filled > 0) yields.extraTime[building->Id] += (factor->second - 1.0) * static_cast<double>(filled);
    }
  }
  yields.since = std::max(yields.since, until);
  yields.factor = YieldFactors(player);
}

namespace {

void SettleYieldsNow(Player& player) { SettleYields(player, Now()); }

Ptr<HandResData> StoreOf(Player& player, int land) {
  return City(player).Res.Find([&](const Ptr<HandResData>& res) { return res->Pos == land; });
}

// The part of the store's filling that counts at the building's present level: from the store's start or the last
// level raised, whichever came later, to `until` or the store's end.
int64_t FilledAtThisLevel(Player& player, const HandResData& point, int land, int64_t until) {
  const auto& bankedUntil = player.State<Yields>().bankedUntil;
  const auto banked = bankedUntil.find(land);
  const int64_t from = std::max(point.Pretime, banked == bankedUntil.end() ? 0 : banked->second);
  return std::max<int64_t>(0, std::min(until, point.Endtime) - from);
}

// What the store made at the building's present level up to `until`, with the bonuses that held meanwhile (settled up
// to then).
int64_t MadeAtThisLevel(Player& player, const BuildingData& building, const HandResData& point, int64_t until) {
  const int64_t filled = FilledAtThisLevel(player, point, building.Id, until);
  const auto extra = static_cast<int64_t>(std::llround(player.State<Yields>().extraTime[building.Id]));
  return std::max<int64_t>(0, (filled + extra) * kPerHourAndLevel * building.Level / kHour);
}

// Before a producing building's level changes at `moment` (an upgrade's end, which may have passed while the lord was
// away), its store keeps what it made at the level it stood at.
void BankStore(Player& player, const BuildingData& building, int64_t moment) {
  if (HarvestedResource(building.BuildingType) == 0) return;
  const auto point = StoreOf(player, building.Id);
  if (!point) return;
  Yields& yields = player.State<Yields>();
  const int64_t at = std::max(yields.since, std::min(moment, Now()));
  SettleYields(player, at);
  yields.banked[building.Id] += MadeAtThisLevel(player, building, *point, at);
  yields.bankedUntil[building.Id] = at;
  yields.extraTime.erase(building.Id);
}

// Collects every ready store of that resource, in proportion to the time it filled and with the production bonuses
// that held meanwhile.
bool HandRes(Player& player, const CS_HandRes& request) {
  auto& city = City(player);
  SettleYields(player, Now());
  Yields& yields = player.State<Yields>();
  const int64_t wait = OnlyRow<GlobalConfigDefine>().HandResWaitTime * kSecond;
  SC_HandRes result;
  SC_FreshHandResInfo fresh{.ResType = request.ResType};
  for (const auto& building : city.BuildingData) {
    if (HarvestedResource(building->BuildingType) != request.ResType) continue;
    const auto point = city.Res.Find([&](const Ptr<HandResData>& res) { return res->Pos == building->Id; });
    if (!point || Now() - point->Pretime <= wait) continue;
    const int64_t made = yields.banked[building->Id] + MadeAtThisLevel(player, *building, *point, Now());
    const auto amount = static_cast<int32_t>(std::min<int64_t>(made, INT32_MAX));
    player.Grant(request.ResType, amount);
    result.Info.push_back(New<HandResGetInfo>(HandResGetInfo{.Pos = building->Id, .Num = amount}));
    StartHarvest(player, building->Id, Now());
    fresh.Info.push_back(point);
  }
  if (result.Info.empty()) return false;
  player.Send(fresh);
  player.Send(result);
  return true;
}

// The role's power is what its buildings add up to at their levels, and what its research, its soldiers and its heroes
// add.
int CityPower(Player& player) {
  int64_t power = ResearchPower(player) + TroopsPower(player) + HeroesPower(player);
  for (const Ptr<BuildingData>& building : City(player).BuildingData) {
    if (const auto row = LevelRow(*building)) power += row->TotalPower;
  }
  return static_cast<int>(std::min<int64_t>(power, INT32_MAX));
}

void StartRole(Player& player) {
  auto& city = City(player);
  for (const auto& space : Rows<BuildingSpaceConfigDefine>()) {
    city.LandData.push_back(New<LandData>(
        LandData{.Id = space->Id, .DefaultBuildID = space->DefaultBuildID, .DefaultUnlock = space->DefaultUnlock}));
    if (space->DefaultBuildID >= kFirstBuildingType && space->DefaultUnlock > 0) {
      city.BuildingData.push_back(
          New<BuildingData>(BuildingData{.Id = space->Id, .BuildingType = space->DefaultBuildID, .Level = 1}));
      if (HarvestedResource(space->DefaultBuildID) != 0) StartHarvest(player, space->Id, Now());
    }
  }
  player.Data().Power = CityPower(player);
}

// The lord gains the experience of the level that the building leaves.
void GrantUpgradeExperience(Player& player, const BuildingData& building) {
  const auto row = FindRow<BuildingTimeDefine>([&](const BuildingTimeDefine& candidate) {
    return candidate.Type == building.BuildingType && candidate.Level == building.Level - 1;
  });
  if (row && row->Exp > 0) player.Grant(kPlayerExp, row->Exp);
}

void SendCity(Player& player) {
  player.Send(City(player));
  player.Send(Queues(player));
  SendPower(player);
}

SC_BuildingUpgrade Upgrade(Player& player, const CS_BuildingUpgrade& request) {
  const auto building = FindBuilding(player, request.Id);
  if (!building) return {.RetCode = BuildingUpgradeRetCode::UpOtherError};
  if (building->State.Contains(BuildingState::BdstUpgrade)) return {.RetCode = BuildingUpgradeRetCode::UpOtherError};
  const auto row = LevelRow(*building);
  if (!row) return {.RetCode = BuildingUpgradeRetCode::UpOtherError};
  if (request.Mode == 2) {
    if (!player.Charge(InstantPrice(player, *row))) return {.RetCode = BuildingUpgradeRetCode::UpNeedMoreRes};
    BankStore(player, *building, Now());
    building->Level += 1;
    GrantUpgradeExperience(player, *building);
    player.Send(SC_UpgradeResult{.RetCode = UpgradeResultRetCode::UprSuccess, .BuildingData = building});
    SendPower(player);
    player.Did(Deed::Kind::BuildingLevel, building->BuildingType, building->Level);
    return {.RetCode = BuildingUpgradeRetCode::UpSuceess, .BuildingData = building};
  }
  if (!FreeBuildingQueue(player)) return {.RetCode = BuildingUpgradeRetCode::UpOtherError};
  const Goods price = ResourcesOf(player, *row);
  if (!player.Charge(price)) return {.RetCode = BuildingUpgradeRetCode::UpNeedMoreRes};
  player.State<UpgradesCharged>().charged[building->Id] = price.ToString();
  building->State.push_back(BuildingState::BdstUpgrade);
  const int64_t seconds = UpgradeSeconds(player, *row);
  building->TotalTime = static_cast<int32_t>(seconds);
  building->NeedTime = Now() + seconds * kSecond;
  player.StartTimer(kUpgradeJob, building->Id, building->NeedTime);
  player.Send(Queues(player));
  return {.RetCode = BuildingUpgradeRetCode::UpSuceess, .BuildingData = building};
}

void FinishUpgrade(Player& player, int64_t land) {
  player.State<UpgradesCharged>().charged.erase(static_cast<int>(land));
  const auto building = FindBuilding(player, static_cast<int>(land));
  if (!building) return;
  const int at = building->State.IndexOf(BuildingState::BdstUpgrade);
  if (at < 0) return;
  building->State.RemoveAt(at);
  BankStore(player, *building, building->NeedTime);
  building->Level += 1;
  building->NeedTime = 0;
  building->TotalTime = 0;
  building->Help = 0;
  GrantUpgradeExperience(player, *building);
  player.Send(SC_UpgradeResult{.RetCode = UpgradeResultRetCode::UprSuccess, .BuildingData = building});
  player.Send(Queues(player));
  SendPower(player);
  player.Did(Deed::Kind::BuildingLevel, building->BuildingType, building->Level);
}

// The seconds one piece of a speed-up item takes off: the second comma part of its Data.
int64_t ItemSeconds(const ItemDefine& row) {
  const auto comma = row.Data.find(',');
  if (comma == std::string::npos) return 0;
  try {
    return std::stoll(row.Data.substr(comma + 1));
  } catch (const std::exception&) {
    return 0;
  }
}

// Without an item, the upgrade finishes when the player's free-build bonus covers what is left; item 10 finishes it
// for the gold that the time left is worth; another item takes its seconds off for each piece used.
SC_BuildingSpeedUp SpeedUp(Player& player, const CS_BuildingSpeedUp& request) {
  const auto building = FindBuilding(player, request.Id);
  if (!building || !building->State.Contains(BuildingState::BdstUpgrade)) return {};
  const int64_t left = std::max<int64_t>(building->NeedTime - Now(), 0);
  if (request.ItemId == 0) {
    constexpr int kBuildFreeTime = 3;
    const auto& buffs = player.State<SC_Additives>().All;
    const auto free = buffs.Find([](const Ptr<Additive>& buff) { return buff->Type == kBuildFreeTime; });
    if (!free || left > free->Value * kSecond) return {};
    building->NeedTime = Now();
  } else if (request.ItemId == kGold) {
    if (!player.Charge(kGold, GoldForTime(static_cast<float>(left / kSecond)))) return {};
    building->NeedTime = Now();
  } else {
    const auto row = FindRow(&ItemDefine::Id, request.ItemId);
    const int64_t seconds = row ? ItemSeconds(*row) : 0;
    if (seconds <= 0 || request.ItemNum < 1 || !player.Charge(request.ItemId, request.ItemNum)) return {};
    building->NeedTime = std::max(Now(), building->NeedTime - seconds * request.ItemNum * kSecond);
  }
  player.StartTimer(kUpgradeJob, building->Id, building->NeedTime);
  player.Send(Queues(player));
  Refresh(player, building);
  return {.RetCode = BuildingSpeedUpRet::BsuSuccess, .UpgradeTime = building->NeedTime};
}

// Whether a speed-up window lists the item among those it sells: the items of the buildings' speed-up lists, "id" or
// "id:1" each. Gold is spent there, not bought.
bool SoldToSpeedUp(int item) {
  if (item == kGold) return false;
  for (const auto& row : Rows<BuildingFunctionDefine>()) {
    for (const auto& entry : game::Split(row->Speeditem, ',')) {
      const auto parts = game::Split(entry, ':');
      if (!parts.empty() && game::TryParseInt(game::Trim(parts[0])) == item) return true;
    }
  }
  return false;
}

// A speed-up item bought with gold, to be used at once: the window's buy button takes one at a time.
SC_FastBuyItem FastBuyItem(Player& player, const CS_FastBuyItem& request) {
  return {.Result = player.BuyWithGold(request.ItemId, request.ItemNum) ? 1 : 0};
}

// The missing resources of an upgrade, priced by their worth in gold as the client prices them. No reply: the
// resources that change are pushed.
void BuyManyRes(Player& player, const CS_BuyManyRes& request) {
  float worth = 0;
  Goods bought;
  for (const auto& res : request.Res) {
    worth += static_cast<float>(res->ResNum) * RowById<ItemDefine>(res->ResId).Cost;
    bought.push_back({res->ResId, res->ResNum});
  }
  const auto price = static_cast<int64_t>(std::ceil(worth / RowById<ItemDefine>(kGold).Cost));
  if (bought.empty() || !player.Charge(kGold, price)) return;
  player.Grant(bought);
}

SC_CancelBuildingUpgrade Cancel(Player& player, const CS_CancelBuildingUpgrade& request) {
  const auto building = FindBuilding(player, request.Id);
  if (!building) return {};
  const int at = building->State.IndexOf(BuildingState::BdstUpgrade);
  if (at >= 0) {
    building->State.RemoveAt(at);
    building->NeedTime = 0;
    building->Help = 0;
    player.CancelTimer(kUpgradeJob, building->Id);
    // What the upgrade was charged comes back, as the cancel's question says; an upgrade ordered before its charge
    // was kept gives back its price as it stands.
    auto& charged = player.State<UpgradesCharged>().charged;
    if (const auto kept = charged.find(building->Id); kept != charged.end()) {
      player.Grant(kept->second.empty() ? Goods() : Goods(kept->second));
      charged.erase(kept);
    } else if (const auto row = LevelRow(*building)) {
      player.Grant(ResourcesOf(player, *row));
    }
    player.Send(Queues(player));
    Refresh(player, building);
  }
  return {.BuildingData = building};
}

SC_Build Build(Player& player, const CS_Build& request) {
  const auto land = FindLand(player, request.Id);
  const auto space = FindRow(&BuildingSpaceConfigDefine::Id, request.Id);
  if (!land || !space || land->DefaultUnlock <= 0) return {.RetCode = BuildRetCode::BdUnLock};
  if (land->DefaultBuildID >= kFirstBuildingType || FindBuilding(player, request.Id)) {
    return {.RetCode = BuildRetCode::BdOtherError};
  }
  // A building rises at level 1 for nothing, as the choice list names no price: its level-1 row is what raising it
  // to level 2 costs, which the upgrade window charges.
  const auto building =
      New<BuildingData>(BuildingData{.Id = request.Id, .BuildingType = request.BuildingType, .Level = 1});
  land->DefaultBuildID = request.BuildingType;
  City(player).BuildingData.push_back(building);
  if (HarvestedResource(request.BuildingType) != 0) {
    StartHarvest(player, request.Id, Now());
    const auto point = City(player).Res.Find([&](const Ptr<HandResData>& res) { return res->Pos == request.Id; });
    player.Send(SC_FreshHandResInfo{.Info = {point}});
  }
  SendPower(player);
  return {.RetCode = BuildRetCode::BdSuccess, .BuildingData = building, .LandData = land};
}

bool Remove(Player& player, const CS_RemoveResBuild& request) {
  const auto building = FindBuilding(player, request.Pos);
  const auto space = FindRow(&BuildingSpaceConfigDefine::Id, request.Pos);
  if (!building || !space || space->Remove == 0 || building->State.Contains(BuildingState::BdstUpgrade)) return false;
  auto& buildings = City(player).BuildingData;
  buildings.RemoveAt(buildings.IndexOf(building));
  if (const auto land = FindLand(player, request.Pos)) land->DefaultBuildID = kRemovedType;
  building->BuildingType = kRemovedType;
  Refresh(player, building);
  SendPower(player);
  return true;
}

SC_UnlockLand UnlockLand(Player& player, const CS_UnlockLand& request) {
  const auto land = FindLand(player, request.Id);
  const auto space = FindRow(&BuildingSpaceConfigDefine::Id, request.Id);
  if (!land || !space || land->DefaultUnlock > 0) return {.Result = 0};
  if (space->UnlockConditionType == 2) {
    const bool met = City(player).BuildingData.Find([&](const Ptr<BuildingData>& data) {
      return data->BuildingType == space->UnlockNeedBuildingID && data->Level >= space->UnlockValue;
    }) != nullptr;
    if (!met) return {.Result = 0};
  }
  land->DefaultUnlock = 1;
  return {.Result = 1, .LandData = land};
}

// The south-east fields lie in space 2, which the city opens once its hall stands at level 3 (in place of the office
// rank that the game asks for).
constexpr int kSpaceTwoLands[] = {120, 121};
constexpr int kSpaceTwoHallLevel = 3;

SC_UnlockSpace UnlockSpace(Player& player, const CS_UnlockSpace& request) {
  SC_UnlockSpace reply{.Result = 0, .Space = request.Space};
  auto& city = City(player);
  const auto hall = city.BuildingData.Find([](const Ptr<BuildingData>& data) { return data->BuildingType == 1001; });
  if (request.Space != UnlockSpaceNum::Two || city.Space.Contains(2) || !hall || hall->Level < kSpaceTwoHallLevel) {
    return reply;
  }
  city.Space.push_back(2);
  for (const int id : kSpaceTwoLands) {
    if (const auto land = FindLand(player, id)) {
      land->DefaultUnlock = 1;
      reply.Land.push_back(land);
    }
  }
  reply.Result = 1;
  return reply;
}

// What an army's slot says it is doing: going out to a point, gathering or fighting there, or coming home.
QueueState QueueStateOf(const SC_PushArmyOne& march) {
  switch (static_cast<ArmyState>(march.State)) {
    case ArmyState::GoBack: return QueueState::QsBack;
    case ArmyState::GatherOccupy: return QueueState::QsSearch;
    case ArmyState::UsualFight: return QueueState::QsAttMon;
    case ArmyState::GoOut:
      return march.TroopType == static_cast<int>(TroopType::ToGather) ? QueueState::QsSearchGo : QueueState::QsMarch;
    default: return QueueState::QsMarch;
  }
}

// ---- What the city's windows offer.

bool OwnBuilding(Player& player, int64_t land) { return FindBuilding(player, static_cast<int>(land)) != nullptr; }
// The upgrade window opens on a building below its top level (at the top it closes, saying so).
bool BelowItsTopLevel(Player& player, int64_t land) {
  const auto building = FindBuilding(player, static_cast<int>(land));
  return building && building->Level < RowById<BuildingConfigDefine>(building->BuildingType).Maxlevel;
}
// The upgrade window lists what the level to reach needs to stand first, from that level's row, and while one is
// missing its buttons show this tip.
constexpr int kConditionsUnmetTip = 20019;
bool UpgradeNeedsMet(Player& player, const CS_BuildingUpgrade& request) {
  const auto building = FindBuilding(player, request.Id);
  const auto next = FindRow<BuildingTimeDefine>([&](const BuildingTimeDefine& candidate) {
    return candidate.Type == building->BuildingType && candidate.Level == building->Level + 1;
  });
  return !next || NeedsMet(player, *next);
}
bool Upgrading(Player& player, int64_t land) {
  const auto building = FindBuilding(player, static_cast<int>(land));
  return building && building->State.Contains(BuildingState::BdstUpgrade);
}
// A plot of the city, open and empty: the choice list of what may rise there.
bool EmptyPlot(Player& player, int64_t land) {
  const auto plot = FindLand(player, static_cast<int>(land));
  return plot && plot->DefaultUnlock > 0 && plot->DefaultBuildID < kFirstBuildingType &&
         !FindBuilding(player, static_cast<int>(land));
}
// A refusal says why, as the rule's own codes do: the plot locked or taken, or a type that its list does not offer.
SC_Build BuildRefused(Player& player, const CS_Build& request) {
  const auto plot = FindLand(player, request.Id);
  if (!plot || plot->DefaultUnlock <= 0) return {.RetCode = BuildRetCode::BdUnLock};
  if (!EmptyPlot(player, request.Id)) return {.RetCode = BuildRetCode::BdOtherError};
  return {.RetCode = BuildRetCode::BdTypeError};
}

// What the plot's choice list offers, as its window reads it: a type of the plot's list whose row is open.
Verdict BuildableThere(Player& player, const CS_Build& request, int64_t type) {
  const auto space = FindRow(&BuildingSpaceConfigDefine::Id, request.Id);
  if (!space || !game::building_choice::ChoiceOf(*space).Contains(static_cast<int>(type))) {
    return Refuse("a type that the plot's list does not offer");
  }
  const auto row = FindRow(&BuildingConfigDefine::Id, static_cast<int>(type));
  return Unless(
      row && game::building_choice::Unlocked(*row,
                                             [&](int32_t needed) {
                                               int level = 0;
                                               for (const auto& other : City(player).BuildingData) {
                                                 if (game::dispatch_order::TypeMatches(other->BuildingType, needed))
                                                   level = std::max(level, other->Level);
                                               }
                                               return level;
                                             }),
      "a type that the plot's list shows locked");
}
// A building whose menu offers tearing down: its plot allows it, and no upgrade runs.
bool Removable(Player& player, int64_t land) {
  const auto space = FindRow(&BuildingSpaceConfigDefine::Id, static_cast<int>(land));
  return space && space->Remove != 0 && OwnBuilding(player, land) && !Upgrading(player, land);
}
bool LockedPlot(Player& player, int64_t land) {
  const auto plot = FindLand(player, static_cast<int>(land));
  return plot && plot->DefaultUnlock <= 0 && FindRow(&BuildingSpaceConfigDefine::Id, static_cast<int>(land));
}
bool TimedSlot(Player&, int64_t slot) {
  const auto row = FindRow(&QueueConfigDefine::Id, static_cast<int>(slot));
  return row && row->IsTime == 1;
}
// The upgrade's speed-up menu: 0 is its free button, gold finishes, and the items of its list.
constexpr int kUpgradeFunction = 2;
Verdict ListedForUpgrade(Player& player, int64_t item) {
  if (item == 0) return Pass();
  if (!ListedToSpeedUp(kUpgradeFunction, item)) return Refuse("an item that the upgrade's speed-up does not list");
  return Unless(item == kGold || player.Count(static_cast<int>(item)) >= 1, "an item not held");
}
int64_t UpgradeItemsToSpend(Player& player, const CS_BuildingSpeedUp& request) {
  if (request.ItemId == 0) return 0;
  return request.ItemId == kGold ? 1 : player.Count(request.ItemId);
}
// The resources that an upgrade's cost names, which its window buys the rest of.
constexpr int64_t kMostResourcesBought = 1'000'000'000;

}  // namespace

bool HelpUpgrade(Player& player, int32_t land, int64_t seconds) {
  const auto building = FindBuilding(player, land);
  if (!building || !building->State.Contains(BuildingState::BdstUpgrade) || seconds <= 0) return false;
  building->NeedTime = std::max(Now(), building->NeedTime - seconds * kSecond);
  player.StartTimer(kUpgradeJob, building->Id, building->NeedTime);
  player.Send(Queues(player));
  Refresh(player, building);
  return true;
}

void SendPower(Player& player) {
  player.Data().Power = CityPower(player);
  player.Send(SC_PlayerPower{.Power = player.Data().Power});
}

SC_Queues Queues(Player& player) {
  SC_Queues queues{.Type = 0};
  for (const auto& row : Rows<QueueConfigDefine>()) {
    queues.Info.push_back(
        New<QueueInfo>(QueueInfo{.Id = row->Id,
                                 .State = SlotUsable(player, *row) ? 0 : 1,
                                 .Overtime = row->IsTime == 1 ? player.State<TimedQueues>().boughtUntil : 0}));
  }
  for (const auto& building : City(player).BuildingData) {
    if (!building->State.Contains(BuildingState::BdstUpgrade)) continue;
    queues.Queues.push_back(New<Queue>(Queue{.State = QueueState::QsUpgrade,
                                             .TypeId = building->Id,
                                             .Time = building->NeedTime,
                                             .Type = QueueType::QtUpgrade,
                                             .TotalTime = building->TotalTime}));
  }
  if (const auto research = ResearchQueue(player)) queues.Queues.push_back(research);
  for (const auto& camp : player.State<SC_AllTrainCampInfo>().TrainDatas) {
    if (camp->NeedTime <= Now()) continue;
    queues.Queues.push_back(New<Queue>(Queue{.State = QueueState::QsTrain,
                                             .TypeId = camp->Position,
                                             .Time = camp->NeedTime,
                                             .Type = QueueType::QtTrain,
                                             .TotalTime = camp->TrainTime}));
  }
  // An army out on the map holds an army slot until it is home, which is how the client knows it busy.
  for (const auto& march : Marches(player).Armys) {
    if (!march || march->RoleId != player.Data().Id) continue;
    const int64_t left = std::max<int64_t>(0, int64_t{march->AllTime} - march->Percent);
    const std::optional<RallyTie> rally = RallyOf(player, march->ArmyId);
    QueueState state = QueueStateOf(*march);
    // A rally's army waits for the rally until the rally marches. The leader's queue finds the rally's details, where
    // the leader may call it off; a member's offers the recall, since the rally's details give a member nothing to do.
    if (rally && state == QueueState::QsMarch) {
      const bool toTarget = march->State == static_cast<int>(ArmyState::GoOut) && march->EndType != kPlayerCityScene;
      const bool leads = rally->leader == player.Data().Id;
      state = toTarget ? QueueState::QsMassGo : leads ? QueueState::QsMass : QueueState::QsAttWait;
    }
    queues.Queues.push_back(
        New<Queue>(Queue{.State = state,
                         .TypeId = march->ArmyId,
                         .Time = Now() + left,
                         .Type = QueueType::QtArmy,
                         .TotalTime = march->AllTime / 1000,
                         .ArmyQueueData = New<ArmyQueueData>(ArmyQueueData{.ArmyId = march->ArmyId,
                                                                           .Startx = march->Startx,
                                                                           .Starty = march->Starty,
                                                                           .StartType = march->StartType,
                                                                           .Endx = march->Endx,
                                                                           .Endy = march->Endy,
                                                                           .EndType = march->EndType,
                                                                           .Percent = march->Percent,
                                                                           .AllTime = march->AllTime,
                                                                           .State = march->State,
                                                                           .MassPlayerId = rally ? rally->leader : 0,
                                                                           .MassArmy = rally ? rally->army : 0,
                                                                           .MassId = rally ? rally->massId : 0})}));
  }
  for (auto& job : ErrandQueues(player)) queues.Queues.push_back(std::move(job));
  for (auto& job : TeamQueues(player)) queues.Queues.push_back(std::move(job));
  return queues;
}

// What the lord was last told of the armies away on jobs that no march shows: each army with the state of its job.
struct AwayTold {
  List<int64_t> jobs;
  SAVED(jobs);
};

List<int64_t> AwayJobs(Player& player) {
  List<int64_t> jobs;
  for (const auto& list : {ErrandQueues(player), TeamQueues(player)}) {
    for (const auto& job : list) jobs.push_back(int64_t{job->TypeId} * 100 + static_cast<int>(job->State));
  }
  return jobs;
}

// An army that leaves for such a job, moves on in it or comes home changes the army slots: the queues are pushed.
void PushAwayChanged(Player& player) {
  List<int64_t> jobs = AwayJobs(player);
  AwayTold& told = player.State<AwayTold>();
  if (jobs == told.jobs) return;
  told.jobs = std::move(jobs);
  player.Send(Queues(player));
}

// Soldiers trained, lost or healed and heroes gained or grown change the power wherever that happens: it is pushed once
// it differs from what the lord was last told.
void PushPowerChanged(Player& player) {
  if (CityPower(player) != player.Data().Power) SendPower(player);
}

SANDBOX_RULES(City) {
  rules.OnCreate(StartRole);
  rules.OnCreate([](Player& player) { player.Data().Power = CityPower(player); }, Order::Last);
  rules.BeforePush(PushPowerChanged);
  rules.BeforePush(PushAwayChanged);
  rules.OnLogin(SendCity, Order::Early);
  rules.On(Upgrade,
           Fields<CS_BuildingUpgrade>{
               {"Id", kind::Choice(BelowItsTopLevel).Named("building")},
               {"Mode", kind::OneOf({1, 2})},
               {"", kind::Needs("the buildings that the next level needs", UpgradeNeedsMet, kConditionsUnmetTip)},
           });
  rules.On(Cancel, Fields<CS_CancelBuildingUpgrade>{{"Id", kind::Choice(Upgrading).Named("building")}});
  rules.On(SpeedUp, Fields<CS_BuildingSpeedUp>{
                        {"Id", kind::Choice(Upgrading).Named("building")},
                        {"ItemId", kind::Choice(ListedForUpgrade, 0, kInt32Top).Named("item")},
                        {"ItemNum", kind::Count(0, kInt32Top, UpgradeItemsToSpend)},
                    });
  // The speed-up window's buy button buys one to use at once.
  rules.On(FastBuyItem, Fields<CS_FastBuyItem>{{"ItemId", kind::Choice([](Player&, int64_t item) {
                                                            return SoldToSpeedUp(static_cast<int>(item));
                                                          }).Named("item")},
                                               {"ItemNum", kind::OneOf({1})}});
  rules.On(BuyManyRes, Fields<CS_BuyManyRes>{
                           {"Res", kind::Entries(5).NotEmpty()},
                           {"Res.ResId", kind::OneOf({kCopper, kFood, kWood, kStone, kIron}).Once()},
                           {"Res.ResNum", kind::Count(1, kMostResourcesBought)},
                       });
  rules.On(Build,
           Fields<CS_Build>{{"Id", kind::Choice(EmptyPlot).Named("place")},
                            {"BuildingType", kind::Choice(BuildableThere, 1, kInt32Top)}},
           BuildRefused);
  rules.On(Remove, Fields<CS_RemoveResBuild>{{"Pos", kind::Choice(Removable).Named("building")}});
  rules.On(UnlockLand, Fields<CS_UnlockLand>{{"Id", kind::Choice(LockedPlot).Named("place")}});
  rules.On(BuyTimeQueue, Fields<CS_BuyTimeQueue>{{"QueueId", kind::Choice(TimedSlot)}});
  rules.On(HandRes, Fields<CS_HandRes>{{"ResType", kind::OneOf({kCopper, kFood, kWood, kStone, kIron})}});
  rules.On(UnlockSpace, Fields<CS_UnlockSpace>{{"Space", kind::OneOf({static_cast<int>(UnlockSpaceNum::Two)})}});
  rules.OnTimer(std::string(kUpgradeJob), FinishUpgrade);
  rules.BeforePush(SettleYieldsNow);
}

}  // namespace sandbox
