// The world map: where the lords' cities, the raiders and the resource points stand, and what a view of the map shows.
#include "sandbox/rules/WorldMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/worldmap/CityPlacement.h"
#include "config/worldmap/Expeditions.h"
#include "config/worldmap/Map.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "protocol/app/Session.h"
#include "protocol/events/Bandits.h"
#include "protocol/events/WorldTrend.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Faces.h"
#include "sandbox/core/Lords.h"
#include "sandbox/rules/CommonBuffs.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Player.h"

namespace sandbox {

namespace placement = game::placement;

namespace {
// The bands of raiders the player has beaten, by tile.
struct ClearedCamps {
  // x × the map's side + y.
  std::set<int> tiles;
  SAVED(tiles);
};
bool CampCleared(Player& player, int x, int y) {
  return player.State<ClearedCamps>().tiles.contains(x * kWorldSide + y);
}
// What the player's armies have carried home from each resource point, by tile as above.
struct GatheredPoints {
  std::map<int, int64_t> taken;
  SAVED(taken);
};
}  // namespace

namespace {

constexpr int kSide = kWorldSide;
// A view holds what stands within this many tiles of its centre.
constexpr int kViewReach = 15;
constexpr int kCitySize = 2;
constexpr int kPlayerCity = 10;
// The tip that a relocation could be paid for with neither a writ nor gold.
constexpr int32_t kCannotPayRelocation = 22010;
// Stand-in lords' cities stand on a lattice of every third tile, so that no two footprints meet, at about one point in
// this many.
constexpr int kLattice = 3;
constexpr uint32_t kLordSpacing = 7;
constexpr int64_t kLordIds = 9'000'000'000;
// Raiders and resource points keep to the lattice's third column, which no lord's footprint reaches, each at about
// one point in this many.
constexpr uint32_t kMonsterSpacing = 4, kResourceSpacing = 5;
constexpr int64_t kMonsterIds = 8'000'000'000, kResourceIds = 7'000'000'000;
// World bosses stand on a lattice of every ninth tile, wherever their footprint finds open land.
constexpr int kBossLattice = 9, kBossSize = 3;
// Every fourth stand-in lord keeps the new lord's protection.
constexpr uint32_t kProtectedLords = 4;
const std::array<const char*, 3> kMonsterNames{"Raiders", "Warband", "Marauders"};
const std::array<const char*, 4> kResourceNames{"Farmland", "Woodland", "Quarry", "Iron Mine"};
constexpr int kFirstResource = 1301, kResourceKinds = 4;
// The bandit hunt lasts a week; a task is open, finished or claimed.
constexpr int64_t kBanditWeek = 7 * 24 * 3600 * kSecond;
constexpr int kBanditOpen = 0, kBanditFinished = 1, kBanditClaimed = 2;
// A search that finds nothing answers this x.
constexpr int kNotFound = -1;

struct WorldCity {
  bool placed = false;
  SAVED(placed);
};

// Where the accounts' cities stand, kept beside the accounts so that each lord's map shows the others': by tile, the
// id of the lord whose city it is.
struct AccountCities {
  std::map<int64_t, int64_t> byTile;
  SAVED(byTile);
};

std::map<int64_t, int64_t>& AccountTiles() { return SharedRecordNamed("world map").State<AccountCities>().byTile; }

// The lord's city stands where his data says, on every other lord's map.
void StandOnTheMap(Player& player) {
  const PlayerData& data = player.Data();
  auto& tiles = AccountTiles();
  std::erase_if(tiles, [&](const auto& entry) { return entry.second == data.Id; });
  tiles[int64_t{data.X} * kWorldSide + data.Y] = data.Id;
}

// Whether another account's city, with the ring around it, would meet a city at (x, y).
bool NearAccountCity(int64_t own, int x, int y) {
  constexpr int kApart = 3;
  return std::ranges::any_of(AccountTiles(), [&](const auto& entry) {
    const auto tx = static_cast<int>(entry.first / kWorldSide), ty = static_cast<int>(entry.first % kWorldSide);
    return entry.second != own && std::abs(tx - x) <= kApart && std::abs(ty - y) <= kApart;
  });
}

// Whether a tile lies under a great city of the map, which covers its table's size of tiles per side from its anchor,
// or on the ring of one tile around it that its picture spreads over: nothing else stands there.
bool NearGreatCity(int x, int y) {
  constexpr int kRing = 1;
  for (const auto& city : Rows<MapCityDefine>()) {
    const auto kind = FindRow(&MapResDescriptionDefine::Type, city->Type);
    const int size = kind && kind->Size > 0 ? kind->Size : 1;
    if (x >= city->Axisx - kRing && x < city->Axisx + size + kRing && y >= city->Axisy - kRing &&
        y < city->Axisy + size + kRing)
      return true;
  }
  return false;
}

// The land of the world, read from the same file as the client's: 0 is free, but for the great cities' tiles.
class Land {
 public:
  static const Land& World() {
    static const Land land;
    return land;
  }

