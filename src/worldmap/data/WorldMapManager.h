#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Prelude.h"
#include "worldmap/tiles/MapItemData.h"

namespace proto {
struct WorldLogicLayer;
struct WorldMapData;
}  // namespace proto

namespace game {

/// Loads a tile map and keeps its model: one `MapItemData` per tile of the whole square, border ring included,
/// indexed by grid index. The world map ("map_data") also reads which of its tiles are free land ("map_data_logic")
/// and is the only map that asks the server for what stands in view.
class WorldMapManager : public Object {
 public:
  static constexpr std::string_view kWorldMap = "map_data";
  static constexpr std::string_view kLogic = "map_data_logic";
  /// The logic file covers the grid rows and columns 20 .. 531, whatever the border of the file says.
  static constexpr int kLogicFirst = 20, kLogicLast = 531;
  static constexpr int kLogicCount = (kLogicLast - kLogicFirst + 1) * (kLogicLast - kLogicFirst + 1);

  /// The bytes of a map file of the world-map catalog; none when it is missing. Tests put their own files here.
  using FileSource = std::function<std::optional<std::string>(std::string_view name)>;
  static FileSource& Files();

  std::string dataName;
  /// Playable tiles per side of the map last loaded.
  int dataCount = 512;
  Ptr<WorldMapData> mapData;
  Ptr<WorldLogicLayer> logicData;
  /// Set by whoever shows a map as a background: scenery (landforms 3001 .. 5999) is left out.
  bool openTerrainOnly = false;
  bool beginRequest = false;

  /// The world map.
  bool LoadMapData() { return LoadMapData(kWorldMap); }
  /// Replaces the model by the named map's; false, with the reason logged, when the file is missing or unreadable.
  bool LoadMapData(std::string_view loadName);
  bool LoadLogicData();

  /// Tiles per side of the model, border included.
  int Side() const { return side_; }
  /// The tile at a grid index; none outside the model or past the records of a short file.
  Ptr<MapItemData> Data(int x, int y) const;
  /// Free land with nothing on it.
  bool CheckDataLogic(std::pair<int, int> tile) const;

  void BeginRequest() { beginRequest = true; }
  void StopRequest() { beginRequest = false; }

  /// Run after every load, once the model is complete: the camera's bounds and the tile window follow the new map.
  Event<> Loaded;

 private:
  std::vector<Ptr<MapItemData>> datas_;
  int side_ = 0;
};

namespace WorldMapTool {
/// The writing side, for map tools: the terrain of count × count tiles, row by row.
Ptr<WorldMapData> GetWorldMapData(const std::vector<std::vector<Ptr<MapItemData>>>& tiles, int count);
}  // namespace WorldMapTool

}  // namespace game
