#include <gtest/gtest.h>

#include <set>

#include "assets/AC_Scenes.h"
#include "assets/AC_WorldMap.h"
#include "assets/AssetBundleManager.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/views/GetSpriteInAtlas.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

TEST(MapSpriteTableTest, OnlyTileSpritesWithANumberGetAnId) {
  GetSpriteInAtlas& atlas = GetSpriteInAtlas::Instance();
  const std::array names{"Map_1",      "Map_4001",     "Map_x1",       "Map_1_2",        "Monster_003",
                         "Resource_1", "famous_map_5", "Effect_20001", "terrain_7",      "Cloud",
                         "Map_2103",   "Map_9",        "MapPrefab",    "WorldMapDynamic"};
  atlas.BuildTable(names);
  // The last three names are the map's templates, whatever they are called.
  EXPECT_EQ(atlas.spriteNames, (std::map<int32_t, std::string>{{1, "Map_1"}, {4001, "Map_4001"}, {2103, "Map_2103"}}));
  EXPECT_FALSE(atlas.GetSprite(9));
  atlas.BuildTable(AC_WorldMap::EnumNames());
}

// The world map's scene with its map loaded around the player's city, as entering the map does.
class TileViewTest : public test::SandboxClientTest {
 protected:
  ~TileViewTest() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }

  void LoadMap() {
    LogIn();
    LoadScene(AC_Scenes::Items::WorldMap);
    ASSERT_TRUE(WorldMapStage::Instance());
    ASSERT_TRUE(WorldMapControl::Instance().LoadWorldMap(Stage().Manager()));
    RunUntil([&] { return OwnView() && OwnView()->_dynamicLayer->sprite; }, 5s);
  }
  static WorldMapStage& Stage() { return *WorldMapStage::Instance(); }
  static const PlayerData& Player() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }
  static Ref<WorldMapItem> OwnView() {
    return Stage().ViewAt(Player().X + WorldMapTool::mapConfine, Player().Y + WorldMapTool::mapConfine);
  }
};

TEST_F(TileViewTest, EveryTileInTheWindowHasAViewThatDrawsItsGroundAndObject) {
  LoadMap();
  const WorldMapManager& map = *Stage().Manager();
  ASSERT_EQ(Stage().ViewCount(), map._grid->showMapDatas.size());
  EXPECT_GT(Stage().ViewCount(), 200u);
  for (const MapData* slot : map._grid->showMapDatas) {
    const Ref<WorldMapItem> view = Stage().ViewAt(slot->Index.x, slot->Index.y);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->node->LocalPosition(), slot->LocalPosition());
    const TerrainLayer& terrain = *view->data->terrainLayer;
    EXPECT_EQ(view->_baseLayer->sprite.Name(), fmt::format("Map_{}", terrain.TerrainLayer1 + 1));
    if (terrain.TerrainLayer3 != 0) {
      EXPECT_EQ(view->_landformLayer->sprite.Name(), fmt::format("Map_{}", terrain.TerrainLayer3));
      EXPECT_EQ(view->_landformLayer->sortingOrder, 10 * slot->Index.y - slot->Index.x);
    }
  }
  // The player's own city and the lords' around it stand on their tiles.
  EXPECT_EQ(OwnView()->_dynamicLayer->sprite.Name(), "Map_1008");
  int cities = 0;
  for (const MapData* slot : map._grid->showMapDatas) {
    const Ref<WorldMapItem> view = Stage().ViewAt(slot->Index.x, slot->Index.y);
    if (view->data->dynamicData) {
      ++cities;
      EXPECT_TRUE(view->_dynamicLayer->sprite) << view->data->staticData->name;
    }
  }
  EXPECT_GT(cities, 1);
}

TEST_F(TileViewTest, ATileThatLeavesGivesItsViewBackCleanAndKeepsItsObject) {
  LoadMap();
  WorldMapManager& map = *Stage().Manager();
  const Ref<WorldMapItem> own = OwnView();
  const Ptr<MapItemData> model = own->data;
  own->_baseLayer->color = Color(1, 0, 0, 1);
  // Far enough that the city's tile leaves the window.
  map._mapDrag->SetTarget(map.CameraPosition() + Vec3(30, 0, 0), true);
  Frame(2);
  EXPECT_FALSE(OwnView());
  ASSERT_TRUE(model->dynamicData) << "a released view keeps what stands on its tile";
  // The view went back to the pool, or already shows another tile: either way nothing of the city stays on it.
  EXPECT_NE(own->data, model);
  EXPECT_EQ(own->_baseLayer->color, kWhite);
  if (!own->data || !own->data->dynamicData) EXPECT_FALSE(own->_dynamicLayer->sprite);

  // Back again, the tile draws what it kept.
  map._mapDrag->SetTarget(map.CameraPosition() - Vec3(30, 0, 0), true);
  Frame(2);
  ASSERT_TRUE(OwnView());
  EXPECT_EQ(OwnView()->_dynamicLayer->sprite.Name(), "Map_1008");
  // Each slot of the window, those that left and came again included, finds its own view and no other's.
  ASSERT_EQ(Stage().ViewCount(), map._grid->showMapDatas.size());
  std::set<const WorldMapItem*> views;
  for (const MapData* slot : map._grid->showMapDatas) {
    const Ref<WorldMapItem> view = Stage().ViewAt(slot->Index.x, slot->Index.y);
    ASSERT_TRUE(view) << slot->Index.x << "," << slot->Index.y;
    EXPECT_EQ(view->node->LocalPosition(), slot->LocalPosition());
    EXPECT_TRUE(views.insert(view.Get()).second) << "one view on two tiles";
  }
}

TEST_F(TileViewTest, ASecondMapDrawsIntoATextureAndLeavesTheWorldMapAsItWas) {
  LoadMap();
  Frame(5);
  WorldMapControl& control = WorldMapControl::Instance();
  const int border = WorldMapTool::mapConfine;
  const size_t requests = server->Received<CS_ViewMove>().Count();
  const size_t views = Stage().ViewCount();

  const auto loading = control.Load2DMapByName("famous_map_5", {}, true);
  RunUntil([&] { return !loading.IsPending(); });
  ASSERT_TRUE(control.map2dManager);
  EXPECT_EQ(control.map2dManager->dataName, "famous_map_5");
  EXPECT_EQ(WorldMapTool::mapConfine, border) << "the world map keeps its own border";
  const Ptr<RenderTexture> texture = control.GetMapTexture(256, 128);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 256);
  Frame(3);
  // Its jump asked the server for nothing, so the world's objects stay as they were.
  EXPECT_EQ(server->Received<CS_ViewMove>().Count(), requests);
  EXPECT_EQ(Stage().ViewCount(), views);
  EXPECT_EQ(WorldMapStage::Instance().Get(), &Stage());
  EXPECT_TRUE(OwnView() && OwnView()->_dynamicLayer->sprite);

  const auto unloading = control.Unload2DMap();
  RunUntil([&] { return !unloading.IsPending(); });
  EXPECT_FALSE(control.MapObj);
  EXPECT_FALSE(control.map2dManager);
  // Without a second map the unload only waits a frame.
  const auto again = control.Unload2DMap();
  RunUntil([&] { return !again.IsPending(); });
}

}  // namespace
}  // namespace game