  bool Free(int x, int y) const {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return false;
    return (values_.empty() || values_[static_cast<size_t>(x) * kSide + static_cast<size_t>(y)] == 0) &&
           !NearGreatCity(x, y);
  }
  bool FreeFootprint(int x, int y) const {
    for (int dx = 0; dx < kCitySize; ++dx) {
      for (int dy = 0; dy < kCitySize; ++dy) {
        if (!Free(x + dx, y + dy)) return false;
      }
    }
    return true;
  }

 private:
  Land() {
    const std::string path = Folders::Program() + "/../worldmap/map_data_logic.bytes";
    if (!Files::Exists(path)) return;
    const Ptr<WorldLogicLayer> file = WorldLogicLayer::Parser.ParseFrom(Files::ReadAllBytes(path));
    if (file->LogicLayer.size() >= static_cast<size_t>(kSide) * kSide)
      values_.assign(file->LogicLayer.begin(), file->LogicLayer.end());
  }

  std::vector<int32_t> values_;
};

uint32_t Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

bool LordAt(int x, int y) {
  return x % kLattice == 0 && y % kLattice == 0 && Hash(x, y) % kLordSpacing == 0 && Land::World().FreeFootprint(x, y);
}

bool MonsterAt(int x, int y) {
  return x % kLattice == 2 && y % kLattice == 0 && Hash(x, y) % kMonsterSpacing == 0 && Land::World().Free(x, y);
}

// The Red Hand's warcamps, which only a rally takes, keep to the one column of the lattice left, more thinly still.
constexpr uint32_t kWarcampSpacing = 16;
bool WarcampAt(int x, int y) {
  if (x % kLattice != 2 || y % kLattice != 1 || Hash(x, y) % kWarcampSpacing != 0 || !Land::World().Free(x, y))
    return false;
  for (int bx = x - kBossSize + 1; bx <= x; ++bx) {
    for (int by = y - kBossSize + 1; by <= y; ++by) {
      if (WorldBossAt(bx, by)) return false;
    }
  }
  return true;
}

bool ResourceAt(int x, int y) {
  return x % kLattice == 2 && y % kLattice == 2 && Hash(x, y) % kResourceSpacing == 0 && Land::World().Free(x, y);
}

// Whether a city at (x, y) would cover raiders, a resource point or a world boss.
bool NearObject(int x, int y) {
  for (int dx = 0; dx < kCitySize; ++dx) {
    for (int dy = 0; dy < kCitySize; ++dy) {
      if (MonsterAt(x + dx, y + dy) || ResourceAt(x + dx, y + dy) || WarcampAt(x + dx, y + dy)) return true;
    }
  }
  for (int bx = x - kBossSize + 1; bx < x + kCitySize; ++bx) {
    for (int by = y - kBossSize + 1; by < y + kCitySize; ++by) {
      if (WorldBossAt(bx, by)) return true;
    }
  }
  return false;
}

// Whether a city at (x, y) would overlap a lord's.
bool NearLord(int x, int y) {
  for (int lx = x - kCitySize + 1; lx < x + kCitySize; ++lx) {
    for (int ly = y - kCitySize + 1; ly < y + kCitySize; ++ly) {
      if (LordAt(lx, ly)) return true;
    }
  }
  return false;
}

// The first free footprint on rings around a point that the role's id picks.
void Place(Player& player) {
  PlayerData& data = player.Data();
  const int64_t id = data.Id;
  const int startX = 120 + static_cast<int>(std::llabs(id * 37) % 272),
            startY = 120 + static_cast<int>(std::llabs(id * 91) % 272);
  for (int ring = 0; ring < kSide; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      for (int dy = -ring; dy <= ring; ++dy) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const int x = startX + dx, y = startY + dy;
        if (Land::World().FreeFootprint(x, y) && !NearLord(x, y) && !NearObject(x, y) && !NearAccountCity(id, x, y)) {
          data.X = x;
          data.Y = y;
          player.State<WorldCity>().placed = true;
          StandOnTheMap(player);
          return;
        }
      }
    }
  }
}

// A city's wall at full strength; below the fire line of the global table the city burns.
constexpr int kWallWhole = 1000, kWallBreaking = 100;

Ptr<SC_ViewMoveOne> CityRecord(int64_t id, std::string name, int x, int y, int level, std::string guild = {},
                               bool shielded = false, bool burning = false) {
  auto city = New<SC_ViewMoveOne>(
      SC_ViewMoveOne{.SceneType = kPlayerCity, .Id = id, .X = x, .Y = y, .Level = level, .ProState = shielded ? 1 : 0});
  city->Name = std::move(name);
  city->Player = New<ViewPlayer>(ViewPlayer{.Jifeizhi = burning ? kWallBreaking : kWallWhole, .Skin = 1});
  city->Player->GangName = std::move(guild);
  return city;
}

// A stand-in lord's name is a given name and a seat, chosen by the lord's place on a window of lattice points that is
// wider than a view both ways, so that no two lords that one view shows share a name.
constexpr std::array<const char*, 12> kGivenNames{"Aldric", "Elspeth", "Godfrey", "Rowena", "Osric",   "Cedric",
                                                  "Maud",   "Edmund",  "Isolde",  "Hugh",   "Wulfric", "Beatrice"};
