// The player's armies on the world map: out to a tile, at work there, and home again on the server's clock. An army
// that gathers fills its load while it stays; one that meets raiders fights them in a battle that the player watches,
// and comes home with a report; scouts report what they saw. Speed-ups and recalls change the march under way, and
// every change is pushed as the map draws it.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/items/Items.h"
#include "config/worldmap/Map.h"
#include "protocol/app/Session.h"
#include "protocol/city/Warnings.h"
#include "protocol/guild/Carts.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Rallies.h"
#include "protocol/worldmap/Scouting.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/Battle.h"
#include "sandbox/rules/Bonuses.h"
#include "sandbox/rules/CommonBuffs.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildWar.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Hospital.h"
#include "sandbox/rules/Levels.h"
#include "sandbox/rules/Player.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/Reports.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr const char* kMarchJob = "march";
// A march takes this long for each tile it crosses, and never less than the least.
constexpr int64_t kPerTile = 3 * kSecond, kLeastMarch = 30 * kSecond;
constexpr int64_t kGatherTime = 2 * kMinute;
// An army stays at its fight while the player watches it, and no longer than this past the fight's length when the
// client never joins.
constexpr int64_t kFightGrace = kMinute;
constexpr int kFood = 13, kWood = 14, kStone = 15, kIron = 16;
constexpr int kHallType = 1001;
constexpr int kMapCityScene = 11, kFortressScene = 18, kCountySeat = 11003;
// Shown as yellow on the map: the player's own.
constexpr int kOwnColour = 5;
constexpr int kRecallItem = 2002001;
// The first foot soldiers, as whom a rally's member whose army shows nothing fights.
constexpr int kGatherSoldier = 1001;
// The battle type of a fight against raiders on the map.
constexpr int kRaiderBattle = 2;
// The soldiers that a band of raiders fields, one formation more with each level, up to four.
constexpr std::array kRaiderSoldiers{2001, 1002, 3002, 4002};
// A guild beast fights as these soldiers.
constexpr int kBeastSoldier = 2001;
constexpr std::string_view kBanditHead = "Head79";

struct MarchOut {
  int armyId = 0;
  int troopType = 0;
  int state = 0;
  int startX = 0, startY = 0, startType = 0, endX = 0, endY = 0, endType = 0;
  int64_t startedAt = 0, allTime = 0;
  int64_t targetId = 0;
  int modelId = 0;
  // A march of a rally: the rally it belongs to and, while it gathers, when the gathering ends.
  RallyTie rally;
  int64_t gatheredAt = 0;
  // A gathering: when the army began to gather, and the load it carries home.
  int64_t gatherFrom = 0;
  int64_t load = 0;
  // A march that stays at its target once there, until it is recalled: to defend or reinforce, or to a great city's
  // battle.
  bool stays = false;
  // What an attack carried off from a lord's city, given to the player when the army is home.
  Goods loot;
  // What the map's menu sent the army to do there (a `GotoType`; 0 in older saves), and what the send charged for it,
  // given back when the army finds its reason gone.
  int how = 0;
  Goods charged;
  SAVED(armyId, troopType, state, startX, startY, startType, endX, endY, endType, startedAt, allTime, targetId, modelId,
        rally, gatheredAt, gatherFrom, load, stays, loot, how, charged);
};

struct Marching {
  List<MarchOut> marches;
  // The next scouting party's id, above any team's.
  int nextScout = 100;
  // The highest level of raiders beaten, by kind.
  std::map<int, int> beaten;
  // The monsters whose first defeat has paid its reward.
  List<int32_t> firstAwards;
  SAVED(marches, nextScout, beaten, firstAwards);
};

SC_MapFirstAward FirstAwards(Player& player) {
  SC_MapFirstAward awards;
  for (const int32_t id : player.State<Marching>().firstAwards) awards.Mons.push_back(id);
  return awards;
}

// A band or camp beaten: its spoils, its first reward the first time, and the levels beaten. Gives what it paid, which
// the battle's end lists when there was a battle.
Goods Defeated(Player& player, const MonsterModelDefine& row, bool fought) {
  Goods paid = player.GrantDrop(row.Awards);
  Marching& marching = player.State<Marching>();
  if (row.FirstAward != 0 && !marching.firstAwards.Contains(row.Id)) {
    marching.firstAwards.push_back(row.Id);
    paid = paid + player.GrantDrop(row.FirstAward);
    player.Send(FirstAwards(player));
  }
  if (fought) SetBattleSpoils(player, paid);
  int& beaten = marching.beaten[row.Type];
  beaten = std::max(beaten, row.Level);
  player.Did(Deed::Kind::MonsterDefeated, row.Level);
  player.Raise(MonsterBeaten{.type = row.Type, .level = row.Level});
  return paid;
}

SC_KillMonsterLv Beaten(Player& player) {
  SC_KillMonsterLv levels;
  // Every kind of raider is known from the start, at level 0 until a band is beaten.
  for (const auto& row : Rows<MonsterModelDefine>()) {
    if (row->Type == kWorldBossType || row->TypeBig == kGuildBeastKind) continue;
    const auto& beaten = player.State<Marching>().beaten;
    const auto found = beaten.find(row->Type);
    const int level = found == beaten.end() ? 0 : found->second;
    if (std::ranges::none_of(levels.Xiaohao, [&](const auto& entry) { return entry->ItemId == row->Type; })) {
      levels.Xiaohao.push_back(New<Xiaohao>(Xiaohao{.ItemId = row->Type, .ItemNum = level}));
    }
  }
  return levels;
}

List<MarchOut>& All(Player& player) { return player.State<Marching>().marches; }

MarchOut* Find(Player& player, int armyId) {
  for (MarchOut& march : All(player)) {
    if (march.armyId == armyId) return &march;
  }
  return nullptr;
}

Ptr<SC_PushArmyOne> Record(Player& player, const MarchOut& march) {
  const PlayerData& data = player.Data();
  auto line = New<SC_PushArmyOne>(
      SC_PushArmyOne{.ArmyId = march.armyId,
                     .RoleId = data.Id,
                     .Startx = march.startX,
                     .Starty = march.startY,
                     .StartType = march.startType,
                     .Endx = march.endX,
                     .Endy = march.endY,
                     .EndType = march.endType,
                     .Percent = static_cast<int32_t>(std::clamp<int64_t>(Now() - march.startedAt, 0, march.allTime)),
                     .AllTime = static_cast<int32_t>(march.allTime),
                     .State = march.state,
                     .Colour = kOwnColour,
                     .TroopType = march.troopType});
  line->RoleName = data.Name;
  line->RoleGangName = data.GangName;
  return line;
}

// The way's length, shortened by the player's march speed.
int64_t MarchTime(Player& player, int fromX, int fromY, int toX, int toY) {
  const double tiles = std::hypot(toX - fromX, toY - fromY);
  const double speed = 1 + std::abs(BonusOf(player, bonus::kMarchSpeed).rate);
  return std::max(kLeastMarch, static_cast<int64_t>(tiles * static_cast<double>(kPerTile) / speed));
}

// A resource point's rate for the player, raised by the player's gathering speed of its resource and of every one.
int64_t PerMinute(Player& player, const ResourcesModelDefine& row) {
  const float speed = 1 + std::abs(BonusOf(player, bonus::kGatherSpeedOfFirstType + row.Type - 13001).rate) +
                      std::abs(BonusOf(player, bonus::kGatherSpeed).rate);
  return static_cast<int64_t>(row.CaijiSpeed * 60 * speed);
}

// The warning that an attack on another account's city raises in his tower: one for each army of the attacker's.
int64_t WarningId(Player& player, const MarchOut& march) { return player.Data().Id * 1000 + march.armyId; }

// The lord whose city an attack marches on hears of it by the path that tells of any lord's march: while the army is
// on its way his tower shows it, with its arrival as it now stands; once it is there or turned back, no longer.
void TellTheTarget(Player& player, const MarchOut& march) {
  if (march.troopType != static_cast<int>(TroopType::ToPlayer)) return;
  Player* lord = OtherLordById(player, march.targetId);
  if (!lord) return;
  if (march.state != static_cast<int>(ArmyState::GoOut)) return CallOffWarning(*lord, WarningId(player, march));
  const PlayerData& data = player.Data();
  const PlayerData& his = lord->Data();
  auto info = New<WarningInfo>(WarningInfo{
      .Enemy = New<WarningPlayerInfo>(
          WarningPlayerInfo{.PlayerId = data.Id,
                            .Name = data.Name,
                            .Fortress = data.GangName,
                            .Power = static_cast<int32_t>(std::clamp<int64_t>(data.Power, 0, INT32_MAX))}),
      .FromPos = New<WarningPosInfo>(WarningPosInfo{.X = march.startX, .Y = march.startY, .Name = data.Name}),
      .ToPos = New<WarningPosInfo>(WarningPosInfo{.X = march.endX, .Y = march.endY, .Name = his.Name}),
      .ArriveTime = march.startedAt + march.allTime,
      .Id = WarningId(player, march),
      .Avatar = AvatarOf(player)});
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
  for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) {
    if (!group || group->SoldNum <= 0) continue;
    // His hero as his own hero list has him, that the tower shows by name and level.
    info->GroupInfo.push_back(New<WarningGroupInfo>(WarningGroupInfo{
        .GroupInfo = group, .HeroInfoOne = group->HeroId != 0 ? OwnedHero(player, group->HeroId) : nullptr}));
    info->TotalSoldNum += group->SoldNum;
    if (group->HeroId != 0) ++info->HeroNum;
  }
  WarnOfMarch(*lord, info);
}

