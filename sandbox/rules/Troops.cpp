// The player's troops, the four training camps and those of second cities: a batch is charged when ordered and
// credited as the lord's idle soldiers when its timer ends; a cancel gives the cost back, and gold or speed-up items
// shorten it. A second city trains only while the player holds it. "wound 1001 50" turns idle soldiers into wounded
// ones.

#include "sandbox/rules/Troops.h"

#include <cmath>
#include <map>
#include <optional>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/army/TrainingCamp.h"
#include "config/city/Facilities.h"
#include "config/items/Items.h"
#include "config/worldmap/Map.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Training.h"
#include "protocol/worldmap/SystemArmies.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr std::string_view kTrainingJob = "training";
constexpr std::string_view kSecondCityJob = "secondcity";
constexpr int kFirstCampType = 10021, kLastCampType = 10024;

SC_SoldInfo& Troops(Player& player) { return player.State<SC_SoldInfo>(); }
SC_AllTrainCampInfo& Camps(Player& player) { return player.State<SC_AllTrainCampInfo>(); }

Ptr<BuildingData> Building(Player& player, int land) {
  return player.State<SC_TerritoryInfo>().BuildingData.Find([&](const Ptr<BuildingData>& b) { return b->Id == land; });
}

Ptr<TrainingCampData> Camp(Player& player, int land) {
  return Camps(player).TrainDatas.Find([&](const Ptr<TrainingCampData>& c) { return c->Position == land; });
}

// Every camp the city has gets a record, so that each can be shown before it first trains.
void AddMissingCamps(Player& player) {
  for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
    if (building->BuildingType < kFirstCampType || building->BuildingType > kLastCampType) continue;
    if (!Camp(player, building->Id)) {
      Camps(player).TrainDatas.push_back(New<TrainingCampData>(TrainingCampData{.Position = building->Id}));
    }
  }
}

// The soldiers and armies are the army rules' to send.
void SendCamps(Player& player) {
  AddMissingCamps(player);
  player.Send(Camps(player));
}

void EndBatch(const Ptr<TrainingCampData>& camp, const Ptr<BuildingData>& building) {
  const int at = building->State.IndexOf(BuildingState::BdstTrain);
  if (at >= 0) building->State.RemoveAt(at);
  building->NeedTime = 0;
  camp->NeedTime = 0;
}

// What each camp's running batch was charged, by land, in the form of a table cell: a cancel gives back that, the
// cost after the player's bonuses, and not the table's price.
struct BatchesCharged {
  std::map<int, std::string> charged;
  SAVED(charged);
};

void KeepCharge(Player& player, int land, const Goods& charged) {
  player.State<BatchesCharged>().charged[land] = charged.ToString();
}

std::optional<Goods> TakeCharge(Player& player, int land) {
  auto& charged = player.State<BatchesCharged>().charged;
  const auto found = charged.find(land);
  if (found == charged.end()) return std::nullopt;
  const std::string cell = found->second;
  charged.erase(found);
  return cell.empty() ? Goods() : Goods(cell);
}

// A batch of 0 cancels the running one and gives back what it was charged.
SC_Training CancelBatch(Player& player, const Ptr<TrainingCampData>& camp, const Ptr<BuildingData>& building) {
  const auto kind = FindRow(&SoldierDefine::Id, camp->SoldId);
  if (!kind || camp->NeedTime <= Now()) return {};
  // A batch ordered before its charge was kept gives back the table's price.
  player.Grant(TakeCharge(player, camp->Position).value_or(Goods(kind->MakeConsume) * camp->Produce));
  player.CancelTimer(std::string(kTrainingJob), camp->Position);
  EndBatch(camp, building);
  camp->SoldId = 0;
  camp->Produce = 0;
  player.Send(Queues(player));
  return {.Result = 1, .BuildingData = building, .TrainData = camp};
}

// The lord gains the kind's experience for each soldier trained.
void GrantTrainingExperience(Player& player, const SoldierDefine& kind, int count) {
  const auto experience = static_cast<int64_t>(kind.Expratio * static_cast<float>(count) + 0.5f);
  if (experience > 0) player.Grant(kPlayerExp, experience);
}

// What a batch costs as the training window shows it: the resources less the player's cost bonuses, and the time
// less the time bonuses and the share of the hero posted in the camp, in seconds that need not be whole. The window
// shows a cost with its fraction; each is taken rounded down, so that no more is taken than was shown.
struct BatchPrice {
  Goods resources;
  float seconds = 0;
};

