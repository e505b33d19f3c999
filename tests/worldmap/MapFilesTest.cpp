#include <gtest/gtest.h>

#include <map>

#include "protocol/worldmap/MapFiles.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"

namespace game {
namespace {

// Map files held in memory: each terrain record carries its own position in the file as its overlay id.
class MapFilesTest : public test::SandboxClientTest {
 protected:
  MapFilesTest() : catalog(WorldMapManager::Files()) {
    WorldMapManager::Files() = [this](std::string_view name) -> std::optional<std::string> {
      const auto found = store.find(std::string(name));
      if (found == store.end()) return std::nullopt;
      ++reads[found->first];
      return found->second;
    };
  }
  ~MapFilesTest() override {
    WorldMapManager::Files() = catalog;
    WorldMapTool::mapConfine = 0;
  }

  void PutMap(const std::string& name, int mapX, int confine, int records, std::map<int, int> landforms = {}) {
    WorldMapData file;
    file.MapX = mapX;
    file.Confine = confine;
    for (int k = 0; k < records; ++k) {
      const auto found = landforms.find(k);
      file.TerrainLayer.push_back(New<TerrainLayer>(TerrainLayer{
          .TerrainLayer1 = k % 18, .TerrainLayer2 = k, .TerrainLayer3 = found == landforms.end() ? 0 : found->second}));
    }
    store[name] = std::string(AsText(file.ToByteArray()));
  }
  // Logic value i + 1 for the i-th playable tile, except every seventh from the seventh on, which is free land.
  void PutLogic(int count) {
    WorldLogicLayer file;
    for (int i = 0; i < count; ++i) file.LogicLayer.push_back(i % 7 == 6 ? 0 : i + 1);
    store["map_data_logic"] = std::string(AsText(file.ToByteArray()));
  }

  WorldMapManager::FileSource catalog;
  std::map<std::string, std::string> store;
  std::map<std::string, int> reads;
  WorldMapManager manager;
};

TEST_F(MapFilesTest, TheWorldMapBuildsEveryTileAndItsFreeLand) {
  PutMap("map_data", 512, 20, 552 * 552);
  PutLogic(WorldMapManager::kLogicCount);
  static int loaded;
  loaded = 0;
  manager.Loaded.Add([] { ++loaded; });
  ASSERT_TRUE(manager.LoadMapData());

  EXPECT_EQ(loaded, 1);
  // The window is built once, around (0, 0) until the camera goes somewhere.
  EXPECT_FALSE(manager._grid->showMapDatas.empty());
  EXPECT_EQ(manager._grid->Model(30, 40), manager.Data(30, 40));
  EXPECT_TRUE(manager.beginRequest);
  EXPECT_EQ(manager.Side(), 552);
  EXPECT_EQ(manager.dataCount, 512);
  EXPECT_EQ(WorldMapTool::mapConfine, 20);
  // Records run x-major: all of row 0 first.
  EXPECT_EQ(manager.Data(1, 1)->terrainLayer->TerrainLayer2, 553);
  EXPECT_EQ(manager.Data(0, 551)->terrainLayer->TerrainLayer2, 551);
  EXPECT_EQ(manager.Data(551, 551)->Index(), WorldMapIndex(531, 531, false));
  EXPECT_EQ(manager.Data(20, 20)->Index(), WorldMapIndex(0, 0, false));
  EXPECT_FALSE(manager.Data(552, 0));
  EXPECT_FALSE(manager.Data(-1, 3));

  // The logic file covers grid rows and columns 20 .. 531 in the same order; the ring outside is −1.
  struct Case {
    int x, y, state;
  };
  for (const auto& [x, y, state] :
       {Case{20, 20, 1}, Case{20, 21, 2}, Case{20, 531, 512}, Case{21, 20, 513},
        Case{531, 531, WorldMapManager::kLogicCount}, Case{19, 200, -1}, Case{532, 40, -1}, Case{0, 0, -1}}) {
    EXPECT_EQ(manager.Data(x, y)->staticData->logicState, state) << x << "," << y;
  }
  EXPECT_TRUE(manager.CheckDataLogic({20, 26}));   // The 7th value, free land.
  EXPECT_FALSE(manager.CheckDataLogic({20, 21}));  // Blocked.
  EXPECT_FALSE(manager.CheckDataLogic({5, 5}));    // The border ring.
  manager.Data(20, 26)->SetEditState(MapItemData::kCoveredState);
  EXPECT_FALSE(manager.CheckDataLogic({20, 26}));
  EXPECT_FALSE(manager.CheckDataLogic({600, 600}));
}

TEST_F(MapFilesTest, ABackgroundMapKeepsRequestsOffAndCanLeaveOutScenery) {
  PutMap("famous_map_5", 30, 3, 36 * 36, {{0, 3001}, {1, 5999}, {2, 3000}, {3, 6000}});
  manager.beginRequest = true;
  manager.openTerrainOnly = true;
  ASSERT_TRUE(manager.LoadMapData("famous_map_5"));

  EXPECT_FALSE(manager.beginRequest);
  EXPECT_EQ(reads.count("map_data_logic"), 0U);
  EXPECT_EQ(WorldMapTool::mapConfine, 3);
  EXPECT_EQ(manager.Side(), 36);
  const int landforms[] = {0, 0, 3000, 6000};
  for (int y = 0; y < 4; ++y) EXPECT_EQ(manager.Data(0, y)->terrainLayer->TerrainLayer3, landforms[y]) << y;
  EXPECT_EQ(manager.Data(10, 0)->staticData->logicState, 0);  // Every tile of another map counts as free.
  EXPECT_TRUE(manager.CheckDataLogic({0, 0}));

  // Without terrain-only mode the scenery stays.
  manager.openTerrainOnly = false;
  ASSERT_TRUE(manager.LoadMapData("famous_map_5"));
  EXPECT_EQ(manager.Data(0, 0)->terrainLayer->TerrainLayer3, 3001);
}

TEST_F(MapFilesTest, ShortOrMissingFilesSayWhatIsWrong) {
  PutMap("famous_map_1", 10, 2, 100);  // 14 × 14 would need 196.
  ExpectError("数据错误 100   100");
  ASSERT_TRUE(manager.LoadMapData("famous_map_1"));
  EXPECT_TRUE(manager.Data(7, 1));
  EXPECT_FALSE(manager.Data(7, 2));

  ExpectError("the map famous_map_4 is missing");
  EXPECT_FALSE(manager.LoadMapData("famous_map_4"));
  ExpectError("the map famous_map_4 cannot be read");
  store["famous_map_4"] = "\xff\xff";
  EXPECT_FALSE(manager.LoadMapData("famous_map_4"));
  PutMap("map_data", 512, 20, 552 * 552);
  ExpectError("the map map_data_logic is missing");
  EXPECT_FALSE(manager.LoadMapData());
  PutLogic(WorldMapManager::kLogicCount - 1);
  ExpectError("数据错误 map_data_logic holds 262143 tiles of 262144");
  EXPECT_FALSE(manager.LoadMapData());
  // A load that fails keeps the model it had.
  EXPECT_EQ(manager.Side(), 14);
  EXPECT_EQ(WorldMapTool::mapConfine, 2);
}

TEST_F(MapFilesTest, TerrainWrittenBackReadsTheSame) {
  PutMap("famous_map_2", 2, 1, 16);
  ASSERT_TRUE(manager.LoadMapData("famous_map_2"));
  std::vector<std::vector<Ptr<MapItemData>>> tiles(4);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) tiles[x].push_back(manager.Data(x, y));
  }
  const Ptr<WorldMapData> written = WorldMapTool::GetWorldMapData(tiles, 4);
  EXPECT_EQ(written->MapX, 0);
  ASSERT_EQ(written->TerrainLayer.size(), 16U);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(written->TerrainLayer[k]->TerrainLayer2, k);
}