void Push(Player& player, const MarchOut& march) {
  player.Send(*Record(player, march));
  player.StartTimer(kMarchJob, march.armyId, march.startedAt + march.allTime);
  player.Send(Queues(player));
  TellTheTarget(player, march);
}

// Sends an army from the city to a tile.
void Depart(Player& player, MarchOut march) {
  const PlayerData& data = player.Data();
  march.state = static_cast<int>(ArmyState::GoOut);
  march.startX = data.X;
  march.startY = data.Y;
  march.startType = kPlayerCityScene;
  march.startedAt = Now();
  march.allTime = MarchTime(player, data.X, data.Y, march.endX, march.endY);
  All(player).push_back(march);
  Push(player, march);
}

// The army's load: what each of its soldiers carries, as the formation screen adds it up.
int64_t Capacity(Player& player, const MarchOut& march) {
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
  int64_t load = 0;
  if (!army) return load;
  for (const auto& group : army->ArmyInfo) {
    if (const auto soldier = group->SoldId != 0 ? FindRow(&SoldierDefine::Id, group->SoldId) : nullptr)
      load += int64_t{soldier->Weight} * group->SoldNum;
  }
  return load;
}

// The most that a gathering can bring home: the army's load, and no more than the point still holds.
int64_t GatherTarget(Player& player, const MarchOut& march) {
  return std::min(Capacity(player, march), PointLeft(player, march.endX, march.endY));
}

// What a gathering army has loaded by now: the point's rate for the time it has gathered, up to its target.
int64_t LoadSoFar(Player& player, const MarchOut& march) {
  const auto row = FindRow(&ResourcesModelDefine::Id, march.modelId);
  if (!row || march.state != static_cast<int>(ArmyState::GatherOccupy)) return march.load;
  const int64_t spent = std::clamp<int64_t>(Now() - march.gatherFrom, 0, march.allTime);
  return std::min<int64_t>(PerMinute(player, *row) * spent / kMinute, GatherTarget(player, march));
}

// How long the army gathers: until its load is full or the point is empty, and no longer than a gathering lasts.
int64_t GatherTime(Player& player, const MarchOut& march) {
  const auto row = FindRow(&ResourcesModelDefine::Id, march.modelId);
  const int64_t perMinute = row ? PerMinute(player, *row) : 0;
  if (perMinute <= 0) return 0;
  const int64_t fills = (GatherTarget(player, march) * kMinute + perMinute - 1) / perMinute;
  return std::min(kGatherTime, fills);
}

// Turns a march home from the tile it stands on, or from where it has got to on the way out. A gathering army takes
// home what it has gathered so far, and the point it leaves is pushed free, whether its time ran out or it was called
// back.
void TurnHome(Player& player, MarchOut& march) {
  const int64_t done = std::clamp<int64_t>(Now() - march.startedAt, 0, march.allTime);
  const bool underway = march.state == static_cast<int>(ArmyState::GoOut);
  const bool gathering = march.state == static_cast<int>(ArmyState::GatherOccupy);
  march.load = LoadSoFar(player, march);
  if (gathering) TakeFromPoint(player, march.endX, march.endY, march.load);
  std::swap(march.startX, march.endX);
  std::swap(march.startY, march.endY);
  std::swap(march.startType, march.endType);
  march.state = static_cast<int>(ArmyState::GoBack);
  // Halfway out is halfway home; from the tile, the way home is as long as the way there.
  if (underway) {
    march.startedAt = Now() - (march.allTime - done);
  } else {
    march.startedAt = Now();
    march.allTime = MarchTime(player, march.startX, march.startY, march.endX, march.endY);
  }
  Push(player, march);
  if (!gathering) return;
  if (auto point = ObjectAt(player, march.startX, march.startY)) player.Send(SC_ViewMoveOne(*point));
}

// The army stays at the tile it fights on until the battle has been shown, then turns home.
void HoldAtFight(Player& player, MarchOut& march) {
  march.state = static_cast<int>(ArmyState::UsualFight);
  march.startedAt = Now();
  march.allTime = std::max<int64_t>(0, BattleShownUntil(player) - Now());
  Push(player, march);
}

// A held army looks again each second, so that a fight left early sends it home at once.
void EndOfFight(Player& player, MarchOut& march) {
  const int64_t until = BattleShownUntil(player);
  if (until > Now() && Now() < march.startedAt + march.allTime + kFightGrace) {
    player.StartTimer(kMarchJob, march.armyId, std::min(until, Now() + kSecond));
    return;
  }
  TurnHome(player, march);
}

// The head that a band of the open map fights under: its half-body picture, or else the bandits' own portrait.
std::string BandHead(const MonsterModelDefine& row) {
  return row.HalfBodyImg.empty() ? std::string(kBanditHead) : row.HalfBodyImg;
}

// The band of raiders of this row: as many formations as its level, up to four, sharing the row's health.
SimSide Raiders(const MonsterModelDefine& row, std::string name) {
  SimSide band{.playerId = 0, .name = std::move(name), .headImg = BandHead(row)};
  const int count = std::clamp(row.Level, 1, static_cast<int>(kRaiderSoldiers.size()));
  for (int i = 0; i < count; ++i) {
    band.formations.push_back({0, kRaiderSoldiers[static_cast<size_t>(i)], std::max(600, row.Hp / count), 0});
  }
  return band;
}

// What the report names of the player's side of a battle: the city it marched from and the army's squares.
ReportSide OwnReportSide(Player& player, const List<Ptr<GroupInfo>>& groups) {
  return {.name = player.Data().Name,
          .x = player.Data().X,
          .y = player.Data().Y,
          .power = player.Data().Power,
          .groups = groups,
          .head = AvatarOf(player)};
}

// The foe's side: its name, its tile, the power its tile shows and a square for each formation, as many soldiers as
// the formation's health gives an army's (three a soldier).
ReportSide FoeReportSide(Player& player, const MarchOut& march, const SimSide& foe) {
  const auto point = ObjectAt(player, march.endX, march.endY);
  ReportSide side{.name = foe.name, .x = march.endX, .y = march.endY, .power = point ? point->Power : 0};
  for (const SimFormation& formation : foe.formations) {
    side.groups.push_back(
        New<GroupInfo>(GroupInfo{.HeroId = formation.hero, .SoldId = formation.soldier, .SoldNum = formation.hp / 3}));
  }
  return side;
}

}  // namespace

void TakeCasualties(Player& player, const Ptr<ArmyInfoOne>& army, const List<Casualties>& cost) {
  if (!army) return;
  bool changed = false;
  for (size_t i = 0; i < cost.size() && i < army->ArmyInfo.size(); ++i) {
    GroupInfo& group = *army->ArmyInfo[i];
    const int gone = std::min(group.SoldNum, cost[i].wounded + cost[i].lost);
    if (gone <= 0) continue;
    group.SoldNum -= gone;
    // A hero whose soldiers are all gone leads none, as an army saved without them.
    if (group.SoldNum == 0) group.SoldId = 0;
    changed = true;
  }
  if (!changed) return;
  player.Send(SC_ArmyInfoOne{.ArmyInfoOne = army});
  player.Send(player.State<SC_SoldInfo>());
}

Goods ScoutPrice() { return {{.item = sandbox::kFood, .count = kScoutFood}, {.item = kCopper, .count = kScoutCopper}}; }