BatchPrice PriceOf(Player& player, const SoldierDefine& kind, int count, int land) {
  const Bonus cost = BonusOf(player, bonus::kTrainCost);
  const float factor = 1.0f - (cost.rate + TypeBonusOf(player, bonus::kTrainCostOfFirstType, kind.Type).rate);
  BatchPrice price;
  for (const Amount& amount : Goods(kind.MakeConsume)) {
    const float plain = static_cast<float>(amount.count) * static_cast<float>(count);
    price.resources.push_back({amount.item, static_cast<int64_t>(std::floor(
                                                std::max(factor * plain - static_cast<float>(cost.flat), 0.0f)))});
  }
  const Bonus all = BonusOf(player, bonus::kTrainTime);
  const Bonus own = TypeBonusOf(player, bonus::kTrainTimeOfFirstType, kind.Type);
  const float seconds =
      kind.MakeTime * static_cast<float>(count) / (own.rate + all.rate + LandBonus(player, land) + 1.0f) -
      (static_cast<float>(own.flat) + static_cast<float>(all.flat));
  price.seconds = std::max(seconds, 0.0f);
  return price;
}

// Training at once pays the resources and the gold worth of the batch's time, and the soldiers stand ready.
SC_Training TrainAtOnce(Player& player, const SoldierDefine& kind, const CS_Training& request,
                        const Ptr<TrainingCampData>& camp, const Ptr<BuildingData>& building) {
  BatchPrice price = PriceOf(player, kind, request.Produce, request.Position);
  price.resources.push_back({kGold, GoldForTime(price.seconds)});
  if (!player.Charge(price.resources)) return {};
  ChangeTroops(Troops(player).SoldInfo, kind.Id, request.Produce);
  GrantTrainingExperience(player, kind, request.Produce);
  player.Did(Deed::Kind::TroopsTrained, kind.Id, request.Produce);
  player.Send(Troops(player));
  return {.Result = 1, .BuildingData = building, .TrainData = camp};
}

// The most soldiers of a kind that a camp of that level trains in a batch, as its slider's top: the camp level row's
// limit raised by the batch bonuses of the kind's type and of all soldiers.
int32_t BatchLimit(Player& player, const SoldierDefine& kind, int campLevel) {
  const auto row = FindRow(&BuildingTrainCampDefine::BuildLevel, campLevel);
  const Bonus own = TypeBonusOf(player, bonus::kTrainNumOfFirstType, kind.Type);
  const Bonus all = BonusOf(player, bonus::kTrainNum);
  return game::training_camp::BatchLimit(row ? row->TrainLimit : 0, {own.rate, own.flat}, {all.rate, all.flat});
}

SC_Training Train(Player& player, const CS_Training& request) {
  const auto building = Building(player, request.Position);
  const auto camp = Camp(player, request.Position);
  if (building && camp && request.Produce == 0) return CancelBatch(player, camp, building);
  const auto kind = FindRow(&SoldierDefine::Id, request.Id);
  if (!building || !camp || !kind || request.Produce <= 0) return {};
  if (camp->NeedTime > Now() || building->Level < kind->Unlock) return {};
  if (request.Produce > BatchLimit(player, *kind, building->Level)) return {};
  if (request.TrainMode == 1) return TrainAtOnce(player, *kind, request, camp, building);
  const BatchPrice price = PriceOf(player, *kind, request.Produce, request.Position);
  if (!player.Charge(price.resources)) return {};
  KeepCharge(player, camp->Position, price.resources);
  const auto seconds = static_cast<int64_t>(price.seconds);
  camp->SoldId = kind->Id;
  camp->Produce = request.Produce;
  camp->TrainTime = static_cast<int32_t>(seconds);
  camp->NeedTime = Now() + seconds * kSecond;
  if (!building->State.Contains(BuildingState::BdstTrain)) building->State.push_back(BuildingState::BdstTrain);
  building->NeedTime = camp->NeedTime;
  player.StartTimer(kTrainingJob, camp->Position, camp->NeedTime);
  player.Send(Queues(player));
  return {.Result = 1, .BuildingData = building, .TrainData = camp};
}

