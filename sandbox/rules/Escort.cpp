// Caravans and ruins. The lord's own cart: an offer of four carts that a writ or gold renews, a destination a cart, a
// deposit held while the cart is on the road, and its reward when it arrives. Three carts of stand-in lords travel
// near the lord's city and may each be robbed once a day; a stranger guild's caravan passes by his city twenty minutes
// after he comes into the game, and again two hours after each has passed ("guildcart" sends one at once).
// The escorts and robberies are the day's, and come back at midnight. A ruins site stands near the city: its four
// targets carry star grades that a refresh re-rolls, an army explores one for ten minutes and brings the finds of its
// grade home, and a recall turns it back empty-handed.
#include <algorithm>
#include <array>
#include <map>

#include "config/app/Global.h"
#include "config/events/WorldTrend.h"
#include "config/items/Items.h"
#include "config/worldmap/Expeditions.h"
#include "config/worldmap/Map.h"
#include "protocol/app/Session.h"
#include "protocol/guild/Carts.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Relics.h"
#include "sandbox/core/Faces.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr const char* kEscortJob = "escort";
constexpr const char* kRuinsJob = "ruins";
constexpr int kCars = 4, kCarTypes = 5, kGrades = 4, kTargets = 4, kMaxStars = 3;
constexpr int kWrit = 2005001;
constexpr int64_t kExploreTime = 10 * kMinute;
// Ruins stand on the map as a kind of NPC, drawn from their row of the NPC table.
constexpr int kNpcScene = 14, kRuinsKind = 14004, kRuinsModel = 14401;
constexpr int64_t kRuinsIds = 9'000'000'000;
// The stand-in lords whose carts are on the road, by their ids.
constexpr int64_t kCarOwners = 7'100'001;
constexpr std::array<const char*, 3> kCarters{"Edwin the Carter", "Lady Marian", "Osbert of Fenwick"};
constexpr std::array<const char*, 3> kCarterGuilds{"Iron Wolves", "", "The Red Hand"};
constexpr std::array<int, 3> kCargo{14, 13, 16}, kCargoAmount{60000, 90000, 8000}, kCargoShare{30, 20, 35};
constexpr std::array<int64_t, 3> kCarPower{41000, 38500, 52300};
constexpr std::array<const char*, 4> kTowns{"Thornbury Market", "Ashford Cross", "Ravensmoor", "Kingsbridge"};
// A stranger's march is drawn in this colour.
constexpr int kStrangerColour = 2;

struct RobLine {
  int type = 0;
  int64_t playerId = 0;
  std::string name;
  int64_t time = 0;
  SAVED(type, playerId, name, time);
};

struct Caravans {
  // The offer, a cart a slot: type and grade.
  List<int> types, grades;
  int offers = 0;
  int chosen = -1;
  // While a cart is on the road: its slot, destination, deposit and when it arrives.
  int underWay = -1;
  int64_t destination = 0, arrivesAt = 0, deposit = 0;
  std::map<int, int64_t> taken;
  List<RobLine> records;
  // The carts the player went to rob, which the map then shows.
  List<int64_t> tracked;
  // The army that guards the cart on the road.
  int guard = 0;
  SAVED(types, grades, offers, chosen, underWay, destination, arrivesAt, deposit, taken, records, tracked, guard);
};

// Today's escorts and robberies, and the carts robbed.
struct CaravanDay {
  int escorts = 0, robs = 0;
  List<int64_t> robbed;
  SAVED(escorts, robs, robbed);
};

struct Ruins {
  List<int> stars;
  int rolls = 0;
  int target = 0, armyId = 0, back = 0;
  int64_t endsAt = 0, startedAt = 0;
  // The site explored, where it stood: 0 in an older file, whose exploration is not read again.
  int64_t site = 0;
  int x = 0, y = 0;
  SAVED(stars, rolls, target, armyId, back, endsAt, startedAt, site, x, y);
};

uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
  return h ^ (h >> 15);
}

// ---- The lord's own cart.

void Offer(Player& player) {
  Caravans& yard = player.State<Caravans>();
  yard.types.clear();
  yard.grades.clear();
  const auto seed = static_cast<uint32_t>(player.Data().Id) + static_cast<uint32_t>(yard.offers++);
  for (int i = 0; i < kCars; ++i) {
    const uint32_t h = Mix(seed, static_cast<uint32_t>(i));
    yard.types.push_back(1 + static_cast<int>(h % kCarTypes));
    // Mostly the lower grades; the first offer always holds one of the best.
    const int roll = static_cast<int>((h >> 8) % 10);
    yard.grades.push_back(roll < 4 ? 1 : roll < 7 ? 2 : roll < 9 ? 3 : 4);
  }
  if (yard.offers == 1) yard.grades[2] = kGrades;
  yard.chosen = -1;
}

