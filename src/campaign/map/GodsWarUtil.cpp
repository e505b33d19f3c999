/*
 * Holds the campaign's shared rules: it converts cells between grid coordinates, integer ids and
 * positions on the map plane, tests records and units, picks texts and icons, and works out
 * directions and ranges. Nothing is kept between calls. The map data and the path search build on
 * the same id formula and crossing rule, so a change to either reaches them too. The unit
 * distances at the end ask the running war for the area on a cell, so their answers change with
 * the war.
 */
#include "campaign/map/GodsWarUtil.h"

#include <cmath>

#include "campaign/GodsWarManager.h"
#include "config/army/Armies.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

// None before the game document exists, as in an editor without a log-in.
Ref<GodsWarManager> TheWar() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->GodsWarManager : nullptr;
}

// Text id for terrain and army types that have no description of their own.
constexpr int32_t kNoDescription = 11524;
constexpr int32_t kOwnSide = 6, kEnemySide = 5;

// A missing cell or war manager gives null, the same as a cell without an area, so callers need
// one check only.
Ptr<GodsWarArea> AreaOn(const Ptr<WarTerrain>& cell) {
  if (!cell) return nullptr;
  const Ref<GodsWarManager> manager = TheWar();
  return manager ? manager->GetWarAreaByTerrain(cell->x, cell->y) : nullptr;
}

}  // namespace

// Packs a point into one number: (12, 7) becomes 12007. Ids stay unique only while the second
// coordinate lies within 0 to 999. The two methods below must keep the same formula, because map
// cells are looked up by ids from all three.
int32_t GodsWarUtil::GodsWarPointToIntId(const GodsWarPoint& point) {
  return point.X * TERRAIN_HORIZONTAL_COUNT + point.Y;
}

int32_t GodsWarUtil::TerrainToIntId(const WarTerrain& cell) { return cell.x * TERRAIN_HORIZONTAL_COUNT + cell.y; }

int32_t GodsWarUtil::LocationToIntId(Location location) { return location.x * TERRAIN_HORIZONTAL_COUNT + location.y; }

Location GodsWarUtil::ToLocation(const WarTerrain& cell) { return {cell.x, cell.y}; }

Ptr<GodsWarPoint> GodsWarUtil::ToPoint(const WarTerrain& cell) {
  return New<GodsWarPoint>(GodsWarPoint{.X = cell.x, .Y = cell.y});
}

Vec2 GodsWarUtil::ToVector2(Location location) {
  return ToVector2Normal({location.x - X_OFFSET, location.y - Y_OFFSET});
}

Vec2 GodsWarUtil::ToVector2(const WarTerrain& cell) { return ToVector2(ToLocation(cell)); }

// Expects a location already counted from the origin cell. A step in x adds (80, -40) and a step
// in y adds (80, 40), so (2, 1) lands at (240, -40).
Vec2 GodsWarUtil::ToVector2Normal(Location location) {
  const auto x = static_cast<float>(location.x), y = static_cast<float>(location.y);
  return x * Vec2{TERRAIN_WIDTH / 2, -TERRAIN_HEIGHT / 2} + y * Vec2{TERRAIN_WIDTH / 2, TERRAIN_HEIGHT / 2};
}

// WarDataManager::SetCurrentMap drops cells by the same limit of 2, so the two must change
// together.
bool GodsWarUtil::CanCross(const Ptr<WarTerrain>& cell) { return cell && cell->TerrainType > 2; }

bool GodsWarUtil::CanMoveTo(const Ptr<GodsWarArea>& area) { return !area || area->ArmyType == 0; }

bool GodsWarUtil::IsCamp(int32_t armyType) { return armyType != 0 && !IsCharator(armyType); }

bool GodsWarUtil::IsCharator(int32_t armyType) { return armyType == kEnemySide || armyType == kOwnSide; }

// No area counts as dead, so a false result also tells that the pointer is set.
bool GodsWarUtil::IsDied(const Ptr<GodsWarArea>& area) { return !area || area->IsDie == DIED_INDEX; }