void FinishTraining(Player& player, int64_t land) {
  const auto camp = Camp(player, static_cast<int>(land));
  const auto building = Building(player, static_cast<int>(land));
  if (!camp || !building || camp->SoldId == 0) return;
  TakeCharge(player, camp->Position);
  ChangeTroops(Troops(player).SoldInfo, camp->SoldId, camp->Produce);
  GrantTrainingExperience(player, RowById<SoldierDefine>(camp->SoldId), camp->Produce);
  player.Did(Deed::Kind::TroopsTrained, camp->SoldId, camp->Produce);
  EndBatch(camp, building);
  player.Send(Troops(player));
  player.Send(SC_TrainingResult{.TrainData = camp, .BuildingData = building});
  player.Send(Queues(player));
}

// Gold (item 10) finishes the batch for the worth of the time left; a speed-up item takes off its seconds per piece.
SC_TrainingSpeedUp SpeedUp(Player& player, const CS_TrainingSpeedUp& request) {
  constexpr int kGoldFinish = 10;
  const auto camp = Camp(player, request.Position);
  const int64_t left = (camp->NeedTime - Now()) / kSecond;  // whole seconds, as the window counts them
  if (request.ItemId == kGoldFinish) {
    if (!player.Charge(kGold, GoldForTime(static_cast<float>(left)))) return {};
    camp->NeedTime = Now();
  } else {
    const auto item = FindRow(&ItemDefine::Id, request.ItemId);
    const auto parts = item ? game::Split(item->Data, ',') : List<std::string>{};
    const int seconds = parts.Count() >= 2 ? game::TryParseInt(parts[1]).value_or(0) : 0;
    if (seconds <= 0 || request.Num <= 0 || !player.Charge(request.ItemId, request.Num)) return {};
    camp->NeedTime = std::max(Now(), camp->NeedTime - static_cast<int64_t>(seconds) * request.Num * kSecond);
  }
  if (const auto building = Building(player, camp->Position)) building->NeedTime = camp->NeedTime;
  player.StartTimer(std::string(kTrainingJob), camp->Position, camp->NeedTime);
  player.Send(Queues(player));
  return {.RetCode = 1, .UpgradeTime = camp->NeedTime};
}

// "wound <kind> <count>"
void Wound(Player& player, const List<std::string>& arguments) {
  const int kind = game::ParseInt(arguments.at(0));
  const int count = game::ParseInt(arguments.at(1));
  const int wounded = std::min(count, TroopCount(Troops(player).SoldInfo, kind));
  ChangeTroops(Troops(player).SoldInfo, kind, -wounded);
  ChangeTroops(Troops(player).SoldInjured, kind, wounded);
  player.Send(Troops(player));
}

// The second cities that the player has asked about, by city id: one camp a soldier type, on lands 102 to 105.
struct SecondCities {
  std::map<int, SC_CitySimulate> cities;
  SAVED(cities);
};

// A city gathers only while held: its period begins no earlier than its taking, and anew each time a city not held
// is looked at.
SC_CitySimulate& SecondCity(Player& player, int cityId) {
  auto& cities = player.State<SecondCities>().cities;
  const auto [city, added] = cities.try_emplace(cityId, SC_CitySimulate{.CityId = cityId, .StartTime = Now()});
  if (added) {
    constexpr int kFirstCampLand = 102, kLastCampLand = 105;
    for (int land = kFirstCampLand; land <= kLastCampLand; ++land) {
      city->second.Camps.push_back(New<CitySimulateCamp>(CitySimulateCamp{.Pos = land}));
    }
  }
  const std::optional<int64_t> held = HeldSince(player, cityId);
  city->second.StartTime = held ? std::max(city->second.StartTime, *held) : Now();
  return city->second;
}

// A second city's batch is timed by its city and camp.
int64_t SecondCityKey(int cityId, int land) { return int64_t{cityId} * 1000 + land; }

// The batch's soldiers join the lord's idle troops, which the city's camp window counts, as a main camp's do.
void FinishSecondCityBatch(Player& player, int64_t key) {
  const auto found = player.State<SecondCities>().cities.find(static_cast<int>(key / 1000));
  if (found == player.State<SecondCities>().cities.end()) return;
  SC_CitySimulate& city = found->second;
  const auto camp =
      city.Camps.Find([&](const Ptr<CitySimulateCamp>& c) { return c->Pos == static_cast<int>(key % 1000); });
  if (!camp || camp->SoldId == 0) return;
  const auto kind = FindRow(&SoldierDefine::Id, camp->SoldId);
  if (kind) {
    ChangeTroops(Troops(player).SoldInfo, kind->Id, camp->SoldNum);
    GrantTrainingExperience(player, *kind, camp->SoldNum);
    player.Did(Deed::Kind::TroopsTrained, kind->Id, camp->SoldNum);
    player.Send(Troops(player));
  }
  *camp = CitySimulateCamp{.Pos = camp->Pos};
  player.Send(city);
}