Caravans& Yard(Player& player) {
  Caravans& yard = player.State<Caravans>();
  if (yard.types.empty()) Offer(player);
  return yard;
}

int64_t DepositOf(int type, int grade) {
  const auto row = FindRow(&PersonCarTypeDefine::Id, type);
  if (!row) return 0;
  const Goods entries(row->Deposit);
  for (const auto& entry : entries) {
    if (entry.item == grade) return entry.count;
  }
  return 0;
}

SC_EscortCar Offered(Player& player) {
  Caravans& yard = Yard(player);
  SC_EscortCar offer{.State = yard.underWay >= 0 ? 1 : 0,
                     .EscortTime = player.Daily<CaravanDay>().escorts,
                     .RobTime = player.Daily<CaravanDay>().robs};
  for (int i = 0; i < yard.types.Count(); ++i) {
    offer.Info.push_back(New<EscortCarInfo>(EscortCarInfo{.Type = static_cast<PersonCarType>(yard.types[i]),
                                                          .Grade = static_cast<PersonCarGrade>(yard.grades[i]),
                                                          .State = i == yard.underWay ? 1 : 0,
                                                          .Index = i}));
  }
  return offer;
}

Ptr<LandShowInfo> Destination(Player& player, int slot) {
  const Caravans& yard = Yard(player);
  const auto grade = FindRow(&PersonCarGradeDefine::Id, yard.grades[slot]);
  const auto type = FindRow(&PersonCarTypeDefine::Id, yard.types[slot]);
  if (!grade || !type) return nullptr;
  const auto city = FindRow(&MapCityDefine::Type, grade->CityType);
  auto target = New<LandShowInfo>(LandShowInfo{.Time = grade->Time,
                                               .X = city ? city->Axisx : 0,
                                               .Y = city ? city->Axisy : 0,
                                               .CityId = city ? city->Id : 0,
                                               .Id = 1000 + slot + 1});
  target->Name = kTowns[static_cast<size_t>(grade->Id - 1) % kTowns.size()];
  const auto reward = static_cast<int32_t>(static_cast<double>(DepositOf(type->Id, grade->Id)) * grade->ParamA / 2);
  target->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = type->ResType, .ItemNum = reward}));
  target->Reward.push_back(New<EscortReward>(EscortReward{.ItemModelId = kWrit, .ItemNum = 1}));
  return target;
}

bool Look(Player& player, const CS_EscortCar&) {
  player.Send(Offered(player));
  return true;
}

// The answer goes first and the new offer after it, so that the window has let go of its choice when the carts come.
// A renewal takes a writ, the one price its window names; without one in hand it is refused.
void Renew(Player& player, const CS_RefreshEscortCar&) {
  Caravans& yard = Yard(player);
  const bool renewed = yard.underWay < 0 && player.Charge(kWrit, 1);
  player.Send(SC_OperState{.MsgId = CS_RefreshEscortCar::kMsgId, .State = renewed ? 1 : 0});
  if (!renewed) return;
  Offer(player);
  player.Send(Offered(player));
}

SC_SelectOneCar Choose(Player& player, const CS_SelectOneCar& request) {
  Caravans& yard = Yard(player);
  if (request.Index < 0 || request.Index >= yard.types.Count()) return SC_SelectOneCar{.Result = 0};
  yard.chosen = request.Index;
  return SC_SelectOneCar{.Result = 1, .Info = Destination(player, request.Index)};
}

SC_StartPersonEscort SetOut(Player& player, const CS_StartPersonEscort& request) {
  Caravans& yard = Yard(player);
  const auto rule = FindRow(&EscortDefine::Type, 1);
  const bool valid = request.Index >= 0 && request.Index < yard.types.Count() && ArmyAtHome(player, request.ArmyId) &&
                     request.CityId == 1000 + request.Index + 1;
  CaravanDay& today = player.Daily<CaravanDay>();
  if (!valid || yard.underWay >= 0 || !rule || today.escorts >= rule->Time) return {.Result = 0};
  const int64_t deposit = DepositOf(yard.types[request.Index], yard.grades[request.Index]);
  const auto type = FindRow(&PersonCarTypeDefine::Id, yard.types[request.Index]);
  if (!type || !player.Charge(type->ResType, deposit)) return {.Result = 0};
  const Ptr<LandShowInfo> target = Destination(player, request.Index);
  yard.underWay = request.Index;
  yard.destination = request.CityId;
  yard.deposit = deposit;
  yard.guard = request.ArmyId;
  yard.arrivesAt = Now() + int64_t{target->Time} * kSecond;
  ++today.escorts;
  player.StartTimer(kEscortJob, 0, yard.arrivesAt);
  player.Send(Offered(player));
  return {.Result = 1};
}