// The sample world as it is packed: a continent in a sea, with forests, hills, mountains and roads.
class SampleWorldTest : public test::SandboxClientTest {
 protected:
  ~SampleWorldTest() override { WorldMapTool::mapConfine = 0; }
};

TEST_F(SampleWorldTest, TheWorldLooksLikeLandAndLeavesRoomToSettle) {
  WorldMapManager manager;
  ASSERT_TRUE(manager.LoadMapData());
  ASSERT_EQ(manager.Side(), 552);
  ASSERT_TRUE(manager.Data(551, 551));
  std::map<std::string, int> seen;
  int free = 0;
  for (int x = 20; x <= 531; ++x) {
    for (int y = 20; y <= 531; ++y) {
      const MapItemData& tile = *manager.Data(x, y);
      const TerrainLayer& terrain = *tile.terrainLayer;
      ++seen[terrain.TerrainLayer1 <= 1 ? "water" : "land"];
      if (terrain.TerrainLayer3 / 1000 == 4) ++seen["forest"];
      if (terrain.TerrainLayer3 / 1000 == 5) ++seen["hills"];
      if (terrain.TerrainLayer3 / 1000 == 6) ++seen["mountains"];
      if (terrain.TerrainLayer2 / 100 == 21) ++seen["road"];
      if (manager.CheckDataLogic({x, y})) ++free;
      // Water and mountains are never free land.
      if (terrain.TerrainLayer1 <= 1 || terrain.TerrainLayer3 / 1000 == 6)
        ASSERT_NE(tile.MapType(), 地图对象类型::空地);
    }
  }
  EXPECT_EQ(manager.Data(0, 0)->staticData->logicState, -1);
  EXPECT_EQ(manager.Data(0, 0)->terrainLayer->TerrainLayer1, 19);
  for (const char* kind : {"water", "land", "forest", "hills", "mountains", "road"}) EXPECT_GT(seen[kind], 500) << kind;
  EXPECT_GT(free, 512 * 512 / 3);

  // The tutorial's map is a small one of its own and leaves the world's free land alone.
  WorldMapManager tutorial;
  ASSERT_TRUE(tutorial.LoadMapData("famous_map_5"));
  EXPECT_EQ(tutorial.Side(), 100);
  EXPECT_EQ(WorldMapTool::mapConfine, 10);
}

}  // namespace
}  // namespace game