constexpr std::array<const char*, 12> kSeats{"Thornbury",  "Ashford",  "Wessex",   "Blackwater",
                                             "Ravensmoor", "Yarrow",   "Fenwick",  "Harrow",
                                             "Oakhurst",   "Greymere", "Lindholm", "Westmarch"};
constexpr int kNames = static_cast<int>(kGivenNames.size() * kSeats.size());
// Coprime with the number of names, so that the mixing below is a one-to-one shuffle.
constexpr int kNameStride = 61;
static_assert(kGivenNames.size() * kLattice > 2 * kViewReach + 1 && kSeats.size() * kLattice > 2 * kViewReach + 1);

// One stand-in lord as every screen shows it: the city on the map, the lord's card and a scouts' report read the same.
struct Lord : StandInLord {
  bool shielded = false, burning = false;
};

Lord LordOf(int x, int y) {
  const uint32_t h = Hash(y, x);
  const int across = (x / kLattice) % static_cast<int>(kGivenNames.size()),
            down = (y / kLattice) % static_cast<int>(kSeats.size());
  const int pick = (across * static_cast<int>(kSeats.size()) + down) * kNameStride % kNames;
  const int64_t id = kLordIds + x * kSide + y;
  const auto figure = static_cast<int>(id % 97);
  Lord lord;
  lord.id = id;
  lord.name = std::string(kGivenNames[static_cast<size_t>(pick) % kGivenNames.size()]) + " of " +
              kSeats[static_cast<size_t>(pick) / kGivenNames.size()];
  lord.cityLevel = 1 + static_cast<int>(h % 20);
  lord.level = lord.cityLevel + figure % 10;
  lord.vip = figure % 8;
  lord.power = 20000 + figure * 1500;
  lord.kills = figure * 3;
  lord.gathered = figure;
  lord.three = figure * 7;
  lord.four = figure % 11;
  // Some lords sit behind a shield; some walls are breaking under an attack.
  lord.shielded = h % kProtectedLords == 0;
  lord.burning = (h >> 9) % 6 == 0;
  if ((h >> 5) % 3 == 0) lord.guild = "Iron Wolves";
  return lord;
}

// The stand-in lord whose city has this id; none for any other id.
std::optional<Lord> LordById(int64_t id) {
  const int64_t place = id - kLordIds;
  if (place < 0 || place >= int64_t{kSide} * kSide) return std::nullopt;
  const int x = static_cast<int>(place / kSide), y = static_cast<int>(place % kSide);
  if (!LordAt(x, y)) return std::nullopt;
  return LordOf(x, y);
}

// The bands of raiders, or the warcamps that a rally may take; a world boss's or a guild beast's row is neither.
List<Ptr<MonsterModelDefine>> Raiders(bool rallied) {
  List<Ptr<MonsterModelDefine>> raiders;
  for (const auto& row : Rows<MonsterModelDefine>()) {
    if (row->Type != kWorldBossType && row->TypeBig != kGuildBeastKind && (row->Canmass == 1) == rallied)
      raiders.push_back(row);
  }
  return raiders;
}

Ptr<SC_ViewMoveOne> MonsterRecord(int x, int y, bool warcamp = false) {
  const List<Ptr<MonsterModelDefine>> rows = Raiders(warcamp);
  if (rows.empty()) return nullptr;
  const auto& row = *rows[Hash(y, x) % rows.size()];
  auto monster = New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = kMonsterScene,
                                                    .SceneTypeSub = row.Type,
                                                    .Id = kMonsterIds + x * kSide + y,
                                                    .ModelId = row.Id,
                                                    .X = x,
                                                    .Y = y,
                                                    .Level = row.Level,
                                                    .Power = row.NeedCP});
  monster->Name =
      warcamp ? "Red Hand Warcamp" : kMonsterNames[static_cast<size_t>(row.Type - 12001) % kMonsterNames.size()];
  monster->Monster = New<ViewMonster>(ViewMonster{.CurrHp = row.Hp, .MaxHp = row.Hp});
  return monster;
}

Ptr<SC_ViewMoveOne> ResourceRecord(Player& player, int x, int y) {
  const auto& row = RowById<ResourcesModelDefine>(kFirstResource + static_cast<int>(Hash(y, x) % kResourceKinds));
  auto point = New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = kResourceScene,
                                                  .SceneTypeSub = row.Type,
                                                  .Id = kResourceIds + x * kSide + y,
                                                  .ModelId = row.Id,
                                                  .X = x,
                                                  .Y = y,
                                                  .Level = row.Level});
  point->Name = kResourceNames[static_cast<size_t>(row.Type - 13001) % kResourceNames.size()];
  // What is left: the store less what armies took home and what the one at work has loaded so far.
  const int64_t left = PointLeft(player, x, y) - GatheringLoad(player, x, y);
  point->Gather = New<ViewGather>(ViewGather{.ResSurplus = static_cast<int32_t>(std::max<int64_t>(0, left))});
  if (const int army = GathererAt(player, x, y)) {
    const PlayerData& data = player.Data();
    point->Gather->PlayerId = data.Id;
    point->Gather->ArmyId = army;
    point->Gather->GangId = data.GangId;
    point->Gather->PlayerName = data.Name;
  }
  return point;
}

