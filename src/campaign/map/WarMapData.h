#pragma once

#include <unordered_map>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"

namespace game {

/// A grid cell in map-data coordinates, the ones the map file and the server use.
struct Location {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Location&) const = default;
};

/// One cell of a battlefield.
struct WarTerrain {
  int32_t x = 0;
  int32_t y = 0;
  int32_t TerrainType = 0;
  /// In the file what the editor placed there; in the working copy the side of the live area on the cell, 0 if empty.
  int32_t ArmyType = 0;
};

/// A cell that holds a camp; it has nothing of its own beyond the cell.
struct WarCamp : WarTerrain {};

/// A decoration drawn over the map at a free position of the map plane.
struct WarObstruct {
  std::string ImageName;
  float x = 0;
  float y = 0;
  int32_t type = 0;
};

/// One battlefield: its background picture, cells by cell id and decorations in drawing order.
struct WarMap {
  int32_t id = 0;
  std::string MapName;
  OrderedMap<int32_t, Ptr<WarTerrain>> Terrains;
  List<Ptr<WarObstruct>> Obstructs;
};

/// Every campaign map by its id: the whole map data file.
struct WarMapDictionary {
  OrderedMap<int32_t, Ptr<WarMap>> Maps;

  /// What could be read: a text that is no JSON object gives no maps, a map or cell of the wrong shape is left out,
  /// and each fault is logged as an error. Members that are missing keep their defaults. `fault`, when given, gets
  /// the first fault's reason, for a caller that must not take a partial read for the whole file.
  static Ptr<WarMapDictionary> Parse(std::string_view text, std::string* fault = nullptr);
  /// The indented JSON form that Parse reads back.
  std::string ToJson() const;
};

/// The working copy of the running war's map: passable cells only, marked with the sides standing on them.
class WarDataManager {
 public:
  /// The map data the copies are made from; the campaign manager's own by default.
  explicit WarDataManager(Ptr<WarMapDictionary> source = nullptr);

  Ptr<WarMap> currentMap;
  int32_t mapId() const { return currentMap ? currentMap->id : 0; }

  /// Throws for a map id the data lacks, and keeps the previous copy then.
  void SetCurrentMap(int32_t id);
  /// Marks every cell with the side of the live area on it, the later of two on one cell winning.
  void UpdateAreaDataToMap();
  void SetCurrentMapArmyType(int32_t cellId, int32_t armyType);
  Ptr<WarTerrain> GetTerrain(Location location) const;
  Ptr<WarTerrain> GetTerrain(int32_t cellId) const;
  /// One entry per location, none where the map has no cell.
  List<Ptr<WarTerrain>> GetTerrainList(const List<Location>& locations) const;
  /// The cells of the range that hold a live area of an attackable side.
  List<Ptr<WarTerrain>> GetCanAttackList(const List<Ptr<WarTerrain>>& range) const;

 private:
  Ptr<WarMapDictionary> source_;
};

}  // namespace game