namespace {

// The army meets the raiders at its tile and the battle is fought and offered for watching, and its report follows;
// true when the army won. An army without groups, or raiders gone from the table, make no battle and count as a win;
// `fought` says whether there was a battle.
bool FightRaiders(Player& player, const MarchOut& march, const Ptr<MonsterModelDefine>& row, bool& fought) {
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
  const auto point = ObjectAt(player, march.endX, march.endY);
  const std::string name = point && !point->Name.empty() ? point->Name : "Raiders";
  const List<Ptr<GroupInfo>> groups = army ? army->ArmyInfo : List<Ptr<GroupInfo>>{};
  const SimSide band = row ? Raiders(*row, name) : SimSide{.name = name};
  fought = row && !groups.empty();
  bool won = true;
  if (fought) {
    const SimSide own = ArmySide(player, player.Data().Name, groups);
    won = StartBattle(player, {own, band}, kRaiderBattle) == 0;
  }
  const List<Casualties> cost = SendFightReport(player, row ? row->Type : kMonsterScene * 1000 + 1, won, fought,
                                                OwnReportSide(player, groups), FoeReportSide(player, march, band));
  if (fought) TakeCasualties(player, army, cost);
  return won;
}

// The guild's beast, one great formation that no single battle brings down: the damage the army deals lands on the
// beast's own health. A beast gone from its tile makes no battle; true when there was one.
bool FightGuildBeast(Player& player, const MarchOut& march, const MonsterModelDefine& row) {
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
  if (!army || army->ArmyInfo.empty() || !GuildBeastAt(player, march.endX, march.endY)) return false;
  const SimSide own = ArmySide(player, player.Data().Name, army->ArmyInfo);
  SimSide beast{.playerId = 0, .name = GuildBeastName(row.Id), .headImg = row.HalfBodyImg};
  beast.formations.push_back({0, kBeastSoldier, std::max(600, row.Hp), 0});
  const bool won = StartBattle(player, {own, beast}, kRaiderBattle) == 0;
  SetBattleSpoils(player, StrikeGuildBeast(player, row.Id, DamageDealt(player)));
  TakeCasualties(player, army,
                 SendFightReport(player, row.Type, won, true, OwnReportSide(player, army->ArmyInfo),
                                 FoeReportSide(player, march, beast)));
  return true;
}

// The groups that defend a lord's city: his wall's garrison first, then those of his armies at home, in their order,
// at most six; each with the army it came from, for the army to go on without its casualties.
struct CityDefence {
  List<Ptr<GroupInfo>> groups;
  std::vector<Ptr<ArmyInfoOne>> armies;  // the army of each group
};

CityDefence DefenceOf(Player& lord) {
  constexpr size_t kMostGroups = 6;
  CityDefence defence;
  const auto take = [&](const Ptr<ArmyInfoOne>& army) {
    for (const auto& group : army->ArmyInfo) {
      if (!group || group->SoldNum <= 0 || defence.groups.size() >= kMostGroups) continue;
      defence.groups.push_back(group);
      defence.armies.push_back(army);
    }
  };
  for (const auto& army : lord.State<SC_WallArmyInfo>().ArmyWall) {
    if (army) take(army);
  }
  for (const auto& army : lord.State<SC_ArmyInfo>().ArmyAll) {
    if (army && ArmyAtHome(lord, army->TeamId)) take(army);
  }
  return defence;
}

// What the army can carry home: the load of the soldiers that its casualties leave it.
int64_t LoadLeft(Player& player, const MarchOut& march, const List<Casualties>& cost) {
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
  int64_t load = 0;
  if (army) {
    for (size_t i = 0; i < army->ArmyInfo.size(); ++i) {
      const auto& group = army->ArmyInfo[i];
      const int gone = i < cost.size() ? cost[i].wounded + cost[i].lost : 0;
      if (const auto soldier = group->SoldId != 0 ? FindRow(&SoldierDefine::Id, group->SoldId) : nullptr)
        load += int64_t{soldier->Weight} * std::max(0, group->SoldNum - gone);
    }
  }
  return load;
}

// Of food, wood, stone and iron open to plunder (in that order), what a load carries off: all of them up to the load,
// in the shares they are held.
Goods ShareOfLoad(const std::array<int64_t, 4>& open, int64_t load) {
  int64_t all = 0;
  for (const int64_t each : open) all += each;
  const int64_t taken = std::min(load, all);
  Goods loot;
  for (int kind = kFood; kind <= kIron && taken > 0; ++kind) {
    const int64_t share = static_cast<int64_t>(static_cast<long double>(open[static_cast<size_t>(kind - kFood)]) *
                                               static_cast<long double>(taken) / static_cast<long double>(all));
    if (share > 0) loot.push_back({.item = kind, .count = share});
  }
  return loot;
}

// What the army carries off from the lord's stores: for the load of the soldiers left to it, of each of food, wood,
// stone and iron what the lord holds beyond what his warehouse protects, in the shares he holds them. Taken from him
// here; the player is given it when the army is home.
Goods Plunder(Player& player, const MarchOut& march, Player& lord, const List<Casualties>& cost) {
  std::array<int64_t, 4> open{};
  for (int kind = kFood; kind <= kIron; ++kind) {
    const int64_t kept = std::max<int64_t>(0, lord.Resource(kind).Capacity);
    open[static_cast<size_t>(kind - kFood)] = std::max<int64_t>(0, lord.Count(kind) - kept);
  }
  Goods loot = ShareOfLoad(open, LoadLeft(player, march, cost));
  if (loot.empty() || !lord.Charge(loot)) return {};
  return loot;
}

// A stand-in lord's stores as his city's level fills them, less what the player's attacks carried off today; a
// scout finds them so. The day's plunder is the attacker's own count: each lord of the map starts each day full.
constexpr int64_t kStandInStoresPerLevel = 25'000;
struct StandInPlunder {
  std::map<int64_t, std::map<int, int64_t>> taken;  // by lord, by resource
  SAVED(taken);
};

std::array<int64_t, 4> StandInStores(Player& player, const StandInLord& lord) {
  auto& taken = player.Daily<StandInPlunder>().taken[lord.id];
  std::array<int64_t, 4> stores{};
  for (int kind = kFood; kind <= kIron; ++kind) {
    stores[static_cast<size_t>(kind - kFood)] =
        std::max<int64_t>(0, kStandInStoresPerLevel * std::max(1, lord.cityLevel) - taken[kind]);
  }
  return stores;
}

// A stand-in lord's city, offered Attack by its tile's ring, fights back as an account's does: with the army that
// his card's power stands for, in one battle that the player may watch, with its report, the player's casualties and,
// for a won attack, the goods that his army can carry from the lord's stores.
bool FightStandInCity(Player& player, MarchOut& march, const StandInLord& lord) {
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
  const List<Ptr<GroupInfo>> groups = army ? army->ArmyInfo : List<Ptr<GroupInfo>>{};
  if (groups.empty()) return false;
  const std::string head = FaceOf(lord.name);
  StandInArmy defence = ArmyOfPower(player, lord.name, head, lord.power, lord.level, lord.id);
  const bool won =
      StartBattle(player, {ArmySide(player, player.Data().Name, groups), defence.side}, kRaiderBattle) == 0;
  const ReportSide city{
      .name = lord.name, .x = march.endX, .y = march.endY, .power = lord.power, .groups = defence.groups, .head = head};
  const CityFight result = SendCityFightReports(
      player, nullptr, won, true, OwnReportSide(player, groups), city, [&](const List<Casualties>& cost) {
        Goods loot = ShareOfLoad(StandInStores(player, lord), LoadLeft(player, march, cost));
        auto& taken = player.Daily<StandInPlunder>().taken[lord.id];
        for (const Amount& each : loot) taken[each.item] += each.count;
        return loot;
      });
  march.loot = result.loot;
  TakeCasualties(player, army, result.attacker);
  return true;
}

// The army meets another account's city: his garrison and armies at home defend it, with his own bonuses, in one
// battle that the player may watch; an undefended city falls without one. Both lords are told by their reports, each
// side's wounded go to its own hospital, the rest are lost, and a won attack carries off the lord's goods. True when
// there was a battle.
bool FightAccountCity(Player& player, MarchOut& march, Player& lord) {
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
  const List<Ptr<GroupInfo>> groups = army ? army->ArmyInfo : List<Ptr<GroupInfo>>{};
  if (groups.empty()) return false;
  const CityDefence defence = DefenceOf(lord);
  const PlayerData& his = lord.Data();
  const bool fought = !defence.groups.empty();
  bool won = true;
  if (fought) {
    SimSide defenders = ArmySide(lord, his.Name, defence.groups);
    defenders.account = true;
    won = StartBattle(player, {ArmySide(player, player.Data().Name, groups), defenders}, kRaiderBattle) == 0;
  }
  const ReportSide city{.name = his.Name,
                        .x = march.endX,
                        .y = march.endY,
                        .power = his.Power,
                        .groups = defence.groups,
                        .head = AvatarOf(lord)};
  const CityFight result =
      SendCityFightReports(player, &lord, won, fought, OwnReportSide(player, groups), city,
                           [&](const List<Casualties>& cost) { return Plunder(player, march, lord, cost); });
  march.loot = result.loot;
  if (fought) TakeCasualties(player, army, result.attacker);
  // Each of the lord's armies that defended goes on without its groups' casualties.
  List<Ptr<ArmyInfoOne>> defended;
  for (const auto& each : defence.armies) {
    if (!defended.Contains(each)) defended.push_back(each);
  }
  for (const auto& each : defended) {
    List<Casualties> own;
    for (const auto& group : each->ArmyInfo) {
      const int at = defence.groups.IndexOf(group);
      own.push_back(at >= 0 && at < result.defender.Count() ? result.defender[at] : Casualties{});
    }
    TakeCasualties(lord, each, own);
  }
  return fought;
}

// Every march of the rally.
List<MarchOut*> RallyMarches(Player& player, int64_t massId) {
  List<MarchOut*> found;
  for (MarchOut& march : All(player)) {
    if (march.rally.massId == massId) found.push_back(&march);
  }
  return found;
}

// The player's armies in a rally lose the soldiers of theirs that its report counts as wounded: the hospital takes them
// in up to its room, and the rest are lost.
void WoundOwnInRally(Player& player, int64_t massId, const List<Ptr<GroupInfo>>& groups, const List<Casualties>& cost) {
  for (const MarchOut* march : RallyMarches(player, massId)) {
    const auto army =
        player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march->armyId; });
    if (!army) continue;
    List<Casualties> own;
    for (const auto& group : army->ArmyInfo) {
      const int at = groups.IndexOf(group);
      const int taken = at >= 0 && at < cost.Count() ? cost[at].wounded : 0;
      const int admitted = AdmitWounded(player, group->SoldId, taken);
      own.push_back({.wounded = admitted, .lost = taken - admitted});
    }
    TakeCasualties(player, army, own);
  }
}