// The soldier type that a second city's camp trains, by its land: 102 horse, 103 blade, 104 spear, 105 bow.
int SecondCityCampType(int land) {
  switch (land) {
    case 102: return 4;
    case 103: return 1;
    case 104: return 2;
    case 105: return 3;
    default: return 0;
  }
}

// From the player's resources, as the camp window's check of them expects, at an idle camp. The gate has held the
// city, the camp's kind and the count to what the window offers.
void TrainInSecondCity(Player& player, const CS_CitySimulateCampMake& request) {
  SC_CitySimulate& city = SecondCity(player, request.CityId);
  const auto camp = city.Camps.Find([&](const Ptr<CitySimulateCamp>& c) { return c->Pos == request.Pos; });
  const SoldierDefine& kind = RowById<SoldierDefine>(request.SoldId);
  if (!camp || camp->SoldId != 0 || !player.Charge(Goods(kind.MakeConsume) * request.SoldNum)) {
    return player.Send(SC_OperState{.MsgId = CS_CitySimulateCampMake::kMsgId});
  }
  const auto seconds = static_cast<int64_t>(kind.MakeTime * static_cast<float>(request.SoldNum));
  *camp = CitySimulateCamp{.Pos = camp->Pos,
                           .StartTime = Now(),
                           .EndTime = Now() + seconds * kSecond,
                           .SoldId = kind.Id,
                           .SoldNum = request.SoldNum};
  player.StartTimer(kSecondCityJob, SecondCityKey(request.CityId, camp->Pos), camp->EndTime);
  player.Send(city);
}

// A batch kept from before its timer was started ends by the clock too, before any request reads its city.
void FinishBatchesKeptWithoutTimers(Player& player) {
  if (!player.Has<SecondCities>()) return;
  List<int64_t> due;
  for (const auto& [cityId, city] : player.State<SecondCities>().cities) {
    for (const auto& camp : city.Camps) {
      if (camp && camp->SoldId != 0 && camp->EndTime <= Now()) due.push_back(SecondCityKey(cityId, camp->Pos));
    }
  }
  for (const int64_t key : due) FinishSecondCityBatch(player, key);
}

// A held city's record begins as it is taken; an older file's, before its next request. Its window's look only reads.
void BeginSecondCities(Player& player) {
  for (const int cityId : CitiesHeld(player)) SecondCity(player, cityId);
}

SC_CitySimulate SeeSecondCity(Player& player, const CS_CitySimulate& request) {
  return SecondCity(player, request.CityId);
}

// What a held second city gathers an hour: copper, and each of food, wood, stone and iron.
constexpr int64_t kSecondCityCopper = 500, kSecondCityResource = 2'000;

// The resources the city gathered since its period began, at its rates for the time that passed, once the wait is
// over; a new period begins. The gate has held the city to one that the lord holds; a refusal answers with an empty
// record, as the window awaits one.
SC_CitySimulate CollectSecondCity(Player& player, const CS_CitySimulateRes& request) {
  SC_CitySimulate& city = SecondCity(player, request.CityId);
  const int64_t gathering = Now() - city.StartTime;
  if (gathering / kSecond >= OnlyRow<GlobalConfigDefine>().HandResWaitTime) {
    for (const int item : {12, 13, 14, 15, 16}) {
      const int64_t rate = item == 12 ? kSecondCityCopper : kSecondCityResource;
      if (const int64_t gathered = rate * gathering / kHour; gathered > 0) player.Grant(item, gathered);
    }
    city.StartTime = Now();
  }
  return city;
}

bool HoldsTheCity(Player& player, int64_t city) { return HoldsCity(player, static_cast<int>(city)); }

bool IsCamp(Player& player, int64_t land) {
  const auto building = Building(player, static_cast<int>(land));
  return building && building->BuildingType >= kFirstCampType && building->BuildingType <= kLastCampType;
}

// A kind that the camp's list shows, unlocked by the camp's level; a cancel names none.
Verdict TrainedByTheCamp(Player& player, const CS_Training& request, int64_t soldier) {
  if (request.Produce == 0) return Pass();
  const auto kind = FindRow(&SoldierDefine::Id, static_cast<int>(soldier));
  const auto building = Building(player, request.Position);
  if (!kind || !building || CampTypeOf(kind->Type) != building->BuildingType) return Refuse("not of the camp's list");
  return Unless(building->Level >= kind->Unlock, "a soldier that the camp's level leaves locked");
}