SC_ViewMove View(Player& player, ViewMoveOper oper, int centreX, int centreY) {
  SC_ViewMove view{.Oper = oper, .Posx = centreX, .Posy = centreY};
  for (int x = std::max(0, centreX - kViewReach); x <= std::min(kSide - 1, centreX + kViewReach); ++x) {
    for (int y = std::max(0, centreY - kViewReach); y <= std::min(kSide - 1, centreY + kViewReach); ++y) {
      if (auto object = ObjectAt(player, x, y)) view.Infos.push_back(std::move(object));
    }
  }
  return view;
}

// The great cities of the map, as the minimap and the city search list them.
Ptr<WorldInfo> CityInfo(const MapCityDefine& row) {
  return New<WorldInfo>(WorldInfo{.CityId = row.Id, .CityType = row.Type, .X = row.Axisx, .Y = row.Axisy});
}

// The navigation map's points: the great cities, none of them held by a guild yet.
SC_SmallMapInfo NavigationPoints() {
  SC_SmallMapInfo points;
  for (const auto& row : Rows<MapCityDefine>()) {
    points.Citys.push_back(New<SmallMapCity>(
        SmallMapCity{.CityId = row->Id, .CityType = row->Type, .PosX = row->Axisx, .Posy = row->Axisy}));
  }
  return points;
}

// The middle of the view that the lord's map last asked for, whose objects his client holds.
struct LastView {
  int x = -1, y = -1;
  SAVED(x, y);
};

void Look(Player& player, const CS_ViewMove& request) {
  if (!player.State<WorldCity>().placed) Place(player);
  // Leaving ends the view; the server's numbering has "enter" for it.
  if (request.Oper == ViewMoveOper::OperEnter) return;
  if (request.Oper == ViewMoveOper::OperLeave) player.Send(NavigationPoints());
  const int x = std::clamp(request.Posx, 0, kSide - 1), y = std::clamp(request.Posy, 0, kSide - 1);
  player.State<LastView>() = {.x = x, .y = y};
  player.Send(View(player, request.Oper, x, y));
  player.Send(Marches(player));
}

// What the last search found, so that asking again for the same kind and level goes on to the next band.
struct LastFind {
  int kind = 0, level = 0, x = -1, y = -1;
  SAVED(kind, level, x, y);
};

// Whether (x, y) holds what the search window asks for: raiders not yet driven off, or a resource point, of the
// kind and level asked.
bool Sought(Player& player, const CS_Search& request, int x, int y) {
  Ptr<SC_ViewMoveOne> point;
  if (MonsterAt(x, y) && !CampCleared(player, x, y)) {
    point = MonsterRecord(x, y);
  } else if (ResourceAt(x, y)) {
    point = ResourceRecord(player, x, y);
  } else {
    return false;
  }
  return point->SceneTypeSub == request.SceneType && point->Level == request.Level;
}

// The nearest band of raiders or resource point of a kind and level to the player's city, or x -1. Asked again for the
// same kind and level, the next band out from the city after the one found last, and the nearest again after the
// farthest: the monster window's Next goes on to another camp instead of back to the one the player looks at.
SC_Search Search(Player& player, const CS_Search& request) {
  const PlayerData& data = player.Data();
  LastFind& last = player.State<LastFind>();
  bool pastLast = last.kind != request.SceneType || last.level != request.Level;
  std::optional<std::pair<int, int>> nearest;
  const auto found = [&](int x, int y) {
    last = {.kind = request.SceneType, .level = request.Level, .x = x, .y = y};
    return SC_Search{.X = x, .Y = y};
  };
  for (int ring = 1; ring < kSide; ++ring) {
    for (int dx = -ring; dx <= ring; ++dx) {
      // The ring's border only: its side columns whole, and the top and bottom cells of the columns between.
      const int step = std::abs(dx) == ring ? 1 : 2 * ring;
      for (int dy = -ring; dy <= ring; dy += step) {
        const int x = data.X + dx, y = data.Y + dy;
        if (x < 0 || y < 0 || x >= kSide || y >= kSide || !Sought(player, request, x, y)) continue;
        if (pastLast) return found(x, y);
        if (!nearest) nearest = {x, y};
        pastLast = x == last.x && y == last.y;
      }
    }
  }
  if (nearest) return found(nearest->first, nearest->second);
  last = {};
  return {.X = kNotFound};
}