// The rally meets its target: the player's armies in it and the other members' fight as one side, and the rally's
// report follows. Raiders gone from the table make no battle and count as beaten. Every group of every army that the
// rally's window shows fights, in the order of its members and their groups, which is the order in which the report
// lists them and counts their wounded; another member's formations are his, not the player's.
bool FightForRally(Player& player, const MarchOut& march, const SC_MassInfo& rally) {
  const auto row = FindRow(&MonsterModelDefine::Id, march.modelId);
  const auto point = ObjectAt(player, march.endX, march.endY);
  const std::string name = point && !point->Name.empty() ? point->Name : rally.NameTar;
  const SimSide foe = row ? Raiders(*row, name) : SimSide{.name = name};
  const Ptr<MassUnitInfo> leader = rally.Units.empty() ? nullptr : rally.Units.front();
  const bool ownLead = !leader || leader->PlayerId == player.Data().Id;
  SimSide side{.playerId = player.Data().Id,
               .name = leader ? leader->Name : player.Data().Name,
               .headImg = ownLead ? player.Data().Avatar : leader->Head};
  List<Ptr<GroupInfo>> groups;
  const auto foot = FindRow(&SoldierDefine::Id, kGatherSoldier);
  // The player's armies fight with the player's bonuses, the other members' without.
  std::vector<SimFormation> formations;
  // `lord` is the member whose army it is: 0 for the player's own.
  const auto join = [&](const List<Ptr<GroupInfo>>& some, int64_t lord) {
    const bool own = lord == 0;
    // The mates' heroes as their details showed them, which are none of the player's.
    if (!own) FieldHeroesNotOwned(player, some);
    groups.insert(groups.end(), some.begin(), some.end());
    std::vector<SimFormation> made =
        own ? ArmySide(player, side.name, some).formations : AlliedFormations(player, some);
    // A mate's formations are his: the player sees his own heroes' cards and aims their skills, not the others'.
    for (SimFormation& formation : made) formation.master = lord;
    formations.insert(formations.end(), made.begin(), made.end());
  };
  for (const auto& unit : rally.Units) {
    if (unit->PlayerId == player.Data().Id) {
      // Each of the player's armies as it marched, one by one.
      for (const MarchOut* march : RallyMarches(player, rally.MassId)) {
        const auto army =
            player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march->armyId; });
        if (army) join(army->ArmyInfo, 0);
      }
    } else if (unit->ArmyInfo && !unit->ArmyInfo->ArmyInfo.empty()) {
      // Another member's army fights as its details show it.
      join(unit->ArmyInfo->ArmyInfo, unit->PlayerId);
    } else {
      // An army whose details show nothing fights as one company of foot, as many as its power buys.
      const int64_t each = foot && foot->Power > 0 ? static_cast<int64_t>(foot->Power) : 1;
      const int64_t soldiers = std::clamp<int64_t>(unit->Power / each, 100, INT32_MAX);
      join(
          {New<GroupInfo>(GroupInfo{.HeroId = 0, .SoldId = kGatherSoldier, .SoldNum = static_cast<int32_t>(soldiers)})},
          unit->PlayerId);
    }
  }
  const bool fought = row && !groups.empty();
  bool won = true;
  if (fought) {
    side.formations = std::move(formations);
    won = StartBattle(player, {side, foe}, kRaiderBattle) == 0;
  }
  const ReportSide own{.name = side.name,
                       .x = march.startX,
                       .y = march.startY,
                       .power = ArmyPower(player, groups),
                       .groups = groups,
                       .head = leader && !leader->Head.empty() ? leader->Head : "RandomHead"};
  const List<Casualties> cost = SendRallyReport(player, row ? row->Type : kMonsterScene * 1000 + 1, won, fought, own,
                                                own, FoeReportSide(player, march, foe), rally.CurrNum);
  if (fought) WoundOwnInRally(player, rally.MassId, groups, cost);
  // A camp taken counts as beaten by the player, as one army's win does.
  if (won && row) {
    ClearCamp(player, march.endX, march.endY);
    Defeated(player, *row, fought);
    player.Send(Beaten(player));
  }
  return won;
}

// The tips that tell a lord why his army came home without doing what it was sent for, in the client's own words:
// `kTargetGoneTip` and "That lord is under protection and cannot be targeted.".
constexpr int32_t kUnderProtectionTip = 1000001;

// Whether the map's menu on the tile sends an army there for that purpose: raiders, a great city, another guild's
// fortress, a stranger's city, or a resource point free or gathered by a stranger, to attack or gather (a point as
// the lord's office allows); a guild mate's city to reinforce; the guild's own fortress to defend; a beast or a world
// boss to strike. The own city, what is under protection and what the lord or a mate gathers offer none. 0 when it
// does, else the tip that tells why not. `targetId`, when not 0, is what the army was sent to, which must still stand
// there. The gate and the send read it as the army sets out, the arrival again when it gets there, and an army
// standing at its target whenever the place may have changed: one check, which none of them can leave out.
int32_t WhyNotSent(Player& player, int x, int y, GotoType how, int64_t targetId) {
  const auto target = ObjectAt(player, x, y);
  if (!target || (targetId != 0 && target->Id != targetId)) return kTargetGoneTip;
  if (target->ProState == 1) return kUnderProtectionTip;
  const PlayerData& data = player.Data();
  const int64_t guild = data.GangId;
  const auto ours = [&](int64_t theirs) { return guild != 0 && theirs == guild; };
  const auto sentAs = [&](GotoType offered) { return how == offered ? 0 : kTargetGoneTip; };
  switch (target->SceneType) {
    case kPlayerCityScene:
      if (target->Id == data.Id) return kTargetGoneTip;
      // A foe who became a mate on the way is attacked no more, and a mate who left is reinforced no more.
      return sentAs(ours(target->Player ? target->Player->GangId : 0) ? GotoType::GotoPy : GotoType::GotoAtt);
    case kResourceScene: {
      if (how != GotoType::GotoAtt) return kTargetGoneTip;
      if (target->Gather && target->Gather->PlayerId != 0 &&
          (target->Gather->PlayerId == data.Id || ours(target->Gather->GangId)))
        return kTargetGoneTip;
      const auto row = FindRow(&ResourcesModelDefine::Id, target->ModelId);
      return !row || data.Guanzhi >= row->Condition ? 0 : kTargetGoneTip;
    }
    case kFortressScene:
      return sentAs(target->Castle && ours(target->Castle->GangId) ? GotoType::GotoDef : GotoType::GotoAtt);
    case kBossScene: return sentAs(GotoType::GotoGangboss);
    // The guild's beast is struck from its own button or from the monster window's march, as raiders are. The
    // window offers a band of raiders up to one level above the highest of its kind beaten, and locks the rest.
    case kMonsterScene: {
      if (how == GotoType::GotoGangboss && GuildBeastAt(player, x, y)) return 0;
      if (how != GotoType::GotoAtt) return kTargetGoneTip;
      const auto row = FindRow(&MonsterModelDefine::Id, target->ModelId);
      if (!row || row->Type == kWorldBossType || row->TypeBig == kGuildBeastKind) return 0;
      const auto& beaten = player.State<Marching>().beaten;
      const auto found = beaten.find(row->Type);
      return row->Level <= (found == beaten.end() ? 0 : found->second) + 1 ? 0 : kTargetGoneTip;
    }
    case kMapCityScene: return sentAs(GotoType::GotoAtt);
    default: return kTargetGoneTip;
  }
}