void Arrive(Player& player, int64_t /*key*/) {
  Caravans& yard = Yard(player);
  if (yard.underWay < 0) return;
  const Ptr<LandShowInfo> target = Destination(player, yard.underWay);
  const auto type = FindRow(&PersonCarTypeDefine::Id, yard.types[yard.underWay]);
  if (type) player.Grant(type->ResType, yard.deposit);
  if (target) {
    for (const auto& reward : target->Reward) player.Grant(reward->ItemModelId, reward->ItemNum);
  }
  yard.underWay = -1;
  yard.deposit = 0;
  Offer(player);
  player.Send(Offered(player));
}

// ---- The carts of others.

int CarOf(int64_t owner) {
  const int64_t index = owner - kCarOwners;
  return index >= 0 && index < static_cast<int64_t>(kCarters.size()) ? static_cast<int>(index) : -1;
}

// A stranger's cart crosses the country around the lord's city in an hour, on the hour.
struct Road {
  int startX, startY, endX, endY;
  int64_t startedAt, allTime;
};

Road RoadOf(Player& player, int car) {
  const PlayerData& data = player.Data();
  const int64_t hour = Now() / kHour * kHour;
  const int spread = 3 * car;
  return Road{.startX = std::clamp(data.X + 7 - spread, 0, kWorldSide - 1),
              .startY = std::clamp(data.Y - 6 + car, 0, kWorldSide - 1),
              .endX = std::clamp(data.X - 7 + spread, 0, kWorldSide - 1),
              .endY = std::clamp(data.Y + 6 - car, 0, kWorldSide - 1),
              .startedAt = hour - car * 10 * kMinute,
              .allTime = kHour + car * 20 * kMinute};
}

bool Robbed(Player& player, int64_t owner) { return player.Daily<CaravanDay>().robbed.Contains(owner); }

SC_GetRobHall Hall(Player& player, const CS_GetRobHall&) {
  Caravans& yard = Yard(player);
  const auto rule = FindRow(&EscortDefine::Type, 1);
  SC_GetRobHall hall{.MaxCount = rule ? rule->RobTime : 0,
                     .Robtime = player.Daily<CaravanDay>().robs,
                     .TotalRobtime = rule ? rule->RobTime : 0};
  for (int car = 0; car < static_cast<int>(kCarters.size()); ++car) {
    const int64_t owner = kCarOwners + car;
    if (Robbed(player, owner)) continue;
    const Road road = RoadOf(player, car);
    auto row = New<RobHallShowData>(RobHallShowData{.Power = kCarPower[car],
                                                    .ResType = kCargo[car],
                                                    .Grade = 1 + car,
                                                    .ResValue = kCargoAmount[car],
                                                    .RobPer = kCargoShare[car],
                                                    .EndTime = road.startedAt + road.allTime,
                                                    .CarPlayer = owner});
    row->Name = kCarters[car];
    hall.Show.push_back(std::move(row));
  }
  for (const RobLine& line : yard.records) {
    auto record = New<RobRecord>(RobRecord{.PlayerId = line.playerId, .Type = line.type, .Time = line.time});
    record->Name = line.name;
    hall.Record.push_back(std::move(record));
  }
  for (const auto& [item, amount] : yard.taken) {
    hall.ValueShow.push_back(
        New<RobResValueShow>(RobResValueShow{.ResType = item, .ResValue = static_cast<int32_t>(amount)}));
  }
  return hall;
}

Ptr<SC_PushArmyOne> CartMarch(Player& player, int car) {
  const Road road = RoadOf(player, car);
  const int64_t elapsed = std::clamp<int64_t>(Now() - road.startedAt, 0, road.allTime);
  auto line = New<SC_PushArmyOne>(SC_PushArmyOne{.ArmyId = 1,
                                                 .RoleId = kCarOwners + car,
                                                 .Startx = road.startX,
                                                 .Starty = road.startY,
                                                 .Endx = road.endX,
                                                 .Endy = road.endY,
                                                 .Percent = static_cast<int32_t>(elapsed),
                                                 .AllTime = static_cast<int32_t>(road.allTime),
                                                 .State = static_cast<int32_t>(ArmyState::GoOut),
                                                 .Colour = kStrangerColour,
                                                 .TroopType = static_cast<int32_t>(TroopType::ToEscort)});
  line->RoleName = kCarters[car];
  line->RoleGangName = kCarterGuilds[car];
  return line;
}