// A lord's card: the player's own, another account's, or a stand-in's made up from the id.
void CheckPlayer(Player& player, const CS_CheckPlayerInfo& request) {
  const PlayerData& data = player.Data();
  // Asked of the player's own gathering, the answer is how the gathering goes.
  if (request.Id >= kResourceIds && request.Id < kResourceIds + int64_t{kSide} * kSide) {
    const int64_t place = request.Id - kResourceIds;
    const auto point = ObjectAt(player, static_cast<int>(place / kSide), static_cast<int>(place % kSide));
    const bool shown = point && SendGatherInfo(player, *point);
    player.Send(SC_OperState{.MsgId = CS_CheckPlayerInfo::kMsgId, .State = shown ? 1 : 0});
    return;
  }
  SC_CheckPlayerInfo card{.Id = request.Id};
  // The player's own card, or another account's of this world: each as the lord's own data stands.
  Player* real = request.Id == data.Id ? &player : OtherLordById(player, request.Id);
  if (real) {
    const PlayerData& his = real->Data();
    card = SC_CheckPlayerInfo{.Name = his.Name,
                              .Vip = his.VipLv,
                              .Power = his.Power,
                              .Gang = his.GangName,
                              .CityLv = his.PlayerLevel,
                              .Id = his.Id,
                              .Level = his.PlayerLevel,
                              .GangId = his.GangId,
                              .One = his.KillNum,
                              .Two = his.GatherNum};
  } else {
    const std::optional<Lord> lord = LordById(request.Id);
    if (!lord) {
      player.Send(SC_OperState{.MsgId = CS_CheckPlayerInfo::kMsgId, .State = 0});
      return;
    }
    card = SC_CheckPlayerInfo{.Name = lord->name,
                              .Vip = lord->vip,
                              .Power = lord->power,
                              .Gang = lord->guild,
                              .CityLv = lord->cityLevel,
                              .Id = request.Id,
                              .Level = lord->level,
                              .One = lord->kills,
                              .Two = lord->gathered,
                              .Three = lord->three,
                              .Four = lord->four};
  }
  card.Icon = real ? AvatarOf(*real) : FaceOf(card.Name);
  player.Send(card);
  player.Send(SC_OperState{.MsgId = CS_CheckPlayerInfo::kMsgId, .State = 1});
}

SC_Seach_City SearchCity(Player&, const CS_Seach_City& request) {
  SC_Seach_City found;
  for (const auto& row : Rows<MapCityDefine>()) {
    if (row->Type == request.SceneType) found.Citys.push_back(CityInfo(*row));
  }
  return found;
}

SC_WorldInfo WorldCities(Player&, const CS_WorldInfo&) {
  SC_WorldInfo cities;
  for (const auto& row : Rows<MapCityDefine>()) cities.Infos.push_back(CityInfo(*row));
  return cities;
}

// The guild's members: a lord without a guild finds only the own city, which the minimap leaves out.
SC_WorldGangInfo GuildCities(Player& player, const CS_WorldGangInfo&) {
  SC_WorldGangInfo members;
  const PlayerData& data = player.Data();
  members.Infos.push_back(New<WorldGangInfo>(WorldGangInfo{.PlayerId = data.Id, .X = data.X, .Y = data.Y}));
  // The cities of the other accounts in his guild; the stand-in members hold none on the map.
  if (data.GangId <= 0) return members;
  for (const auto& unit : GuildMembers(player).Units) {
    if (!unit || unit->PlayerId == data.Id) continue;
    if (const auto at = AccountCityOf(unit->PlayerId)) {
      members.Infos.push_back(
          New<WorldGangInfo>(WorldGangInfo{.PlayerId = unit->PlayerId, .X = at->first, .Y = at->second}));
    }
  }
  return members;
}

// The bandit hunt's board: every task open at first, for a week from the first look.
SC_BanditPanel& Board(Player& player) {
  auto& board = player.State<SC_BanditPanel>();
  if (board.Bos.empty()) {
    int idx = 0;
    for (const auto& row : Rows<BanditDefine>())
      board.Bos.push_back(New<BanditOne>(BanditOne{.Idx = ++idx, .Id = row->Id}));
    board.EndTime = Now() + kBanditWeek;
  }
  return board;
}

SC_BanditPanel BanditPanel(Player& player, const CS_BanditPanel&) { return Board(player); }

// A finished task's rewards, once; any other claim gets nothing.
SC_BanditAward BanditAward(Player& player, const CS_BanditAward& request) {
  SC_BanditPanel& board = Board(player);
  SC_BanditAward awarded;
  for (const Ptr<BanditOne>& task : board.Bos) {
    if (task->Idx != request.Idx || task->State != kBanditFinished) continue;
    const Goods rewards(RowById<BanditDefine>(task->Id).Award);
    player.Grant(rewards);
    for (const auto& reward : rewards) {
      awarded.Awards.push_back(
          New<BanditAwardItem>(BanditAwardItem{.Id = reward.item, .Count = static_cast<int>(reward.count)}));
    }
    task->State = kBanditClaimed;
    player.Send(board);
  }
  return awarded;
}

// Each band beaten while the hunt lasts counts for the open tasks of its kind and level.
void CountBand(Player& player, const MonsterBeaten& band) {
  SC_BanditPanel& board = Board(player);
  if (Now() >= board.EndTime) return;
  bool counted = false;
  for (const Ptr<BanditOne>& task : board.Bos) {
    const Ptr<BanditDefine> row = FindRow(&BanditDefine::Id, task->Id);
    if (task->State != kBanditOpen || !row || row->Type != band.type || row->Lv != band.level) continue;
    task->CurrNum = std::min(task->CurrNum + 1, row->Num);
    if (task->CurrNum >= row->Num) task->State = kBanditFinished;
    counted = true;
  }
  if (counted) player.Send(board);
}