// What the map's menu sent the march to do: as it was sent, or, for a march of an older save, as its kind tells. None
// for a march that the menu does not send (a scouting, a rally's, a great city's battle).
std::optional<GotoType> SentAs(const MarchOut& march) {
  if (march.rally.massId != 0) return std::nullopt;
  if (march.how != 0) return static_cast<GotoType>(march.how);
  switch (static_cast<TroopType>(march.troopType)) {
    case TroopType::ToGangcastle: return GotoType::GotoDef;
    case TroopType::ToMonster:
    case TroopType::ToGather: return GotoType::GotoAtt;
    case TroopType::ToPlayer:
    case TroopType::ToCity:
      if (march.endType == kBossScene) return GotoType::GotoGangboss;
      return march.stays ? (march.endType == kFortressScene ? GotoType::GotoDef : GotoType::GotoPy) : GotoType::GotoAtt;
    default: return std::nullopt;
  }
}

bool Scoutable(Player& player, const SC_ViewMoveOne& target);

// The march's reason read against the world as it is now: 0 while it stands, else the tip that tells why not. Scouts
// look for what they were sent to, as the scouting window found it.
int32_t WhyGone(Player& player, const MarchOut& march) {
  if (march.troopType == static_cast<int>(TroopType::ToSpyon)) {
    const auto target = ObjectAt(player, march.endX, march.endY);
    if (!target || target->Id != march.targetId) return kTargetGoneTip;
    if (target->ProState == 1) return kUnderProtectionTip;
    return Scoutable(player, *target) ? 0 : kTargetGoneTip;
  }
  if (march.troopType == static_cast<int>(TroopType::ToBigcity)) return WhyNotJoined(player, march.targetId);
  const std::optional<GotoType> how = SentAs(march);
  return how ? WhyNotSent(player, march.endX, march.endY, *how, march.targetId) : 0;
}

// A march whose reason is gone comes home with its army and what it was charged for, and its lord is told why.
void CalledOff(Player& player, MarchOut& march, int32_t why) {
  if (!march.charged.empty()) player.Grant(std::exchange(march.charged, {}));
  player.Send(SC_TipMsg{.MsgId = why});
  TurnHome(player, march);
}

bool Stationed(const MarchOut& march);

// The lord's armies that stand at a place read it again: one whose reason is gone comes home. Protection keeps foes
// out, not the mates already within.
void ReadOwnStationedAgain(Player& lord) {
  for (MarchOut& march : All(lord)) {
    const int32_t why = Stationed(march) ? WhyGone(lord, march) : 0;
    if (why != 0 && why != kUnderProtectionTip) CalledOff(lord, march, why);
  }
}

// What the scouts find at the march's end: a stand-in lord as the lord's card shows them, or the place as its tile
// shows it.
ScoutedTarget Scouted(Player& player, const MarchOut& march) {
  const auto target = ObjectAt(player, march.endX, march.endY);
  // Another account's city: his own figures and stores.
  if (Player* other = AccountCityAt(player, march.endX, march.endY)) {
    const PlayerData& his = other->Data();
    const auto held = [&](int item) { return static_cast<int>(std::clamp<int64_t>(other->Count(item), 0, INT32_MAX)); };
    return {.name = his.Name,
            .head = AvatarOf(*other),
            .guild = his.GangName,
            .level = his.PlayerLevel,
            .cityLevel = static_cast<int>(LevelHeld(*other, Deed::Kind::BuildingLevel, kHallType)),
            .vip = his.VipLv,
            .power = static_cast<int>(std::clamp<int64_t>(his.Power, 0, INT32_MAX)),
            .food = held(kFood),
            .wood = held(kWood),
            .iron = held(kIron),
            .stone = held(kStone)};
  }
  const std::optional<StandInLord> lord = StandInLordOf(target ? target->Id : march.targetId);
  if (lord) {
    // His stores as an attack would find them.
    const std::array<int64_t, 4> stores = StandInStores(player, *lord);
    const auto held = [&](int item) {
      return static_cast<int>(std::min<int64_t>(stores[static_cast<size_t>(item - kFood)], INT32_MAX));
    };
    return {.name = lord->name,
            .guild = lord->guild,
            .level = lord->level,
            .cityLevel = lord->cityLevel,
            .vip = lord->vip,
            .power = lord->power,
            .food = held(kFood),
            .wood = held(kWood),
            .iron = held(kIron),
            .stone = held(kStone)};
  }
  ScoutedTarget place{.name = target && !target->Name.empty() ? target->Name : LordName(march.targetId)};
  if (target) {
    place.level = std::max(1, target->Level);
    place.cityLevel = place.level;
    place.power = static_cast<int>(std::clamp<int64_t>(target->Power, 0, INT32_MAX));
    if (target->Player) place.guild = target->Player->GangName;
  }
  return place;
}

// Whether the march stands at its target, where it stays until recalled.
bool Stationed(const MarchOut& march) {
  const auto state = static_cast<ArmyState>(march.state);
  return state == ArmyState::Help || state == ArmyState::Defend || state == ArmyState::BigcityWait;
}

void Arrive(Player& player, MarchOut& march) {
  if (const int32_t why = WhyGone(player, march); why != 0) return CalledOff(player, march, why);
  if (march.stays) {
    // A great city's battle holds the army at the city; a fortress is defended; a mate's city is reinforced.
    march.state = static_cast<int>(march.troopType == static_cast<int>(TroopType::ToBigcity) ? ArmyState::BigcityWait
                                   : march.endType == kFortressScene                         ? ArmyState::Defend
                                                                                             : ArmyState::Help);
    march.startedAt = Now();
    march.allTime = 0;
    return Push(player, march);
  }
  switch (static_cast<TroopType>(march.troopType)) {
    case TroopType::ToMass: {
      if (march.modelId == 0 && march.rally.massId != 0) {
        // At the gathering point: the army waits with the others until the rally marches.
        march.state = static_cast<int>(ArmyState::MassWaitUnit);
        march.startedAt = Now();
        march.allTime = std::max<int64_t>(0, march.gatheredAt - Now());
        Push(player, march);
        return;
      }
      // At the target: the rally fights once, and every army of it turns home. A camp that another rally took
      // first is gone, and there is nothing to fight.
      const int64_t massId = march.rally.massId;
      const Ptr<SC_MassInfo> rally = TakeMarchingRally(player, massId);
      if (rally && ObjectAt(player, march.endX, march.endY)) {
        FightForRally(player, march, *rally);
      } else if (rally) {
        player.Send(SC_TipMsg{.MsgId = kTargetGoneTip});
      }
      for (MarchOut* each : RallyMarches(player, massId)) {
        if (each->state == static_cast<int>(ArmyState::GoOut)) TurnHome(player, *each);
      }
      // The rally over, its leader's city is no mate's on the map: armies that reinforce it come home.
      ReadStationedAgain(player);
      return;
    }
    case TroopType::ToGather:
      march.state = static_cast<int>(ArmyState::GatherOccupy);
      march.startedAt = Now();
      march.gatherFrom = Now();
      march.allTime = GatherTime(player, march);
      Push(player, march);
      if (auto point = ObjectAt(player, march.endX, march.endY)) player.Send(SC_ViewMoveOne(*point));
      return;
    case TroopType::ToMonster: {
      const auto row = FindRow(&MonsterModelDefine::Id, march.modelId);
      bool fought = false;
      if (row && row->TypeBig == kGuildBeastKind) {
        fought = FightGuildBeast(player, march, *row);
      } else if (FightRaiders(player, march, row, fought)) {
        // The beaten band is gone from the views that follow the battle, and its spoils go to the player.
        ClearCamp(player, march.endX, march.endY);
        if (row) {
          Defeated(player, *row, fought);
          player.Send(Beaten(player));
        }
      }
      // The way home begins once the player has seen the fight, not while it is still being shown.
      if (fought) return HoldAtFight(player, march);
      break;
    }
    case TroopType::ToPlayer: {
      // A city that went under its lord's protection while the army marched is not attacked: the army turns home.
      if (Player* lord = AccountCityAt(player, march.endX, march.endY)) {
        if (!CommonBuffRunning(*lord, kProtectionBuff) && FightAccountCity(player, march, *lord))
          return HoldAtFight(player, march);
        break;
      }
      // A stand-in lord's city that still stands where the army marched.
      const auto target = ObjectAt(player, march.endX, march.endY);
      const std::optional<StandInLord> standIn = target ? StandInLordOf(target->Id) : std::nullopt;
      if (standIn && FightStandInCity(player, march, *standIn)) return HoldAtFight(player, march);
      break;
    }
    case TroopType::ToSpyon: {
      SendScoutReport(player, Scouted(player, march), march.endX, march.endY);
      if (Player* other = AccountCityAt(player, march.endX, march.endY)) SendScoutedNotice(*other, player);
      break;
    }
    default: break;
  }
  TurnHome(player, march);
}