// Where the cart is now. From then on the map shows it among the marches in view.
SC_GetRobCarPos Locate(Player& player, const CS_GetRobCarPos& request) {
  const int car = CarOf(request.PlayerId);
  if (car < 0 || Robbed(player, request.PlayerId)) return {.Result = 0};
  Caravans& yard = Yard(player);
  if (!yard.tracked.Contains(request.PlayerId)) yard.tracked.push_back(request.PlayerId);
  const Road road = RoadOf(player, car);
  const int64_t elapsed = std::clamp<int64_t>(Now() - road.startedAt, 0, road.allTime);
  const double part = static_cast<double>(elapsed) / static_cast<double>(road.allTime);
  return {.Result = 1,
          .Posx = road.startX + static_cast<int32_t>((road.endX - road.startX) * part),
          .Posy = road.startY + static_cast<int32_t>((road.endY - road.startY) * part)};
}

SC_Rob Rob(Player& player, const CS_Rob& request) {
  Caravans& yard = Yard(player);
  const auto rule = FindRow(&EscortDefine::Type, 1);
  const int car = CarOf(request.PlayerId);
  if (car < 0 || Robbed(player, request.PlayerId) || !ArmyAtHome(player, request.MyArmyId) || !rule ||
      player.Daily<CaravanDay>().robs >= rule->RobTime) {
    return {.Result = 0};
  }
  ++player.Daily<CaravanDay>().robs;
  player.Daily<CaravanDay>().robbed.push_back(request.PlayerId);
  const int64_t share = int64_t{kCargoAmount[car]} * kCargoShare[car] / 100;
  player.Grant(kCargo[car], share);
  yard.taken[kCargo[car]] += share;
  yard.records.push_back(RobLine{.type = 1, .playerId = request.PlayerId, .name = kCarters[car], .time = Now()});
  // The robbed cart leaves the map.
  player.Send(SC_PushArmyDel{.ArmyId = 1, .RoleId = request.PlayerId});
  player.Send(Offered(player));
  return {.Result = 1};
}

SC_SeeCar See(Player& player, const CS_SeeCar& request) {
  const int car = CarOf(request.Id);
  if (car < 0) return {};
  const Road road = RoadOf(player, car);
  const int64_t left = std::max<int64_t>(0, road.startedAt + road.allTime - Now());
  auto base = New<CarBaseInfo>(CarBaseInfo{.Time = static_cast<int32_t>(left / kSecond),
                                           .FightTime = Robbed(player, request.Id) ? 1 : 0,
                                           .X = road.endX,
                                           .Y = road.endY,
                                           .TotalTime = static_cast<int32_t>(road.allTime / kSecond)});
  base->Name = kCarters[car];
  base->GangName = kCarterGuilds[car];
  base->Head = FaceOf(base->Name);
  return SC_SeeCar{.Car =
                       New<PersonCar>(PersonCar{.Base = base, .ResType = kCargo[car], .ResValue = kCargoAmount[car]})};
}

// ---- A stranger guild's caravan.

// A caravan of a stand-in guild sets out on the road past the lord's city: it crosses in forty minutes, may be looked
// at from its menu, and robbed once by the lord for a tenth of each of its four loads.
constexpr const char* kGuildCartJob = "strangersGuildCart";
constexpr const char* kGuildCartComesJob = "strangersGuildCartComes";
constexpr int64_t kFirstGuildCart = 20 * kMinute, kNextGuildCart = 2 * kHour;
constexpr int64_t kGuildCartLeader = 7'100'101;
constexpr int kGuildCartMarch = 2;
constexpr int64_t kGuildCartRoad = 40 * kMinute;
constexpr const char* kGuildCartLeaderName = "Godric Ashdown";
constexpr const char* kGuildCartGuild = "The Silver Reeds";
// Food, wood, stone and iron, as the caravan's window lists them.
constexpr std::array<int, 4> kGuildCartLoads{13, 14, 15, 16};
constexpr std::array<int32_t, 4> kGuildCartAmounts{120000, 80000, 40000, 10000};
constexpr int kGuildCartShare = 10;

struct StrangersGuildCart {
  int64_t startedAt = 0;  // 0 while no caravan is on the road
  int startX = 0, startY = 0, endX = 0, endY = 0;
  bool robbed = false;
  SAVED(startedAt, startX, startY, endX, endY, robbed);
};