// "bandit <idx> <count>": a task's progress, finished at its row's number.
void BanditProgress(Player& player, const List<std::string>& arguments) {
  SC_BanditPanel& board = Board(player);
  const int idx = std::stoi(arguments.at(0)), count = std::stoi(arguments.at(1));
  for (const Ptr<BanditOne>& task : board.Bos) {
    if (task->Idx != idx) continue;
    task->CurrNum = count;
    if (task->State == kBanditOpen && count >= RowById<BanditDefine>(task->Id).Num) task->State = kBanditFinished;
  }
  player.Send(board);
}

// The world trend's ranking has no lords in it yet.
SC_GetMyRank TrendRank(Player&, const CS_GetMyRank&) { return {.Index = 0}; }

// The tiles per side that an object of the map covers from its anchor, as the client draws it: its sub-type's row, else
// its type's.
int FootprintOf(const SC_ViewMoveOne& object) {
  for (const int type : {object.SceneTypeSub, object.SceneType}) {
    if (type == 0) continue;
    const auto row = FindRow(&MapResDescriptionDefine::Type, type);
    if (row && row->Size > 0) return row->Size;
  }
  return 1;
}

// What stands on a tile of the player's map: each object by every tile of its footprint, the player's own city told
// apart.
placement::Occupant OccupantFor(Player& player, int x, int y) {
  return placement::OccupantOf(x, y, [&](int ax, int ay) -> std::optional<placement::Standing> {
    if (ax < 0 || ay < 0 || ax >= kSide || ay >= kSide) return std::nullopt;
    const Ptr<SC_ViewMoveOne> object = ObjectAt(player, ax, ay);
    if (!object) return std::nullopt;
    return placement::Standing{.side = FootprintOf(*object),
                               .own = object->SceneType == kPlayerCity && object->Id == player.Data().Id};
  });
}

// Text 10562 says only that the city did not move; this tip gives the reason for a place that is taken.
constexpr int32_t kRelocationPlaceTaken = 22011;

// The own city moves onto free land for one relocation writ, or, without one, for the writ's price in gold, as the
// confirmation offers. A place where the relocation marker shows a tile that does not fit (the rule of
// config/worldmap/CityPlacement.h) is refused with its reason before anything is charged, and a player who can pay
// neither is told so.
bool FreeToRelocate(Player& player, const CS_Migrate& request, int64_t) {
  return placement::MayStand(request.Posx, request.Posy, FreeLand,
                             [&](int x, int y) { return OccupantFor(player, x, y); });
}

}  // namespace

void ShowCitiesBetween(Player& lord, const std::vector<Player*>& others) {
  const PlayerData& data = lord.Data();
  for (Player* other : others) {
    if (!other || other == &lord) continue;
    if (const auto city = ObjectAt(*other, data.X, data.Y)) other->Send(SC_ViewMoveOne(*city));
    if (const auto theirs = ObjectAt(lord, other->Data().X, other->Data().Y)) lord.Send(SC_ViewMoveOne(*theirs));
  }
}