// An army home with a load unloads it; one that never gathered brings nothing and no report.
void Home(Player& player, const MarchOut& march) {
  if (march.troopType == static_cast<int>(TroopType::ToGather) && march.modelId != 0 && march.load > 0) {
    if (const auto row = FindRow(&ResourcesModelDefine::Id, march.modelId)) {
      // Food, wood, stone and iron are the resources 13 .. 16, as the points' kinds 13001 .. 13004.
      const int item = 13 + (row->Type - 13001);
      const int64_t amount = march.load;
      player.Grant(item, amount);
      player.Did(Deed::Kind::ResourceGathered, item, amount);
      // On the way home the march starts from the point it gathered at; its report names that point and the team.
      const auto army =
          player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march.armyId; });
      SendGatherReport(player, row->Id, item, static_cast<int>(amount), march.startX, march.startY,
                       army ? army->ArmyInfo : List<Ptr<GroupInfo>>{});
    }
  }
  // What an attack carried off is the player's once the army is home.
  if (!march.loot.empty()) player.Grant(march.loot);
  player.Send(SC_PushArmyDel{.ArmyId = march.armyId, .RoleId = player.Data().Id});
  std::erase_if(All(player), [&](const MarchOut& other) { return other.armyId == march.armyId; });
  player.Send(Queues(player));
}

void Step(Player& player, int64_t key) {
  MarchOut* march = Find(player, static_cast<int>(key));
  if (!march) return;
  const auto state = static_cast<ArmyState>(march->state);
  // An army held for a rally waits for the rally's own timer; one stationed at its target waits for its recall.
  if (state == ArmyState::MassWait || state == ArmyState::MassWaitUnit || Stationed(*march)) return;
  if (state == ArmyState::GoOut) {
    Arrive(player, *march);
  } else if (state == ArmyState::UsualFight) {
    EndOfFight(player, *march);
  } else if (state == ArmyState::GatherOccupy) {
    TurnHome(player, *march);
  } else {
    Home(player, *march);
  }
}

TroopType TroopFor(int sceneType) {
  switch (sceneType) {
    case kMonsterScene: return TroopType::ToMonster;
    case kResourceScene: return TroopType::ToGather;
    case kPlayerCityScene: return TroopType::ToPlayer;
    default: return TroopType::ToCity;
  }
}

// An army of the player's teams to a tile. A team already out, a tile with nothing on it, the player's own city,
// whose menu sends no army, or what is under protection, which the menu refuses, sends nothing.
void GoToBattle(Player& player, const CS_GotoBattle& request) {
  if (!ArmyAtHome(player, request.ArmyId)) return;
  const auto how = static_cast<GotoType>(request.GotoType);
  if (WhyNotSent(player, request.Posx, request.Posy, how, 0) != 0) return;
  const auto target = ObjectAt(player, request.Posx, request.Posy);
  // Every attack on the guild's beast costs its consumption item.
  Goods charged;
  if (GuildBeastAt(player, request.Posx, request.Posy)) {
    const std::optional<Goods> price = BeastAttackPrice(target->ModelId);
    if (!price || !player.Charge(*price)) return;
    charged = *price;
  }
  // The guild's own fortress is defended and a guild mate's city reinforced: the army stays there until recalled.
  const int64_t guild = player.Data().GangId;
  const bool ownFortress =
      target->SceneType == kFortressScene && target->Castle && guild != 0 && target->Castle->GangId == guild;
  const bool matesCity =
      target->SceneType == kPlayerCityScene && target->Player && guild != 0 && target->Player->GangId == guild;
  const bool stays = (how == GotoType::GotoDef || how == GotoType::GotoPy) && (ownFortress || matesCity);
  Depart(player, MarchOut{.armyId = request.ArmyId,
                          .troopType = static_cast<int>(ownFortress && stays ? TroopType::ToGangcastle
                                                                             : TroopFor(target->SceneType)),
                          .endX = request.Posx,
                          .endY = request.Posy,
                          .endType = target->SceneType,
                          .targetId = target->Id,
                          .modelId = target->ModelId,
                          .stays = stays,
                          .how = request.GotoType,
                          .charged = charged});
  // An attack on another lord's city, a stand-in lord's or another account's, ends the attacker's protection.
  if (target->SceneType == kPlayerCityScene && !matesCity) ActAgainstLord(player);
}

// Whether the march belongs to a rally that still gathers: on its way to the gathering point or waiting there.
bool GathersForRally(const MarchOut& march) {
  return march.rally.massId != 0 && march.modelId == 0 && march.state != static_cast<int>(ArmyState::GoBack);
}

// A recall turns the march home. An army of a rally that still gathers leaves the rally at once: one waiting in the
// city is home then and there.
void Recall(Player& player, const CS_ArmyRecall& request) {
  MarchOut* march = Find(player, request.ArmyId);
  if (!march || march->state == static_cast<int>(ArmyState::GoBack)) return;
  if (!GathersForRally(*march)) return TurnHome(player, *march);
  const int64_t massId = march->rally.massId;
  const bool leads = march->rally.leader == player.Data().Id;
  LeaveRally(player, massId);
  march->rally = {};
  if (march->state == static_cast<int>(ArmyState::MassWait)) {
    Home(player, *march);
  } else {
    TurnHome(player, *march);
  }
  // A rally called off by its leader sends the player's other armies in it home too.
  if (leads) RallyOff(player, massId);
}

// Whether the march's speed-up window lists the item: gold, and the items of the march's function row (a march between
// the city and a great city has a row of its own), "id:flag" each.
bool ListedForMarch(const MarchOut& march, int item) {
  if (item == kGold) return true;
  constexpr int kMarchFunction = 18, kTownFunction = 23, kOwnCity = 10, kMapCityKind = 11, kBossKind = 12060;
  const auto toTown = [&](int from, int to) {
    return from == kOwnCity && (static_cast<uint32_t>(to) >> 10) == kMapCityKind;
  };
  const int from = march.startType, to = march.endType;
  const bool town = from != kBossKind && to != kBossKind && (toTown(from, to) || toTown(to, from));
  const auto row = FindRow(&BuildingFunctionDefine::Id, town ? kTownFunction : kMarchFunction);
  if (!row) return false;
  for (const auto& entry : game::Split(row->Speeditem, ',')) {
    const auto parts = game::Split(entry, ':');
    if (!parts.empty() && game::TryParseInt(game::Trim(parts[0])) == item) return true;
  }
  return false;
}

// Each piece of a speed-up item that the window lists takes its seconds off what is left; gold finishes the march.
bool SpeedUp(Player& player, const CS_ArmySpeedUp& request) {
  MarchOut* march = Find(player, request.ArmyId);
  if (!march || request.Num < 1 || !ListedForMarch(*march, request.ItemId)) return false;
  const int64_t left = march->startedAt + march->allTime - Now();
  if (left <= 0) return false;
  int64_t cut = left;
  if (request.ItemId != kGold) {
    const auto row = FindRow(&ItemDefine::Id, request.ItemId);
    const auto comma = row ? row->Data.find(',') : std::string::npos;
    if (comma == std::string::npos) return false;
    cut = std::min<int64_t>(left, std::stoll(row->Data.substr(comma + 1)) * request.Num * kSecond);
  }
  // Gold pays for the whole seconds left, as the speed-up window prices them.
  const int64_t price = request.ItemId == kGold ? GoldForTime(static_cast<float>(left / kSecond)) : request.Num;
  if (!player.Charge(request.ItemId, price)) return false;
  const auto state = static_cast<ArmyState>(march->state);
  if (GathersForRally(*march) && (state == ArmyState::MassWait || state == ArmyState::MassWaitUnit)) {
    // The wait is the rally's gathering, which ends that much sooner for every army in it.
    const int64_t ends = HastenRally(player, march->rally.massId, cut);
    if (ends == 0) return false;
    for (MarchOut* each : RallyMarches(player, march->rally.massId)) {
      each->gatheredAt = ends;
      if (each->state == static_cast<int>(ArmyState::MassWaitUnit) ||
          each->state == static_cast<int>(ArmyState::MassWait)) {
        each->allTime = std::max<int64_t>(0, ends - each->startedAt);
        Push(player, *each);
      }
    }
    return true;
  }
  // The march keeps its progress and loses the time cut off its end.
  const int64_t done = Now() - march->startedAt;
  march->allTime -= cut;
  march->startedAt = Now() - std::min(done, march->allTime);
  Push(player, *march);
  return true;
}