StrangersGuildCart& GuildCart(Player& player) { return player.State<StrangersGuildCart>(); }

// When the next stranger guild's caravan sets out; 0 before the lord's first log-in plans it.
struct NextGuildCart {
  int64_t at = 0;
  SAVED(at);
};

bool GuildCartOnTheRoad(Player& player) {
  const StrangersGuildCart& cart = GuildCart(player);
  return cart.startedAt > 0 && !cart.robbed && Now() < cart.startedAt + kGuildCartRoad;
}

Ptr<SC_PushArmyOne> GuildCartMarch(Player& player) {
  const StrangersGuildCart& cart = GuildCart(player);
  auto line = New<SC_PushArmyOne>(
      SC_PushArmyOne{.ArmyId = kGuildCartMarch,
                     .RoleId = kGuildCartLeader,
                     .Startx = cart.startX,
                     .Starty = cart.startY,
                     .Endx = cart.endX,
                     .Endy = cart.endY,
                     .Percent = static_cast<int32_t>(std::clamp<int64_t>(Now() - cart.startedAt, 0, kGuildCartRoad)),
                     .AllTime = static_cast<int32_t>(kGuildCartRoad),
                     .State = static_cast<int32_t>(ArmyState::GoOut),
                     .Colour = kStrangerColour,
                     .TroopType = static_cast<int32_t>(TroopType::ToGangescort)});
  line->RoleName = kGuildCartLeaderName;
  line->RoleGangName = kGuildCartGuild;
  return line;
}

void SetTheGuildCartOnTheRoad(Player& player) {
  const PlayerData& data = player.Data();
  GuildCart(player) = StrangersGuildCart{.startedAt = Now(),
                                         .startX = std::clamp(data.X - 6, 0, kWorldSide - 1),
                                         .startY = std::clamp(data.Y + 9, 0, kWorldSide - 1),
                                         .endX = std::clamp(data.X + 10, 0, kWorldSide - 1),
                                         .endY = std::clamp(data.Y + 9, 0, kWorldSide - 1)};
  player.StartTimer(kGuildCartJob, kGuildCartLeader, Now() + kGuildCartRoad);
  player.Send(*GuildCartMarch(player));
}

void PlanGuildCart(Player& player, int64_t at) {
  player.State<NextGuildCart>().at = at;
  player.StartTimer(kGuildCartComesJob, kGuildCartLeader, at);
}

// The stranger guild's caravan sets out by itself, unless one is still on the road; the next comes two hours after it
// has passed.
void GuildCartComes(Player& player, int64_t) {
  // One that passed while the lord was out of the game went by unseen.
  if (Lateness() >= kGuildCartRoad) return PlanGuildCart(player, Now() + kGuildCartRoad + kNextGuildCart);
  if (GuildCart(player).startedAt == 0) SetTheGuildCartOnTheRoad(player);
  PlanGuildCart(player, GuildCart(player).startedAt + kGuildCartRoad + kNextGuildCart);
}

// At its journey's end the caravan leaves the map, robbed or not.
void GuildCartArrives(Player& player, int64_t) {
  if (GuildCart(player).startedAt == 0) return;
  const bool shown = !GuildCart(player).robbed;
  GuildCart(player) = {};
  if (shown) player.Send(SC_PushArmyDel{.ArmyId = kGuildCartMarch, .RoleId = kGuildCartLeader});
}

SC_SeeCar SeeGuildCart(Player& player, const CS_SeeGangCar&) {
  const StrangersGuildCart& cart = GuildCart(player);
  const int64_t left = std::max<int64_t>(0, cart.startedAt + kGuildCartRoad - Now());
  auto base = New<CarBaseInfo>(CarBaseInfo{.Time = static_cast<int32_t>(left / kSecond),
                                           .X = cart.endX,
                                           .Y = cart.endY,
                                           .TotalTime = static_cast<int32_t>(kGuildCartRoad / kSecond)});
  base->Name = kGuildCartLeaderName;
  base->GangName = kGuildCartGuild;
  base->Head = FaceOf(base->Name);
  return SC_SeeCar{.GangCar = New<GangOutCar>(GangOutCar{.Base = base,
                                                         .Food = kGuildCartAmounts[0],
                                                         .Wood = kGuildCartAmounts[1],
                                                         .Stone = kGuildCartAmounts[2],
                                                         .Iron = kGuildCartAmounts[3]})};
}