// Reads the cell's ArmyType, which WarDataManager::UpdateAreaDataToMap fills in, so the answer is
// only as fresh as that call. A type without a config row cannot be attacked.
bool GodsWarUtil::CanAttack(const Ptr<WarTerrain>& cell) {
  if (!cell) return false;
  const Maybe<const GodsWarArmyIconDefine> row = ToGodsWarArmyIconDefine(cell->ArmyType);
  return row && row->CanAttack == 1;
}

bool GodsWarUtil::IsNull(const Ptr<GodsWarArea>& area) { return !area || area->Id < 1; }

bool GodsWarUtil::IsNull(const Ptr<GodsWarMove>& move) { return !move || move->MovePath.empty(); }

bool GodsWarUtil::IsNull(const Ptr<GodsWarBattleInfo>& info) { return !info || info->Id < 1; }

// One usable side is enough for a battle; only a record lacking both counts as null.
bool GodsWarUtil::IsNull(const Ptr<GodsWarBattleAll>& battle) {
  return !battle || (IsNull(battle->Att) && IsNull(battle->Def));
}

// Both values must be at least 1: AttNight 3 with DefNight 0 is still null.
bool GodsWarUtil::IsNull(const Ptr<GodsWarNight>& attack) {
  return !attack || attack->AttNight <= 0 || attack->DefNight < 1;
}

// Two missing records are not equal, so a first comparison against nothing reports a difference.
bool GodsWarUtil::IsWarInfoEqual(const Ptr<SC_GodsWarInfo>& a, const Ptr<SC_GodsWarInfo>& b) {
  return a && b && a->Round == b->Round && a->TimeType == b->TimeType && a->ArmyType == b->ArmyType;
}

std::string GodsWarUtil::GetDescByTerrainType(int32_t type) {
  switch (type) {
    case 1: return LanguageManager::ToLanguage(11540);
    case 2: return LanguageManager::ToLanguage(11542);
    case 3:
    case 4: return LanguageManager::ToLanguage(11519);
    case 5: return LanguageManager::ToLanguage(11543);
    case 6: return LanguageManager::ToLanguage(11544);
    default: return LanguageManager::ToLanguage(kNoDescription);
  }
}

std::string GodsWarUtil::GetDescByArmyType(int32_t type) {
  const Maybe<const GodsWarArmyIconDefine> row = ToGodsWarArmyIconDefine(type);
  return LanguageManager::ToLanguage(row ? row->NameId : kNoDescription);
}

std::string GodsWarUtil::GetSpriteByArmyType(int32_t type) {
  const Maybe<const GodsWarArmyIconDefine> row = ToGodsWarArmyIconDefine(type);
  return row ? row->Icon : std::string();
}

std::string_view GodsWarUtil::SoldIdToSoldTypeIcon(int32_t soldId) {
  const Maybe<const SoldierDefine> row = ToSoldierDefine(soldId);
  // An unknown soldier id is treated as type 0 and gets the default icon.
  switch (row ? row->Type : 0) {
    case 2: return "TB0056_IconQiang04";
    case 3: return "TB0056_Icongong03";
    case 4: return "TB0056_IconMa02";
    default: return "TB0056_IconDao05";
  }
}

std::string_view GodsWarUtil::EffectTypeToItemName(WarEffectType type) {
  switch (type) {
    case WarEffectType::NightAttack: return "ty_yexi";
    case WarEffectType::Die: return "ty_siwang";
    case WarEffectType::AddHp: return "ty_jiaxue";
    case WarEffectType::Buff: return "ty_buff";
    default: return "ty_zhandou";
  }
}