SC_SpyOn Offer(Player& player, const CS_SpyOn& request) {
  const PlayerData& data = player.Data();
  // Another account's city is found where it stands, however far; the rest of the map near the lord's city.
  const std::optional<std::pair<int, int>> account = AccountCityOf(request.Id);
  const int fromX = account ? account->first : std::max(0, data.X - 40),
            toX = account ? account->first : std::min(kWorldSide - 1, data.X + 40),
            fromY = account ? account->second : std::max(0, data.Y - 40),
            toY = account ? account->second : std::min(kWorldSide - 1, data.Y + 40);
  for (int x = fromX; x <= toX; ++x) {
    for (int y = fromY; y <= toY; ++y) {
      const auto target = ObjectAt(player, x, y);
      if (!target || target->Id != request.Id) continue;
      SC_SpyOn offer{.SceneType = request.SceneType,
                     .Id = request.Id,
                     .Time = static_cast<int32_t>(MarchTime(player, data.X, data.Y, x, y) / kSecond),
                     .PosX = x,
                     .PosY = y};
      for (const Amount& each : ScoutPrice())
        offer.Xiaohao.push_back(
            New<Xiaohao>(Xiaohao{.ItemId = each.item, .ItemNum = static_cast<int32_t>(each.count)}));
      // Another account's portrait is his own, as his card shows it.
      Player* other = AccountCityAt(player, x, y);
      offer.IconName = other ? AvatarOf(*other) : FaceOf(target->Name);
      offer.TargetName = target->Name;
      offer.InfluenceName = target->Player && !target->Player->GangName.empty() ? target->Player->GangName : "XXX";
      return offer;
    }
  }
  return {};
}

// Whether the map's menu on the target offers scouting: another lord's city, a resource point that another lord
// gathers, another guild's fortress, or a county seat that another guild holds. The player's own, a guild mate's and
// what no lord holds offer none, and the menu refuses what is under protection.
bool Scoutable(Player& player, const SC_ViewMoveOne& target) {
  const PlayerData& data = player.Data();
  if (target.ProState == 1) return false;
  const auto stranger = [&](int64_t lord, int64_t guild) {
    return lord != 0 && lord != data.Id && (data.GangId == 0 || guild != data.GangId);
  };
  switch (target.SceneType) {
    case kPlayerCityScene: return stranger(target.Id, target.Player ? target.Player->GangId : 0);
    case kResourceScene: return target.Gather && stranger(target.Gather->PlayerId, target.Gather->GangId);
    case kFortressScene: return target.Castle && target.Castle->GangId != data.GangId;
    case kMapCityScene:
      return target.SceneTypeSub == kCountySeat && target.City && target.City->HoldGangId != 0 &&
             stranger(target.City->HoldId, target.City->HoldGangId);
    default: return false;
  }
}

bool Scout(Player& player, const CS_SpyOnEnter& request) {
  const SC_SpyOn offer = Offer(player, CS_SpyOn{.SceneType = request.SceneType, .Id = request.Id});
  const auto target = offer.Id != 0 ? ObjectAt(player, offer.PosX, offer.PosY) : nullptr;
  const Goods price = ScoutPrice();
  if (!target || !Scoutable(player, *target) || !player.Charge(price)) return false;
  Marching& marching = player.State<Marching>();
  Depart(player, MarchOut{.armyId = marching.nextScout++,
                          .troopType = static_cast<int>(TroopType::ToSpyon),
                          .endX = offer.PosX,
                          .endY = offer.PosY,
                          .endType = kPlayerCityScene,
                          .targetId = offer.Id,
                          .charged = price});
  if (target->SceneType == kPlayerCityScene) ActAgainstLord(player);
  return true;
}

SC_GotoWorldArmy Where(Player& player, const CS_GotoWorldArmy& request) {
  const MarchOut* march = Find(player, request.ArmyId);
  if (!march) return {.ArmyId = request.ArmyId, .State = 2};
  return {.PlayerId = player.Data().Id,
          .ArmyId = march->armyId,
          .PosX = march->endX,
          .PosY = march->endY,
          .State = 1,
          .Army = Record(player, *march)};
}

// "march <x> <y> [team]" sends a team to fight whatever stands at the tile, as the army picker would.
// "beaten <kind> <level>": the highest band of that kind of raiders the lord has beaten, so that the monster window
// offers the bands up to one level above it.
void BeatenCommand(Player& player, const List<std::string>& arguments) {
  if (arguments.size() != 2) return;
  player.State<Marching>().beaten[std::stoi(arguments[0])] = std::stoi(arguments[1]);
  player.Send(Beaten(player));
}

// "march <x> <y> [army]": the army sent at the tile as the map's attack sends it. A band of raiders there counts the
// level below it as beaten, so that the map offers it.
void MarchCommand(Player& player, const List<std::string>& arguments) {
  if (arguments.size() < 2) return;
  if (const auto target = ObjectAt(player, std::stoi(arguments[0]), std::stoi(arguments[1]));
      target && target->SceneType == kMonsterScene) {
    const auto row = FindRow(&MonsterModelDefine::Id, target->ModelId);
    if (row && row->Type != kWorldBossType && row->TypeBig != kGuildBeastKind) {
      int& beaten = player.State<Marching>().beaten[row->Type];
      if (beaten < row->Level - 1) {
        beaten = row->Level - 1;
        player.Send(Beaten(player));
      }
    }
  }
  GoToBattle(player, CS_GotoBattle{.Posx = std::stoi(arguments[0]),
                                   .Posy = std::stoi(arguments[1]),
                                   .ArmyId = arguments.size() > 2 ? std::stoi(arguments[2]) : 1,
                                   .GotoType = static_cast<int>(GotoType::GotoAtt)});
}

// ---- What the map's menus and the march windows offer

bool MenuSendsArmy(Player& player, const CS_GotoBattle& request) {
  return WhyNotSent(player, request.Posx, request.Posy, static_cast<GotoType>(request.GotoType), 0) == 0;
}

// A march of the lord's that a window names, wherever it is: one of his armies, or a scouting party on its way.
auto OwnMarch() {
  return kind::Choice(
             [](Player& player, const auto&, int64_t id) {
               return Unless(HoldsArmy(player, id) || Find(player, static_cast<int>(id)), "no such march");
             },
             1, kInt32Top)
      .Named("army")
      .Reads();
}

// An item that the march's speed-up window lists: held, or gold, which finishes it.
Verdict ListedForTheMarch(Player& player, const CS_ArmySpeedUp& request, int64_t item) {
  const MarchOut* march = Find(player, request.ArmyId);
  if (!march || !ListedForMarch(*march, static_cast<int>(item)))
    return Refuse("an item that this speed-up menu does not list");
  return Unless(item == kGold || player.Count(static_cast<int>(item)) >= 1, "an item not held");
}
// Gold finishes the march at once; an item is used as many times as the player holds it.
int64_t ItemsToSpend(Player& player, const CS_ArmySpeedUp& request) {
  return request.ItemId == kGold ? 1 : player.Count(request.ItemId);
}

// A target of the map within the scouts' reach whose menu offers scouting.
bool ScoutingOffered(Player& player, const auto& request, int64_t) {
  const SC_SpyOn offer = Offer(player, CS_SpyOn{.SceneType = request.SceneType, .Id = request.Id});
  const auto target = offer.Id != 0 ? ObjectAt(player, offer.PosX, offer.PosY) : nullptr;
  return target && Scoutable(player, *target);
}

// A march holds its army from its setting out to its coming home: a gathering, an attack, a scouting, a rally's
// waiting and its march, a defence of a tile, the fortress or a great city.
const ArmyClaim kMarchClaim("march", [](Player& player, int army) { return Find(player, army) != nullptr; });

// The horn is given with the first army, so that a recall can be tried.
void Equip(Player& player) { player.Grant(kRecallItem, 2); }

}  // namespace

bool ArmyAtHome(Player& player, int armyId) {
  const auto team = player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& held) { return held->TeamId == armyId; });
  return team && std::ranges::any_of(team->ArmyInfo, [](const auto& group) { return group->SoldNum > 0; }) &&
         ArmyHeldBy(player, armyId).empty();
}

SC_PushArmy Marches(Player& player) {
  SC_PushArmy all;
  for (const MarchOut& march : All(player)) all.Armys.push_back(Record(player, march));
  for (auto& cart : TrackedCarts(player)) all.Armys.push_back(std::move(cart));
  return all;
}