// The robbing army wins at once, as with a lord's cart, and comes home with a share of each load; the caravan
// leaves the lord's map.
SC_Rob RobGuildCart(Player& player, const CS_RobGangCar&) {
  GuildCart(player).robbed = true;
  for (size_t i = 0; i < kGuildCartLoads.size(); ++i) {
    player.Grant(kGuildCartLoads[i], int64_t{kGuildCartAmounts[i]} * kGuildCartShare / 100);
  }
  player.Send(SC_PushArmyDel{.ArmyId = kGuildCartMarch, .RoleId = kGuildCartLeader});
  return {.Result = 1};
}

// ---- The ruins.

void Roll(Ruins& ruins, int64_t id, int least) {
  ruins.stars.clear();
  ++ruins.rolls;
  for (int i = 0; i < kTargets; ++i) {
    const uint32_t h = Mix(static_cast<uint32_t>(id) + static_cast<uint32_t>(ruins.rolls), static_cast<uint32_t>(i));
    ruins.stars.push_back(std::max(least, 1 + static_cast<int>(h % kMaxStars)));
  }
}

Ruins& Site(Player& player) {
  Ruins& ruins = player.State<Ruins>();
  if (ruins.stars.empty()) Roll(ruins, player.Data().Id, 1);
  return ruins;
}

bool Exploring(const Ruins& ruins) { return ruins.endsAt > Now(); }

SC_YiJiInfo Record(Player& player, const CS_YiJiInfo&) {
  Ruins& ruins = Site(player);
  SC_YiJiInfo record{.ArmyId = ruins.armyId,
                     .NeedTime = std::max<int64_t>(0, ruins.endsAt - Now()),
                     .Back = Exploring(ruins) ? ruins.back : 0};
  for (int i = 0; i < ruins.stars.Count(); ++i) {
    record.Info.push_back(New<YiJiTargetInfo>(YiJiTargetInfo{.TargetId = i + 1, .Star = ruins.stars[i]}));
  }
  if (ruins.target > 0) {
    record.SelectTarget =
        New<YiJiTargetInfo>(YiJiTargetInfo{.TargetId = ruins.target, .Star = ruins.stars[ruins.target - 1]});
  }
  return record;
}

SC_RefreshYiJi Reroll(Player& player, const CS_RefreshYiJi& request) {
  Ruins& ruins = Site(player);
  const auto& settings = OnlyRow<GlobalConfigDefine>();
  const bool high = request.Type == 2;
  if ((request.Type != 1 && !high) || Exploring(ruins)) return {.Result = 0};
  if (!player.Charge(Goods(high ? settings.WorldYiJiHighRefresh : settings.WorldYiJiNormalRefresh))) {
    return {.Result = 0};
  }
  // The high refresh gives every target two stars at least.
  Roll(ruins, player.Data().Id, high ? 2 : 1);
  SC_RefreshYiJi reply{.Result = 1};
  for (int i = 0; i < ruins.stars.Count(); ++i) {
    reply.Info.push_back(New<YiJiTargetInfo>(YiJiTargetInfo{.TargetId = i + 1, .Star = ruins.stars[i]}));
  }
  return reply;
}

// Whether the ruins site still stands where the army was sent: it stands by the lord's city, so a city moved takes
// it along, and the one explored is gone.
bool SiteStands(Player& player, int x, int y, int64_t id) {
  const Ptr<SC_ViewMoveOne> site = RuinsAt(player, x, y);
  return site && site->Id == id;
}

SC_StartYiJi Explore(Player& player, const CS_StartYiJi& request) {
  Ruins& ruins = Site(player);
  const bool valid = SiteStands(player, request.X, request.Y, request.SpriteId) && request.TargetId >= 1 &&
                     request.TargetId <= kTargets && ArmyAtHome(player, request.ArmyId);
  if (!valid || Exploring(ruins)) return {.Result = 0};
  ruins.site = request.SpriteId;
  ruins.x = request.X;
  ruins.y = request.Y;
  ruins.target = request.TargetId;
  ruins.armyId = request.ArmyId;
  ruins.back = 0;
  ruins.startedAt = Now();
  ruins.endsAt = Now() + kExploreTime;
  player.StartTimer(kRuinsJob, 0, ruins.endsAt);
  return {.Result = 1};
}

SC_HalfEndYiJi Recall(Player& player, const CS_HalfEndYiJi&) {
  Ruins& ruins = Site(player);
  if (!Exploring(ruins) || ruins.back != 0) return {.Result = 0};
  // The way home is as long as the way out so far.
  ruins.back = 1;
  ruins.endsAt = Now() + (Now() - ruins.startedAt);
  player.StartTimer(kRuinsJob, 0, ruins.endsAt);
  return {.Result = 1, .Back = 1, .NeedTime = ruins.endsAt - Now()};
}