namespace {

// The place is free (at the gate).
SC_Migrate Relocate(Player& player, const CS_Migrate& request) {
  const int x = request.Posx, y = request.Posy;
  const int writ = OnlyRow<GlobalConfigDefine>().MigratedCityId;
  PlayerData& data = player.Data();
  const auto price = static_cast<int64_t>(std::ceil(RowById<ItemDefine>(writ).Gold));
  if (!player.Charge(writ, 1) && !player.Charge(kGold, price)) {
    player.Send(SC_TipMsg{.MsgId = kCannotPayRelocation});
    return {.Res = 0};
  }
  const int fromX = data.X, fromY = data.Y;
  data.X = x;
  data.Y = y;
  StandOnTheMap(player);
  // The other lords online see it leave its place and stand at the new one; the armies that mates sent to reinforce
  // it stood at the place that it left.
  for (Player* other : OtherLordsOpen(player)) {
    const LastView& seen = other->State<LastView>();
    if (seen.x >= 0 && std::abs(fromX - seen.x) <= kViewReach && std::abs(fromY - seen.y) <= kViewReach)
      other->Send(SC_ViewMoveDel{.SceneType = kPlayerCityScene, .Id = data.Id, .X = fromX, .Y = fromY});
  }
  ShowCitiesBetween(player, OtherLordsOpen(player));
  ReadStationedAgain(player);
  return {.Res = 1, .Posx = x, .Posy = y};
}

// ---- What the map's windows offer

// The camera may rest over the map's frame of 20 tiles; the view it asks for is held to the map.
constexpr int kFrame = 20;

// A kind that the search window, the bandit hunt, a quest's link or the tutorial seeks: raiders or a resource point.
bool SoughtKind(Player&, int64_t type) {
  return FindRow<MonsterModelDefine>([&](const auto& row) { return row.Type == type; }) ||
         FindRow<ResourcesModelDefine>([&](const auto& row) { return row.Type == type; }) ||
         FindRow<MapSearchDefine>([&](const auto& row) { return row.Type == type; });
}

// The levels that a search of a kind asks: the search window's slider (up to its row's top), the bandit hunt's next
// band, a quest's or a guide's jump to the map, each a level of the kind's rows; and the monster card's "next", one
// above the highest beaten, which may lie one past the table's.
int64_t SoughtLevelTop(Player&, const CS_Search& request) {
  int64_t top = 0;
  const auto take = [&](int64_t level) { top = std::max(top, level); };
  for (const auto& row : Rows<MonsterModelDefine>()) {
    if (row->Type == request.SceneType) take(row->Level + 1);
  }
  for (const auto& row : Rows<ResourcesModelDefine>()) {
    if (row->Type == request.SceneType) take(row->Level);
  }
  for (const auto& row : Rows<MapSearchDefine>()) {
    if (row->Type == request.SceneType) take(row->Level);
  }
  for (const auto& row : Rows<BanditDefine>()) {
    if (row->Type == request.SceneType) take(row->Lv);
  }
  return top;
}

// A kind of great city that the search window's city tab or a siege task seeks.
bool CityKind(Player&, int64_t type) {
  return FindRow<MapCityDefine>([&](const auto& row) { return row.Type == type; }) ||
         FindRow<MapSearchDefine>([&](const auto& row) { return row.Type == type; });
}

// A lord whose card the map, a march or the chat offers: the lord himself or a lord of the map; or a resource point
// that the lord's army gathers, whose card tells how the gathering goes.
bool CardShown(Player& player, int64_t id) {
  if (id == player.Data().Id || LordById(id) || OtherLordById(player, id)) return true;
  if (id < kResourceIds || id >= kResourceIds + int64_t{kSide} * kSide) return false;
  const int64_t place = id - kResourceIds;
  const auto point = ObjectAt(player, static_cast<int>(place / kSide), static_cast<int>(place % kSide));
  return point && point->Gather && point->Gather->PlayerId == player.Data().Id;
}

// A finished task of the bandit hunt's board, whose claim button shows.
bool TaskFinished(Player& player, int64_t idx) {
  return player.State<SC_BanditPanel>().Bos.Find(
             [&](const Ptr<BanditOne>& task) { return task->Idx == idx && task->State == kBanditFinished; }) != nullptr;
}

}  // namespace

void ClearCamp(Player& player, int x, int y) { player.State<ClearedCamps>().tiles.insert(x * kWorldSide + y); }

int64_t PointLeft(Player& player, int x, int y) {
  if (!ResourceAt(x, y)) return 0;
  const auto& row = RowById<ResourcesModelDefine>(kFirstResource + static_cast<int>(Hash(y, x) % kResourceKinds));
  const auto& taken = player.State<GatheredPoints>().taken;
  const auto found = taken.find(x * kWorldSide + y);
  return std::max<int64_t>(0, row.Store - (found == taken.end() ? 0 : found->second));
}

void TakeFromPoint(Player& player, int x, int y, int64_t amount) {
  if (amount > 0) player.State<GatheredPoints>().taken[x * kWorldSide + y] += amount;
}

Player* AccountCityAt(Player& player, int x, int y) {
  const auto& tiles = AccountTiles();
  const auto found = tiles.find(int64_t{x} * kWorldSide + y);
  if (found == tiles.end() || found->second == player.Data().Id) return nullptr;
  Player* lord = OtherLordById(player, found->second);
  return lord && lord->Data().X == x && lord->Data().Y == y ? lord : nullptr;
}

std::optional<std::pair<int, int>> AccountCityOf(int64_t lordId) {
  for (const auto& [tile, id] : AccountTiles()) {
    if (id == lordId) return std::pair(static_cast<int>(tile / kWorldSide), static_cast<int>(tile % kWorldSide));
  }
  return std::nullopt;
}

Ptr<SC_ViewMoveOne> ObjectAt(Player& player, int x, int y) {
  const PlayerData& data = player.Data();
  if (x == data.X && y == data.Y) return CityRecord(data.Id, data.Name, x, y, data.PlayerLevel, data.GangName);
  // Another account's city, as his own data stands.
  if (Player* lord = AccountCityAt(player, x, y)) {
    const PlayerData& his = lord->Data();
    auto city =
        CityRecord(his.Id, his.Name, x, y, his.PlayerLevel, his.GangName, CommonBuffRunning(*lord, kProtectionBuff));
    city->Player->GangId = his.GangId;
    return city;
  }
  if (auto city = MapCityAt(player, x, y)) return city;
  if (auto beast = GuildBeastAt(player, x, y)) return beast;
  if (auto fortress = GuildFortressAt(player, x, y)) return fortress;
  if (auto mate = MateCityAt(player, x, y)) return mate;
  if (LordAt(x, y)) {
    const Lord lord = LordOf(x, y);
    return CityRecord(lord.id, lord.name, x, y, lord.cityLevel, lord.guild, lord.shielded, lord.burning);
  }
  if (MonsterAt(x, y)) return CampCleared(player, x, y) ? nullptr : MonsterRecord(x, y);
  if (WarcampAt(x, y)) return CampCleared(player, x, y) ? nullptr : MonsterRecord(x, y, true);
  if (ResourceAt(x, y)) return ResourceRecord(player, x, y);
  if (WorldBossAt(x, y)) return BossRecord(player, x, y);
  if (auto figure = InvasionFigureAt(player, x, y)) return figure;
  return RuinsAt(player, x, y);
}