bool ArmyAway(Player& player, int armyId) { return Find(player, armyId) != nullptr; }

bool ArmyBoundFor(Player& player, int armyId, int x, int y) {
  const MarchOut* march = Find(player, armyId);
  return march && march->endX == x && march->endY == y && march->state != static_cast<int>(ArmyState::GoBack);
}

void MarchToGreatCity(Player& player, int armyId, int x, int y, int64_t cityId) {
  Depart(player, MarchOut{.armyId = armyId,
                          .troopType = static_cast<int>(TroopType::ToBigcity),
                          .endX = x,
                          .endY = y,
                          .endType = kMapCityScene,
                          .targetId = cityId,
                          .stays = true});
}

int64_t ReinforceMatesCity(Player& player, int armyId, int x, int y) {
  const auto how = GotoType::GotoPy;
  if (!ArmyAtHome(player, armyId) || !MateCityAt(player, x, y) || WhyNotSent(player, x, y, how, 0) != 0) return 0;
  GoToBattle(player, CS_GotoBattle{.Posx = x, .Posy = y, .ArmyId = armyId, .GotoType = static_cast<int32_t>(how)});
  const MarchOut* march = Find(player, armyId);
  return march ? march->startedAt + march->allTime : 0;
}

void ReadStationedAgain(Player& player) {
  // A lord only saved reads his own again as he signs in.
  std::vector<Player*> lords = OtherLordsOpen(player);
  lords.insert(lords.begin(), &player);
  for (Player* lord : lords) ReadOwnStationedAgain(*lord);
}

List<int> ArmiesStationedAt(Player& player, int x, int y) {
  List<int> armies;
  for (const MarchOut& march : All(player)) {
    if (Stationed(march) && march.endX == x && march.endY == y) armies.push_back(march.armyId);
  }
  return armies;
}

int64_t ArmyPower(Player& player, const List<Ptr<GroupInfo>>& groups) {
  double power = 0;
  for (const auto& group : groups) {
    if (const auto soldier = FindRow(&SoldierDefine::Id, group->SoldId)) {
      power += static_cast<int>(soldier->Power * static_cast<float>(group->SoldNum));
    }
    if (const auto hero = group->HeroId != 0 ? OwnedHero(player, group->HeroId) : nullptr) {
      const auto prop =
          hero->Props.Find([](const auto& held) { return held->Key == static_cast<int>(propKey::CombatPower); });
      if (prop) power += prop->Value;
    }
  }
  return static_cast<int64_t>(power);
}

void JoinRally(Player& player, int armyId, const RallyTie& rally, int x, int y, int64_t arrives, int64_t until) {
  const PlayerData& data = player.Data();
  // An army already at the gathering point waits there at once.
  const bool there = x == data.X && y == data.Y;
  MarchOut march{.armyId = armyId,
                 .troopType = static_cast<int>(TroopType::ToMass),
                 .state = static_cast<int>(there ? ArmyState::MassWait : ArmyState::GoOut),
                 .startX = data.X,
                 .startY = data.Y,
                 .startType = kPlayerCityScene,
                 .endX = x,
                 .endY = y,
                 .endType = kPlayerCityScene,
                 .startedAt = Now(),
                 .allTime = std::max<int64_t>(0, (there ? until : arrives) - Now()),
                 .rally = rally,
                 .gatheredAt = until};
  All(player).push_back(march);
  Push(player, march);
}

void HoldForRally(Player& player, int armyId, const RallyTie& rally, int64_t until) {
  JoinRally(player, armyId, rally, player.Data().X, player.Data().Y, until, until);
}

void RallyOut(Player& player, int64_t massId, int fromX, int fromY, const SC_ViewMoveOne& target) {
  for (MarchOut* march : RallyMarches(player, massId)) {
    march->state = static_cast<int>(ArmyState::GoOut);
    march->startX = fromX;
    march->startY = fromY;
    march->startType = kPlayerCityScene;
    march->endX = target.X;
    march->endY = target.Y;
    march->endType = target.SceneType;
    march->targetId = target.Id;
    march->modelId = target.ModelId;
    march->startedAt = Now();
    march->allTime = MarchTime(player, fromX, fromY, target.X, target.Y);
    Push(player, *march);
  }
}

void RallyOff(Player& player, int64_t massId) {
  for (MarchOut* march : RallyMarches(player, massId)) {
    if (march->state == static_cast<int>(ArmyState::MassWait)) {
      // Still in the city: home at once.
      Home(player, *march);
    } else {
      TurnHome(player, *march);
    }
  }
}

std::optional<RallyTie> RallyOf(Player& player, int armyId) {
  const MarchOut* march = Find(player, armyId);
  if (!march || march->rally.massId == 0) return std::nullopt;
  return march->rally;
}

int GathererAt(Player& player, int x, int y) {
  for (const MarchOut& march : All(player)) {
    if (march.state == static_cast<int>(ArmyState::GatherOccupy) && march.endX == x && march.endY == y)
      return march.armyId;
  }
  return 0;
}

int64_t GatheringLoad(Player& player, int x, int y) {
  const MarchOut* march = Find(player, GathererAt(player, x, y));
  return march ? LoadSoFar(player, *march) : 0;
}

bool SendGatherInfo(Player& player, const SC_ViewMoveOne& point) {
  const MarchOut* march = Find(player, GathererAt(player, point.X, point.Y));
  const auto row = FindRow(&ResourcesModelDefine::Id, point.ModelId);
  if (!march || !row) return false;
  const int64_t left = std::max<int64_t>(0, march->startedAt + march->allTime - Now());
  const auto perMinute = static_cast<int32_t>(PerMinute(player, *row));
  const int64_t gathered = LoadSoFar(player, *march);
  SC_CheckGatherInfo info{
      .ModelId = row->Id,
      .Store = static_cast<int32_t>(PointLeft(player, point.X, point.Y) - gathered),
      .SyTime = left,
      .Speed = static_cast<int32_t>(int64_t{perMinute} * 60),  // the window reads it as so much an hour
      .TarGather = static_cast<int32_t>(std::min(GatherTarget(player, *march), perMinute * march->allTime / kMinute)),
      .CurrGather = static_cast<int32_t>(gathered),
      .X = point.X,
      .Y = point.Y,
      .MyArmyId = march->armyId};
  const auto army =
      player.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team->TeamId == march->armyId; });
  if (army) info.Sold = army->ArmyInfo;
  player.Send(info);
  return true;
}

SANDBOX_RULES(Marches) {
  rules.OnCreate(Equip);
  rules.OnLogin([](Player& player) {
    player.Send(Beaten(player));
    player.Send(FirstAwards(player));
    ReadOwnStationedAgain(player);
  });
  rules.OnTimer(kMarchJob, Step);
  rules.On(
      GoToBattle,
      Fields<CS_GotoBattle>{
          {"Posx", kind::Place(MenuSendsArmy)},
          {"Posy", kind::Place()},
          {"SceneType", kind::Unchecked("the target's kind, which its tile tells")},
          {"Id", kind::Unchecked("the target's id, which its tile tells")},
          {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
          {"GotoType", kind::OneOf({static_cast<int>(GotoType::GotoAtt), static_cast<int>(GotoType::GotoPy),
                                    static_cast<int>(GotoType::GotoDef), static_cast<int>(GotoType::GotoGangboss)})},
      });
  rules.On(Recall, Fields<CS_ArmyRecall>{{"ArmyId", OwnMarch()}});
  rules.On(SpeedUp, Fields<CS_ArmySpeedUp>{
                        {"Type", kind::OneOf({0})},
                        {"ArmyId", OwnMarch()},
                        {"ItemId", kind::Choice(ListedForTheMarch, 1, kInt32Top).Named("item")},
                        {"Num", kind::Count(1, kInt32Top, ItemsToSpend)},
                    });
  rules.On(Offer, Fields<CS_SpyOn>{{"SceneType", kind::Unchecked("the target's kind, which its tile tells")},
                                   {"Id", kind::Other("target", ScoutingOffered<CS_SpyOn>)}});
  rules.On(Scout, Fields<CS_SpyOnEnter>{{"SceneType", kind::Unchecked("the target's kind, which its tile tells")},
                                        {"Id", kind::Other("target", ScoutingOffered<CS_SpyOnEnter>)}});
  rules.On(Where, Fields<CS_GotoWorldArmy>{{"ArmyId", OwnMarch()}});
  rules.OnCommand("march", MarchCommand);
  rules.OnCommand("beaten", BeatenCommand);
  // Nobody invites the player to watch a march.
  rules.Ignore<CS_ArmyJoinMoive>();
}

}  // namespace sandbox