// The city's level, which its camps' lists and sliders go by.
int SecondCityLevel(int cityId) {
  const auto row = FindRow(&MapCityDefine::Id, cityId);
  return row ? row->CityLv : 0;
}

// A kind that the city's camp lists (those of the camp's type with a figure), unlocked by the city's level.
Verdict ListedBySecondCityCamp(Player&, const CS_CitySimulateCampMake& request, int64_t soldier) {
  const auto kind = FindRow(&SoldierDefine::Id, static_cast<int>(soldier));
  if (!kind || kind->Type != SecondCityCampType(request.Pos) || game::Trim(kind->BattleModel).empty()) {
    return Refuse("not of the camp's list");
  }
  return Unless(kind->Unlock <= SecondCityLevel(request.CityId), "a soldier that the city's level leaves locked");
}

// The top of the second city's slider: its camp's batch limit at the city's level.
int64_t SecondCityBatchTop(Player& player, const CS_CitySimulateCampMake& request) {
  return BatchLimit(player, RowById<SoldierDefine>(request.SoldId), SecondCityLevel(request.CityId));
}

// The speed-up menu opens on a batch under way.
bool TrainingNow(Player& player, int64_t land) {
  const auto camp = Camp(player, static_cast<int>(land));
  return IsCamp(player, land) && camp && camp->NeedTime > Now();
}

int64_t BatchTop(Player& player, const CS_Training& request) {
  const auto kind = FindRow(&SoldierDefine::Id, request.Id);
  const auto building = Building(player, request.Position);
  return kind && building ? BatchLimit(player, *kind, building->Level) : 0;
}

constexpr int kTrainingFunction = 4;

// Gold finishes the batch at once; an item is used as many times as the player holds it.
int64_t ItemsToSpend(Player& player, const CS_TrainingSpeedUp& request) {
  return request.ItemId == kGold ? 1 : player.Count(request.ItemId);
}

}  // namespace

void BeginSecondCity(Player& player, int cityId) { SecondCity(player, cityId); }

SANDBOX_RULES(Troops) {
  rules.OnUpkeep(FinishBatchesKeptWithoutTimers);
  rules.OnUpkeep(BeginSecondCities);
  // The second city's window opens from the menu of a stronghold that the lord holds.
  rules.On(SeeSecondCity, Fields<CS_CitySimulate>{{"CityId", kind::Other("city", HoldsTheCity, kInt32Top)}});
  // Its gate holds it to a city the lord holds, whose period began when he took it: the look only reads.
  rules.Reads<CS_CitySimulate>();
  rules.On(TrainInSecondCity, Fields<CS_CitySimulateCampMake>{
                                  {"CityId", kind::Other("city", HoldsTheCity, kInt32Top)},
                                  {"Pos", kind::OneOf({102, 103, 104, 105})},
                                  {"SoldId", kind::Choice(ListedBySecondCityCamp).Named("soldiers")},
                                  {"SoldNum", kind::Count(1, kMostInABatch, SecondCityBatchTop)},
                              });
  rules.On(CollectSecondCity, Fields<CS_CitySimulateRes>{{"CityId", kind::Other("city", HoldsTheCity, kInt32Top)}});
  rules.On(Train, Fields<CS_Training>{
                      {"Position", kind::Choice(IsCamp).Named("building")},
                      // 0 trains nothing: it cancels the running batch.
                      {"Produce", kind::Count(0, kMostInABatch, BatchTop)},
                      {"Id", kind::Choice(TrainedByTheCamp).Named("soldiers")},
                      {"TrainMode", kind::OneOf({0, 1})},
                  });
  rules.On(SpeedUp, Fields<CS_TrainingSpeedUp>{
                        {"Position", kind::Choice(TrainingNow).Named("building")},
                        {"ItemId", kind::SpeedUpItem(kTrainingFunction)},
                        {"Num", kind::Count(1, kInt32Top, ItemsToSpend)},
                    });
  rules.OnTimer(std::string(kTrainingJob), FinishTraining);
  rules.OnTimer(std::string(kSecondCityJob), FinishSecondCityBatch);
  rules.OnLogin(SendCamps);
  rules.OnCommand("wound", Wound);
}

}  // namespace sandbox