// The army comes home with the finds of the target's grade, read against the site as it stands now: from a site that
// is gone it brings nothing, and its lord is told why.
void ComeHome(Player& player, int64_t /*key*/) {
  Ruins& ruins = Site(player);
  const bool gone = ruins.back == 0 && ruins.site != 0 && !SiteStands(player, ruins.x, ruins.y, ruins.site);
  if (gone) player.Send(SC_TipMsg{.MsgId = kTargetGoneTip});
  if (ruins.back == 0 && ruins.target >= 1 && !gone) {
    const auto row = FindRow(&WorldYiJiTargetDefine::Id, ruins.target);
    const Goods grades = row ? Goods(row->Reward) : Goods();
    const int star = ruins.stars[ruins.target - 1];
    for (const auto& grade : grades) {
      if (grade.item != star) continue;
      player.GrantDrop(static_cast<int>(grade.count));
    }
  }
  ruins.back = 0;
  ruins.endsAt = 0;
  ruins.site = 0;
  Roll(ruins, player.Data().Id, 1);
}

}  // namespace

// The guard rides with the lord's cart until it arrives; an army explores the ruins until it is back or recalled.
const ArmyClaim kEscortClaim("cart escort", [](Player& player, int army) {
  const Caravans& yard = Yard(player);
  return yard.underWay >= 0 && yard.guard == army;
});
const ArmyClaim kRuinsClaim("ruins", [](Player& player, int army) {
  const Ruins& ruins = Site(player);
  return Exploring(ruins) && ruins.armyId == army;
});

List<Ptr<Queue>> ErrandQueues(Player& player) {
  List<Ptr<Queue>> queues;
  const Caravans& yard = Yard(player);
  if (yard.underWay >= 0 && yard.guard > 0) {
    const Ptr<LandShowInfo> target = Destination(player, yard.underWay);
    queues.push_back(New<Queue>(Queue{.State = QueueState::QsEscort,
                                      .TypeId = yard.guard,
                                      .Time = yard.arrivesAt,
                                      .Type = QueueType::QtArmy,
                                      .TotalTime = target ? target->Time : 0,
                                      .ArmyQueueData = New<ArmyQueueData>(ArmyQueueData{.ArmyId = yard.guard})}));
  }
  const Ruins& ruins = Site(player);
  if (Exploring(ruins) && ruins.armyId > 0) {
    queues.push_back(New<Queue>(Queue{.State = QueueState::QsYijiSearch,
                                      .TypeId = ruins.armyId,
                                      .Time = ruins.endsAt,
                                      .Type = QueueType::QtArmy,
                                      .TotalTime = static_cast<int32_t>((ruins.endsAt - ruins.startedAt) / kSecond),
                                      .ArmyQueueData = New<ArmyQueueData>(ArmyQueueData{.ArmyId = ruins.armyId})}));
  }
  for (auto& caravan : CaravanQueues(player)) queues.push_back(std::move(caravan));
  return queues;
}

List<Ptr<SC_PushArmyOne>> TrackedCarts(Player& player) {
  List<Ptr<SC_PushArmyOne>> carts;
  for (const int64_t owner : Yard(player).tracked) {
    if (const int car = CarOf(owner); car >= 0 && !Robbed(player, owner)) carts.push_back(CartMarch(player, car));
  }
  if (GuildCartOnTheRoad(player)) carts.push_back(GuildCartMarch(player));
  return carts;
}

Ptr<SC_ViewMoveOne> RuinsAt(Player& player, int x, int y) {
  // Tiles of this place on the lattice hold nothing else: the site is the nearest free one east of the city.
  const PlayerData& data = player.Data();
  const int sy = data.Y + 1 + (1 - (data.Y + 1) % 3 + 3) % 3;
  for (int sx = data.X + 3 + (2 - (data.X + 3) % 3 + 3) % 3; sx < data.X + 15; sx += 3) {
    if (!FreeLand(sx, sy)) continue;
    if (sx != x || sy != y) return nullptr;
    auto site = New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = kNpcScene,
                                                   .SceneTypeSub = kRuinsKind,
                                                   .Id = kRuinsIds + int64_t{x} * kWorldSide + y,
                                                   .ModelId = kRuinsModel,
                                                   .X = x,
                                                   .Y = y,
                                                   .Level = 1});
    site->Name = "Ruins";
    return site;
  }
  return nullptr;
}

