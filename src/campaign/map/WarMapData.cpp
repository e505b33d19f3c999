/*
 * Reads the campaign's maps from JSON text, writes them back, and keeps a working copy of one map
 * for the running war. Parsing goes from the dictionary to each map and its cells, skipping broken
 * entries so that the rest still load. WarDataManager copies the chosen map, so unit positions
 * written to its cells never touch the source. SetCurrentMap has to come first;
 * UpdateAreaDataToMap then marks the units on the copy, which the search for targets relies on.
 */
#include "campaign/map/WarMapData.h"

#include <nlohmann/json.hpp>

#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "common/text/Format.h"
#include "common/text/OrderedJson.h"
#include "common/text/Parse.h"
#include "engine/core/Error.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWarRecords.h"

namespace game {
namespace {

// None before the game document exists, as in an editor without a log-in.
Ref<GodsWarManager> TheWar() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->GodsWarManager : nullptr;
}

using Json = nlohmann::ordered_json;

// A missing key or a value that is not a number reads as 0 without a fault. A fraction is cut off,
// so 3.7 becomes 3.
int32_t IntOf(const Json& object, const char* key) {
  const auto value = object.find(key);
  return value != object.end() && value->is_number() ? value->get<int32_t>() : 0;
}

float FloatOf(const Json& object, const char* key) {
  const auto value = object.find(key);
  return value != object.end() && value->is_number() ? value->get<float>() : 0.f;
}

std::string StringOf(const Json& object, const char* key) {
  const auto value = object.find(key);
  return value != object.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// Logs the fault and keeps the first one for a caller that cannot accept a partial read.
void Fault(std::string* first, std::string text) {
  // The text is passed as an argument because it can quote keys from the file, whose braces would
  // otherwise be read as placeholders. Logging comes before the move below, which empties the
  // text.
  Log::Error("{0}", text);
  // Later faults are only logged; a caller that passes null gets the log alone.
  if (first && first->empty()) *first = std::move(text);
}

void ReadTerrains(const Json& terrains, std::string_view mapKey, WarMap& map, std::string* fault) {
  for (const auto& [key, entry] : terrains.items()) {
    const std::optional<int> id = TryParseInt(key);
    if (!id || !entry.is_object()) {
      Fault(fault, Format("GodsWarMapData: map {0} has a cell \"{1}\" that is not a numbered object", mapKey, key));
      continue;
    }
    // The cell is stored under its key, not under an id computed from x and y. Lookups by location
    // compute x * 1000 + y, so cell (52, 48) has to stand under "52048" to be found.
    map.Terrains.Set(*id, New<WarTerrain>(WarTerrain{.x = IntOf(entry, "x"),
                                                     .y = IntOf(entry, "y"),
                                                     .TerrainType = IntOf(entry, "TerrainType"),
                                                     .ArmyType = IntOf(entry, "ArmyType")}));
  }
}

// Returns null only when the entry is not an object. Absent or mistyped cells and obstructs merely
// leave those parts empty, with no fault.
Ptr<WarMap> ReadMap(std::string_view key, const Json& entry, std::string* fault) {
  if (!entry.is_object()) {
    Fault(fault, Format("GodsWarMapData: map {0} is not an object", key));
    return nullptr;
  }
  const auto map = New<WarMap>();
  map->id = IntOf(entry, "id");
  map->MapName = StringOf(entry, "MapName");
  if (const auto terrains = entry.find("Terrains"); terrains != entry.end() && terrains->is_object()) {
    ReadTerrains(*terrains, key, *map, fault);
  }
  if (const auto obstructs = entry.find("Obstructs"); obstructs != entry.end() && obstructs->is_array()) {
    for (const Json& obstruct : *obstructs) {
      if (!obstruct.is_object()) {
        Fault(fault, Format("GodsWarMapData: an obstruct of map {0} is not an object", key));
        continue;
      }
      map->Obstructs.push_back(New<WarObstruct>(WarObstruct{.ImageName = StringOf(obstruct, "ImageName"),
                                                            .x = FloatOf(obstruct, "x"),
                                                            .y = FloatOf(obstruct, "y"),
                                                            .type = IntOf(obstruct, "type")}));
    }
  }
  return map;
}

}  // namespace

// The result is never null: unreadable text gives an empty dictionary. A caller that cannot accept
// a partial read must pass a fault string and test whether it was filled.
Ptr<WarMapDictionary> WarMapDictionary::Parse(std::string_view text, std::string* fault) {
  const auto data = New<WarMapDictionary>();
  const Json document = ReadOrderedJson(text);
  if (document.is_discarded() || !document.is_object()) {
    Fault(fault, "GodsWarMapData is not a JSON object; the campaign has no maps");
    return data;
  }
  const auto maps = document.find("Maps");
  if (maps == document.end() || !maps->is_object()) {
    // This case reaches the caller's string only and is not logged.
    if (fault && fault->empty()) *fault = "GodsWarMapData has no \"Maps\" object";
    return data;
  }
  for (const auto& [key, entry] : maps->items()) {
    const std::optional<int> id = TryParseInt(key);
    if (!id) {
      Fault(fault, Format("GodsWarMapData: map key \"{0}\" is not a number", key));
      continue;
    }
    // The outer key decides under which number the map is found; the id inside the entry is just
    // carried along. A null map has already reported its fault.
    if (const Ptr<WarMap> map = ReadMap(key, entry, fault)) data->Maps.Set(*id, map);
  }
  return data;
}

std::string WarMapDictionary::ToJson() const {
  // Starting as an object matters: without maps a default value would be written as null, which
  // Parse does not accept as "Maps". The cells and obstructs below are given their kinds for the
  // same reason.
  Json maps = Json::object();
  for (const auto& [id, map] : Maps) {
    Json terrains = Json::object();
    for (const auto& [cellId, cell] : map->Terrains) {
      // A list of pairs that each begin with a string becomes a JSON object. Unlike the working
      // copy, the file keeps cells of every terrain type.
      terrains[std::to_string(cellId)] = {
          {"x", cell->x}, {"y", cell->y}, {"TerrainType", cell->TerrainType}, {"ArmyType", cell->ArmyType}};
    }
    Json obstructs = Json::array();
    for (const auto& obstruct : map->Obstructs) {
      obstructs.push_back(
          {{"ImageName", obstruct->ImageName}, {"x", obstruct->x}, {"y", obstruct->y}, {"type", obstruct->type}});
    }
    maps[std::to_string(id)] = {
        {"id", map->id}, {"MapName", map->MapName}, {"Terrains", terrains}, {"Obstructs", obstructs}};
  }
  // Indents by two spaces. The library throws here when a name is not valid UTF-8.
  return Json{{"Maps", maps}}.dump(2);
}

// ---- The working copy

WarDataManager::WarDataManager(Ptr<WarMapDictionary> source) : source_(std::move(source)) {
  // A given dictionary wins over the war's own. With neither, the source stays null and
  // SetCurrentMap throws for any id.
  if (source_) return;
  if (const Ref<GodsWarManager> manager = TheWar()) source_ = manager->mapDictionary;
}

void WarDataManager::SetCurrentMap(int32_t id) {
  const Ptr<WarMap> map = source_ ? source_->Maps.Get(id) : nullptr;
  if (!map) throw StateError(Format("The campaign has no map {0}.", id));
  const auto copy = New<WarMap>(WarMap{.id = map->id, .MapName = map->MapName});
  for (const auto& [cellId, cell] : map->Terrains) {
    // Cells that cannot be crossed are left out, so a lookup that finds nothing also means blocked
    // ground. The army type of the others is not copied, as units are marked by
    // UpdateAreaDataToMap.
    if (cell->TerrainType <= 2) continue;
    copy->Terrains.Set(cellId,
                       New<WarTerrain>(WarTerrain{.x = cell->x, .y = cell->y, .TerrainType = cell->TerrainType}));
  }
  for (const auto& obstruct : map->Obstructs) copy->Obstructs.push_back(New<WarObstruct>(*obstruct));
  // Assigned last, so an unknown id leaves the previous map in place.
  currentMap = copy;
}

void WarDataManager::UpdateAreaDataToMap() {
  if (!currentMap) return;
  // Cleared first, or a unit that moved would still be marked on its old cell. Without a war
  // manager the map stays free of units.
  for (const auto& [id, cell] : currentMap->Terrains) cell->ArmyType = 0;
  const Ref<GodsWarManager> manager = TheWar();
  if (!manager) return;
  for (const auto& [id, area] : manager->normalAreaDic) {
    if (!area->CurrPoint) continue;
    // Dead areas are marked as well; GetCanAttackList sorts them out. If two areas share a cell,
    // the later one wins.
    SetCurrentMapArmyType(GodsWarUtil::GodsWarPointToIntId(*area->CurrPoint), area->ArmyType);
  }
}

// An id without a cell in the copy is ignored.
void WarDataManager::SetCurrentMapArmyType(int32_t cellId, int32_t armyType) {
  if (const Ptr<WarTerrain> cell = GetTerrain(cellId)) cell->ArmyType = armyType;
}

Ptr<WarTerrain> WarDataManager::GetTerrain(Location location) const {
  return GetTerrain(GodsWarUtil::LocationToIntId(location));
}

// Null when no map is set or the cell is not in the copy.
Ptr<WarTerrain> WarDataManager::GetTerrain(int32_t cellId) const {
  return currentMap ? currentMap->Terrains.Get(cellId) : nullptr;
}

// Keeps the length and order of the input, with null for each location not on the map, so callers
// must check the entries.
List<Ptr<WarTerrain>> WarDataManager::GetTerrainList(const List<Location>& locations) const {
  List<Ptr<WarTerrain>> cells;
  cells.reserve(locations.size());
  for (const Location location : locations) cells.push_back(GetTerrain(location));
  return cells;
}

List<Ptr<WarTerrain>> WarDataManager::GetCanAttackList(const List<Ptr<WarTerrain>>& range) const {
  List<Ptr<WarTerrain>> targets;
  const Ref<GodsWarManager> manager = TheWar();
  for (const auto& entry : range) {
    if (!entry) continue;
    // The entry may come from an earlier copy, so the current cell is fetched by id; its army type
    // is the one that counts.
    const Ptr<WarTerrain> cell = GetTerrain(GodsWarUtil::TerrainToIntId(*entry));
    if (!cell) throw StateError(Format("Cell {0},{1} is not on the war map.", entry->x, entry->y));
    const Ptr<GodsWarArea> area = manager ? manager->GetWarAreaByTerrain(cell->x, cell->y) : nullptr;
    // A target needs a living area in the war and a cell whose army type may be attacked. Without
    // a manager the list stays empty.
    if (area && area->IsDie != GodsWarUtil::DIED_INDEX && GodsWarUtil::CanAttack(cell)) targets.push_back(cell);
  }
  return targets;
}

}  // namespace game