// Gives the side on which the first cell lies as seen from the second: from (3, 5) to (4, 5) is
// Left, and a larger y counts as Up. The distance is not checked. The same cell twice, or cells
// sharing neither row nor column, give None.
GodsWarForward GodsWarUtil::GodsWarForwardByTarget(const Ptr<WarTerrain>& from, const Ptr<WarTerrain>& to) {
  if (!from || !to) return GodsWarForward::None;
  if (from->y == to->y) {
    if (from->x < to->x) return GodsWarForward::Left;
    if (from->x > to->x) return GodsWarForward::Right;
  }
  if (from->x != to->x) return GodsWarForward::None;
  if (to->y < from->y) return GodsWarForward::Up;
  if (to->y > from->y) return GodsWarForward::Down;
  return GodsWarForward::None;
}

GodsWarRelation GodsWarUtil::GodsWarRelationBetweenTwo(const Ptr<WarTerrain>& cur, const Ptr<WarTerrain>& from,
                                                       const Ptr<WarTerrain>& to) {
  const GodsWarForward a = GodsWarForwardByTarget(from, cur), b = GodsWarForwardByTarget(to, cur);
  if (a == GodsWarForward::None || b == GodsWarForward::None) return GodsWarRelation::None;
  // Each side is one bit, so the sum names the pair in either order. For cur (4, 5) with
  // neighbours (3, 5) and (4, 6), Left 4 and Up 1 make 5, LeftUp. The neighbours must lie on
  // different sides, as one bit alone has no name.
  return static_cast<GodsWarRelation>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// The four orthogonal neighbours come first, then the diagonals. Cells off the map are not
// filtered out.
List<Location> GodsWarUtil::GetAround(Location l) {
  return {{l.x, l.y + 1},     {l.x, l.y - 1},     {l.x + 1, l.y},     {l.x - 1, l.y},
          {l.x + 1, l.y + 1}, {l.x + 1, l.y - 1}, {l.x - 1, l.y + 1}, {l.x - 1, l.y - 1}};
}

List<Location> GodsWarUtil::GetFogRange(Location center, int32_t distance) {
  List<Location> cells;
  for (int32_t i = -distance; i <= distance; ++i) {
    // What the x step uses up is no longer available for y. Distance 2 gives columns of 1, 3, 5, 3
    // and 1 cells, 13 in all.
    const int32_t reach = distance - std::abs(i);
    for (int32_t j = -reach; j <= reach; ++j) cells.push_back({center.x + i, center.y + j});
  }
  return cells;
}

OrderedMap<int32_t, Location> GodsWarUtil::CreateTerrainLocations(float minX, float maxX, float minY, float maxY) {
  OrderedMap<int32_t, Location> cells;
  for (int32_t i = -X_OFFSET; i < X_OFFSET; ++i) {
    for (int32_t j = -5; j < 100; ++j) {
      // The loops run without the offset, so the plain conversion fits here; the stored cell has
      // it added back and spans x 0 to 99 and y 45 to 149. Only the cell's centre is tested, with
      // the bounds included.
      const Vec2 p = ToVector2Normal({i, j});
      if (p.y > maxY || p.y < minY || p.x < minX || p.x > maxX) continue;
      const Location cell{i + X_OFFSET, j + Y_OFFSET};
      cells.Set(LocationToIntId(cell), cell);
    }
  }
  return cells;
}

int32_t GodsWarUtil::GetHeroMoveDistance(const Ptr<WarTerrain>& cell) {
  const Ptr<GodsWarArea> area = AreaOn(cell);
  return area && area->Hero ? area->Hero->MoveDis : 0;
}

int32_t GodsWarUtil::GetHeroAttackDistance(const Ptr<WarTerrain>& cell) {
  const Ptr<GodsWarArea> area = AreaOn(cell);
  return area && area->Hero ? area->Hero->AttDis : 0;
}

int32_t GodsWarUtil::GetHeroViewDistance(const Ptr<WarTerrain>& cell) {
  if (!cell) return 0;
  const Ptr<GodsWarArea> area = AreaOn(cell);
  const int32_t view = area && area->Hero ? area->Hero->ViewDis : 0;
  // A unit sees at least as far as it can move: view 2 with move 4 gives 4.
  return std::max(view, GetHeroMoveDistance(cell));
}

}  // namespace game