namespace {

// ---- What the caravans' and the ruins' windows offer, for the gate

// A stranger's cart as the map shows it: one that the lord went to rob and has not robbed, the carts' march 1.
constexpr int kCartMarch = 1;
bool CartOnTheMap(Player& player, int64_t owner) {
  return CarOf(owner) >= 0 && Yard(player).tracked.Contains(owner) && !Robbed(player, owner);
}

}  // namespace

SANDBOX_RULES(Escort) {
  rules.Reads<CS_EscortCar, CS_GetRobHall, CS_YiJiInfo>();
  rules.On(Look);
  rules.On(Renew);
  rules.On(Choose, Fields<CS_SelectOneCar>{{"Index", kind::Index(0, kCars - 1)}});
  // The cart chosen sets out for the destination that its choice named, guarded by an army of the picker's.
  rules.On(SetOut, Fields<CS_StartPersonEscort>{
                       {"Index", kind::Index(0, kCars - 1)},
                       {"CityId", kind::Choice([](Player&, const CS_StartPersonEscort& request,
                                                  int64_t id) { return id == 1000 + request.Index + 1; },
                                               0, std::numeric_limits<int64_t>::max())
                                      .Named("destination")},
                       {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
                   });
  rules.OnTimer(kEscortJob, Arrive);
  rules.On(Hall, Fields<CS_GetRobHall>{{"Index", kind::OneOf({0})}});
  // The robbing hall lists the carts not yet robbed today.
  rules.On(Locate, Fields<CS_GetRobCarPos>{{"PlayerId", kind::Other("cart", [](Player& player, int64_t owner) {
                                              return CarOf(owner) >= 0 && !Robbed(player, owner);
                                            })}});
  rules.On(Rob, Fields<CS_Rob>{
                    {"PlayerId", kind::Other("cart", CartOnTheMap)},
                    {"ArmyId", kind::OneOf({kCartMarch})},
                    {"MyArmyId", kind::ArmyAtHomeWithSoldiers()},
                    {"Hand", kind::OneOf({0})},
                });
  rules.On(See, Fields<CS_SeeCar>{
                    {"Id", kind::Other("cart", CartOnTheMap)},
                    {"ArmyId", kind::OneOf({kCartMarch})},
                });
  // The stranger guild's caravan, from the menu of its march on the map: neither the lord's own nor his guild's.
  const auto guildCart = [](Player& player, int64_t owner) {
    return owner == kGuildCartLeader && GuildCartOnTheRoad(player) && player.Data().GangName != kGuildCartGuild;
  };
  rules.On(SeeGuildCart, Fields<CS_SeeGangCar>{{"PlayerId", kind::Other("guild cart", guildCart)},
                                               {"ArmyId", kind::OneOf({kGuildCartMarch})}});
  rules.On(RobGuildCart, Fields<CS_RobGangCar>{{"PlayerId", kind::Other("guild cart", guildCart)},
                                               {"ArmyId", kind::OneOf({kGuildCartMarch})},
                                               {"MyArmyId", kind::ArmyAtHomeWithSoldiers()}});
  rules.OnCommand("guildcart", [](Player& player, const List<std::string>&) { SetTheGuildCartOnTheRoad(player); });
  rules.OnTimer(kGuildCartJob, GuildCartArrives);
  rules.OnTimer(kGuildCartComesJob, GuildCartComes);
  rules.OnLogin([](Player& player) {
    if (player.State<NextGuildCart>().at == 0) PlanGuildCart(player, Now() + kFirstGuildCart);
  });
  rules.On(Record);
  rules.On(Reroll, Fields<CS_RefreshYiJi>{
                       {"Type", kind::OneOf({1, 2})},
                       {"TargetId", kind::Index(1, kTargets)},
                   });
  // The ruins' window explores a target of the site that the map's menu opened it on, with an army of the picker's.
  rules.On(Explore,
           Fields<CS_StartYiJi>{
               {"X", kind::Place([](Player& player, const CS_StartYiJi& request) {
                  return RuinsAt(player, request.X, request.Y) != nullptr;
                })},
               {"Y", kind::Place()},
               {"SpriteId", kind::Choice([](Player& player, const CS_StartYiJi& request,
                                            int64_t id) { return RuinsAt(player, request.X, request.Y)->Id == id; },
                                         1, std::numeric_limits<int64_t>::max())
                                .Named("ruins")},
               {"TargetId", kind::Index(1, kTargets)},
               {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
           });
  rules.On(Recall);
  rules.OnTimer(kRuinsJob, ComeHome);
  rules.OnEvent([](Player& player, const NewDay&) { player.Send(Offered(player)); });
}

}  // namespace sandbox
