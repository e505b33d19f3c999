/*
 * Turns a named map file into a tile model and hands its tiles out one by one. A load reads and
 * parses the bytes, resizes the model to empty slots, then sets the camera range and the tile
 * window before `Loaded` is raised. `Data` fills a slot from the parsed records when the tile is
 * first asked for, so those records must outlive the load. The world map also needs the logic
 * layer, which marks the land inside its border.
 */
#include "worldmap/data/WorldMapManager.h"

#include "assets/AC_WorldMap.h"
#include "engine/scene/Asset.h"
#include "protocol/worldmap/MapFiles.h"
#include "worldmap/coords/WorldMapTool.h"

namespace game {
namespace {

// Landforms that a background map leaves out.
constexpr int kSceneryFirst = 3001, kSceneryLast = 5999;

std::optional<std::string> FromCatalog(std::string_view name) {
  const Ref<TextAsset> file = AC_WorldMap::GetAssetFromWorldMap<TextAsset>(name);
  if (!file) return std::nullopt;
  return file->bytes;
}

}  // namespace

// The source is handed out by reference, so assigning to it changes where each later load reads
// from.
WorldMapManager::FileSource& WorldMapManager::Files() {
  static FileSource files = FromCatalog;
  return files;
}

bool WorldMapManager::LoadMapData() { return LoadMapData(AC_WorldMap::ToStringQuick(AC_WorldMap::Items::map_data)); }

bool WorldMapManager::LoadMapData(std::string_view loadName) {
  const bool worldMap = loadName == AC_WorldMap::ToStringQuick(AC_WorldMap::Items::map_data);
  // This flag and `dataName` change before the file is read, so they keep their new values even
  // when the load then fails.
  if (worldMap) {
    BeginRequest();
  } else {
    StopRequest();
  }
  dataName = loadName;
  const std::optional<std::string> bytes = Files()(loadName);
  if (!bytes) {
    Log::Error("the map {} is missing", loadName);
    return false;
  }
  Ptr<WorldMapData> parsed;
  try {
    parsed = WorldMapData::Parser.ParseFrom(AsBytes(*bytes));
  } catch (const Error& error) {
    Log::Error("the map {} cannot be read: {}", loadName, error.what());
    return false;
  }
  // Tested before the model is assigned: a world map whose logic layer fails leaves the earlier
  // tiles and map data in place.
  if (worldMap && !LoadLogicData()) return false;
  mapData = parsed;
  WorldMapTool::mapConfine = parsed->Confine;
  dataCount = parsed->MapX;

  // The border counts on both sides: a `MapX` of 512 with a `Confine` of 20 gives 552 tiles a
  // side, so 304704 slots. A negative sum becomes 0, as it would otherwise turn into a huge size.
  const int n = std::max(0, parsed->MapX + 2 * parsed->Confine);
  side_ = n;
  // Tiles are made when first asked for: a player sees a few hundred of the map's three hundred thousand.
  datas_.assign(static_cast<size_t>(n) * static_cast<size_t>(n), nullptr);
  const size_t total = datas_.size(), count = parsed->TerrainLayer.size();
  tileCount_ = std::min(total, count);
  // As a tile-by-tile read says it: the first tile without a record, and how many there are.
  if (count < total) Log::Error("数据错误 {}   {}", count, count);
  // One look-up of the empty tile's name serves every tile.
  emptyName_ = MapItemData::EmptyName();
  // Both choices are copied because tiles are made long after the load; changing `openTerrainOnly`
  // later must not mix two kinds of tile in one model.
  terrainOnly_ = openTerrainOnly;
  withLogic_ = worldMap;
  InitCameraRange();
  // The window is built once around the last target; the camera's next move rebuilds it where it goes.
  _grid->InitMapData([this](int x, int y) { return Data(x, y); }, dataCount);
  _grid->SetPosition(WorldMapIndex(gotoPosition));
  Loaded.Raise();
  return true;
}

bool WorldMapManager::LoadLogicData() {
  const std::optional<std::string> bytes = Files()(kLogic);
  if (!bytes) {
    Log::Error("the map {} is missing", kLogic);
    return false;
  }
  try {
    Ptr<WorldLogicLayer> parsed = WorldLogicLayer::Parser.ParseFrom(AsBytes(*bytes));
    // `MakeTile` indexes this layer without a bounds check, so a layer shorter than 512 × 512 is
    // refused here. Surplus entries do no harm.
    if (static_cast<int>(parsed->LogicLayer.size()) < kLogicCount) {
      Log::Error("数据错误 {} holds {} tiles of {}", kLogic, parsed->LogicLayer.size(), kLogicCount);
      return false;
    }
    logicData = parsed;
  } catch (const Error& error) {
    Log::Error("the map {} cannot be read: {}", kLogic, error.what());
    return false;
  }
  return true;
}

Ptr<MapItemData> WorldMapManager::Data(int x, int y) const {
  if (x < 0 || y < 0 || x >= side_ || y >= side_) return nullptr;
  const size_t k = static_cast<size_t>(x) * static_cast<size_t>(side_) + static_cast<size_t>(y);
  // A tile is made once and kept, so later calls return the same object. Slots past the file's
  // records stay null.
  if (!datas_[k] && k < tileCount_) datas_[k] = MakeTile(x, y, k);
  return datas_[k];
}

Ptr<MapItemData> WorldMapManager::MakeTile(int x, int y, size_t k) const {
  const Ptr<TerrainLayer>& record = mapData->TerrainLayer[k];
  auto tile = New<MapItemData>(record ? record : New<TerrainLayer>(), emptyName_);
  WorldMapIndex index(x, y, false);
  tile->SetIndex(index);
  TerrainLayer& terrain = *tile->terrainLayer;
  if (terrainOnly_ && terrain.TerrainLayer3 >= kSceneryFirst && terrain.TerrainLayer3 <= kSceneryLast) {
    terrain.TerrainLayer3 = 0;
  }
  if (withLogic_) {
    constexpr int kLogicSide = kLogicLast - kLogicFirst + 1;
    const bool inside = x >= kLogicFirst && x <= kLogicLast && y >= kLogicFirst && y <= kLogicLast;
    // The layer has its own origin and width: tile (21, 25) reads entry 1 * 512 + 5 = 517. Tiles
    // in the border get -1.
    tile->SetEditState(
        inside ? logicData->LogicLayer[static_cast<size_t>((x - kLogicFirst) * kLogicSide + (y - kLogicFirst))] : -1);
  }
  return tile;
}

bool WorldMapManager::CheckDataLogic(std::pair<int, int> tile) const {
  const Ptr<MapItemData> data = Data(tile.first, tile.second);
  return data && data->MapType() == 地图对象类型::空地;
}

// Needs `count` full rows and columns without null tiles. Only the terrain records are filled in;
// `MapX` and `Confine` are not set here.
Ptr<WorldMapData> WorldMapTool::GetWorldMapData(const std::vector<std::vector<Ptr<MapItemData>>>& tiles, int count) {
  auto file = New<WorldMapData>();
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      file->TerrainLayer.push_back(tiles[static_cast<size_t>(i)][static_cast<size_t>(j)]->terrainLayer);
    }
  }
  return file;
}

}  // namespace game
