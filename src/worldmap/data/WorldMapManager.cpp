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

WorldMapManager::FileSource& WorldMapManager::Files() {
  static FileSource files = FromCatalog;
  return files;
}

bool WorldMapManager::LoadMapData(std::string_view loadName) {
  const bool worldMap = loadName == kWorldMap;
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
  if (worldMap && !LoadLogicData()) return false;
  mapData = parsed;
  WorldMapTool::mapConfine = parsed->Confine;
  dataCount = parsed->MapX;

  const int n = std::max(0, parsed->MapX + 2 * parsed->Confine);
  side_ = n;
  datas_.assign(static_cast<size_t>(n) * static_cast<size_t>(n), nullptr);
  const auto& records = parsed->TerrainLayer;
  const int total = n * n;
  const int count = static_cast<int>(records.size());
  size_t logic = 0;
  // One look-up of the empty tile's name serves every tile.
  const std::string emptyName = MapItemData::EmptyName();
  for (int k = 0; k < total; ++k) {
    if (k >= count) {
      Log::Error("数据错误 {}   {}", k, count);
      break;
    }
    const int x = k / n, y = k % n;
    const Ptr<TerrainLayer>& record = records[static_cast<size_t>(k)];
    auto tile = New<MapItemData>(record ? record : New<TerrainLayer>(), emptyName);
    WorldMapIndex index(x, y, false);
    tile->SetIndex(index);
    TerrainLayer& terrain = *tile->terrainLayer;
    if (openTerrainOnly && terrain.TerrainLayer3 >= kSceneryFirst && terrain.TerrainLayer3 <= kSceneryLast) {
      terrain.TerrainLayer3 = 0;
    }
    if (worldMap) {
      const bool inside = x >= kLogicFirst && x <= kLogicLast && y >= kLogicFirst && y <= kLogicLast;
      tile->SetEditState(inside ? logicData->LogicLayer[logic++] : -1);
    }
    datas_[static_cast<size_t>(k)] = tile;
  }
  InitCameraRange();
  // The window is built once around the last target; the camera's next move rebuilds it where it goes.
  _grid->InitMapData(datas_, dataCount);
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
  return datas_[static_cast<size_t>(x) * static_cast<size_t>(side_) + static_cast<size_t>(y)];
}

bool WorldMapManager::CheckDataLogic(std::pair<int, int> tile) const {
  const Ptr<MapItemData> data = Data(tile.first, tile.second);
  return data && data->MapType() == 地图对象类型::空地;
}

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