bool FreeLand(int x, int y) { return Land::World().Free(x, y); }

bool OpenTile(int x, int y) {
  return FreeLand(x, y) && !NearLord(x, y) && !MonsterAt(x, y) && !ResourceAt(x, y) && !WarcampAt(x, y);
}

bool WorldBossAt(int x, int y) {
  if (x % kBossLattice != 4 || y % kBossLattice != 4) return false;
  for (int dx = 0; dx < kBossSize; ++dx) {
    for (int dy = 0; dy < kBossSize; ++dy) {
      if (!Land::World().Free(x + dx, y + dy) || MonsterAt(x + dx, y + dy) || ResourceAt(x + dx, y + dy)) return false;
    }
  }
  for (int lx = x - kCitySize + 1; lx < x + kBossSize; ++lx) {
    for (int ly = y - kCitySize + 1; ly < y + kBossSize; ++ly) {
      if (LordAt(lx, ly)) return false;
    }
  }
  return true;
}

std::string LordName(int64_t id) {
  const std::optional<Lord> lord = LordById(id);
  return lord ? lord->name : std::string();
}

std::optional<StandInLord> StandInLordOf(int64_t id) {
  const std::optional<Lord> lord = LordById(id);
  if (!lord) return std::nullopt;
  return static_cast<const StandInLord&>(*lord);
}

bool IsLordName(std::string_view name) {
  // Every given name goes with every seat somewhere on the map.
  const size_t of = name.find(" of ");
  if (of == std::string_view::npos) return false;
  const auto listed = [](const auto& names, std::string_view part) {
    return std::ranges::find(names, part) != names.end();
  };
  return listed(kGivenNames, name.substr(0, of)) && listed(kSeats, name.substr(of + 4));
}

SANDBOX_RULES(WorldMap) {
  rules.OnCreate(Place);
  // A role made before the map had its city gets one; the record that went out before this shows it from the next
  // log-in on.
  rules.OnLogin(
      [](Player& player) {
        if (!player.State<WorldCity>().placed) Place(player);
        // A city placed before the map kept the accounts' cities stands there from its lord's next log-in.
        StandOnTheMap(player);
        // The bandits' board is posted as the lord comes, not at his first look, which only reads it.
        Board(player);
      },
      Order::First);
  rules.On(Look, Fields<CS_ViewMove>{
                     {"Oper",
                      kind::OneOf({static_cast<int>(ViewMoveOper::OperEnter), static_cast<int>(ViewMoveOper::OperLeave),
                                   static_cast<int>(ViewMoveOper::OperMove)})},
                     {"Posx", kind::Index(-kFrame, kSide - 1 + kFrame).Named("place")},
                     {"Posy", kind::Index(-kFrame, kSide - 1 + kFrame).Named("place")},
                 });
  // The level asked is one of the kind's, or the next above the highest beaten, which may lie one past the table's.
  rules.On(Search,
           Fields<CS_Search>{
               {"SceneType", kind::Choice(SoughtKind).Named("kind")},
               {"Level", kind::Count(0, kInt32Top, SoughtLevelTop)},
               {"Arg", kind::Unchecked("an argument of the search that the stand-in's does not read")},
               {"TypeSub", kind::Unchecked("the search window's sub-kind, which the stand-in's search does not read")},
           });
  rules.On(CheckPlayer, Fields<CS_CheckPlayerInfo>{
                            {"SceneType", kind::Unchecked("what the card is of, which its id tells")},
                            {"Id", kind::Other("lord", CardShown)},
                        });
  rules.On(SearchCity, Fields<CS_Seach_City>{{"SceneType", kind::Choice(CityKind).Named("kind")}});
  rules.Reads<CS_BanditPanel, CS_WorldGangInfo, CS_WorldInfo>();
  rules.On(WorldCities);
  rules.On(GuildCities);
  // The marker's place: free land that nothing of the map covers, which the window checks too.
  rules.On(Relocate, Fields<CS_Migrate>{
                         {"Posx", kind::Choice(FreeToRelocate, 0, kSide - 1, kRelocationPlaceTaken).Named("place")},
                         {"Posy", kind::Place()},
                     });
  rules.On(BanditPanel);
  rules.On(TrendRank);
  rules.On(BanditAward, Fields<CS_BanditAward>{{"Idx", kind::Choice(TaskFinished).Named("task")}});
  rules.OnCommand("bandit", BanditProgress);
  rules.OnEvent(CountBand);
}

}  // namespace sandbox
