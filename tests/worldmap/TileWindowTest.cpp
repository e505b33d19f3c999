#include <gtest/gtest.h>

#include <set>

#include "config/worldmap/Map.h"
#include "protocol/worldmap/View.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/tiles/WorldMapGrid.h"

namespace game {
namespace {

using Edge = WorldMapGrid::DisposeType;
using Tiles = std::set<std::pair<int, int>>;

// A window over a blank world of 512 tiles with a border of 20.
class TileWindowTest : public test::SandboxClientTest {
 protected:
  TileWindowTest() {
    UseRows<MapResDescriptionDefine>("MapResDescription", {{.Type = 10, .Size = 2}});
    WorldMapTool::mapConfine = 20;
    std::vector<Ptr<MapItemData>> models;
    for (int i = 0; i < 552 * 552; ++i) models.push_back(New<MapItemData>());
    grid.InitMapData(std::move(models), 512);
  }
  ~TileWindowTest() override { WorldMapTool::mapConfine = 0; }

  Tiles Shown() const {
    Tiles shown;
    for (const MapData* slot : grid.showMapDatas) shown.insert({slot->Index.x, slot->Index.y});
    return shown;
  }
  static Ptr<SC_ViewMoveOne> CityAt(int x, int y) {
    return New<SC_ViewMoveOne>(SC_ViewMoveOne{.SceneType = 10, .Id = 77, .X = x, .Y = y, .Name = "Ashford"});
  }

  WorldMapGrid grid;
};

TEST_F(TileWindowTest, EdgesAndStepsFollowTheHalfTileGeometry) {
  grid.centrePoint = WorldMapIndex(100, 100, false);
  EXPECT_EQ(grid.GetBorderPoint(Edge::Top, 3), WorldMapIndex(101, 98, false));
  EXPECT_EQ(grid.GetBorderPoint(Edge::Bottom, 3), WorldMapIndex(98, 101, false));
  EXPECT_EQ(grid.GetBorderPoint(Edge::Left, -3), WorldMapIndex(102, 101, false));
  EXPECT_EQ(grid.GetBorderPoint(Edge::Right, 4), WorldMapIndex(102, 102, false));
  const WorldMapIndex p(10, 10, false);
  EXPECT_EQ(WorldMapGrid::GetItemPoint(p, 1, -1), p);
  EXPECT_EQ(WorldMapGrid::GetItemPoint(p, 1, 1), p);
  EXPECT_EQ(WorldMapGrid::GetItemPoint(p, 1, 4), WorldMapIndex(12, 12, false));
  EXPECT_EQ(WorldMapGrid::GetItemPoint(p, 0, 4), WorldMapIndex(12, 8, false));
  EXPECT_EQ(WorldMapGrid::GetItemPoint(p, 5, 4), WorldMapIndex());
}

TEST_F(TileWindowTest, TheWindowRealisesTheTilesAroundTheCentreAndFollowsIt) {
  int realized = 0, released = 0;
  static int* counts[2];
  counts[0] = &realized;
  counts[1] = &released;
  grid.Realized.Add([](const MapData&, const Ptr<MapItemData>&, int) { ++*counts[0]; });
  grid.Released.Add([](const MapData&) { ++*counts[1]; });

  grid.SetPosition(WorldMapIndex(276, 276, false));
  const Tiles first = Shown();
  EXPECT_EQ(first.size(), 24U * 13U);
  for (int i = 270; i <= 282; ++i) EXPECT_TRUE(first.contains({i, i})) << i;  // Row 0 runs through the centre.
  EXPECT_FALSE(first.contains({269, 269}));
  EXPECT_EQ(realized, 312);

  // With all four distances odd and equal, a step releases as many slots as it realises, however far it goes.
  grid.distanceLeft = grid.distanceRight = grid.distanceTop = grid.distanceBottom = 15;
  grid.SetPosition(WorldMapIndex(276, 276, false));
  const size_t size = Shown().size();
  grid.RefreshMap(279, 275);
  EXPECT_EQ(grid.centrePoint, WorldMapIndex(279, 275, false));
  EXPECT_EQ(Shown().size(), size);
  for (int step = 0; step < 40; ++step) grid.RefreshMap(grid.centrePoint.x + 1, grid.centrePoint.y - (step % 3 == 0));
  EXPECT_EQ(Shown().size(), size);
  EXPECT_EQ(realized - released, static_cast<int>(size));

  // At the map's corner the window holds only tiles of the map.
  grid.SetPosition(WorldMapIndex(0, 0, false));
  for (const auto& [x, y] : Shown()) EXPECT_TRUE(x >= 0 && y >= 0) << x << "," << y;
}

// A map loaded over a shown one replaces the slots: the views of the old slots are let go with them, so that the
// window built next walks only slots that exist.
TEST_F(TileWindowTest, ALoadOverAShownWindowLetsItsViewsGoFirst) {
  int released = 0;
  static int* count;
  count = &released;
  grid.Released.Add([](const MapData&) { ++*count; });
  grid.SetPosition(WorldMapIndex(276, 276, false));
  const size_t shown = grid.showMapDatas.size();
  std::vector<Ptr<MapItemData>> models;
  for (int i = 0; i < 552 * 552; ++i) models.push_back(New<MapItemData>());
  grid.InitMapData(std::move(models), 512);
  EXPECT_EQ(released, static_cast<int>(shown));
  EXPECT_TRUE(grid.showMapDatas.empty());
  grid.SetPosition(WorldMapIndex(100, 100, false));
  EXPECT_EQ(grid.showMapDatas.size(), shown);
}

TEST_F(TileWindowTest, ObjectsLandOnShownTilesAndTheirLandIsGivenBack) {
  grid.SetPosition(WorldMapIndex(120, 120, false));
  int changed = 0;
  static int* count;
  count = &changed;
  grid.ObjectChanged.Add([](const MapData&, const Ptr<MapItemData>&) { ++*count; });

  grid.RefreshDynamicMapData(CityAt(100, 100));
  EXPECT_EQ(changed, 1);
  const Ptr<MapItemData> anchor = grid.Model(120, 120);
  EXPECT_EQ(anchor->dynamicData->Name, "Ashford");
  for (const auto& [x, y] : {std::pair{120, 120}, {121, 120}, {120, 121}, {121, 121}}) {
    EXPECT_EQ(grid.Model(x, y)->staticData->logicState, MapItemData::kCoveredState) << x << "," << y;
  }
  EXPECT_EQ(grid.Model(122, 120)->staticData->logicState, 0);

  // Far from the window the record is dropped.
  grid.RefreshDynamicMapData(CityAt(400, 400));
  EXPECT_FALSE(grid.Model(420, 420)->dynamicData);

  // A full list clears what stood near the centre, cities giving back their land, then shows what it lists.
  grid.RefreshDynamicMapData(std::vector<Ptr<SC_ViewMoveOne>>{CityAt(95, 101)});
  EXPECT_FALSE(anchor->dynamicData);
  EXPECT_EQ(grid.Model(121, 121)->staticData->logicState, 0);
  EXPECT_TRUE(grid.Model(115, 121)->dynamicData);

  const Ptr<MapItemData> listed = grid.Model(115, 121);
  EXPECT_EQ(grid.Model(116, 122)->staticData->logicState, MapItemData::kCoveredState);
  grid.RefreshDynamicMapData(SC_ViewMoveDel{.SceneType = 10, .X = 95, .Y = 101});
  EXPECT_FALSE(listed->dynamicData);
  EXPECT_EQ(grid.Model(116, 122)->staticData->logicState, 0);

  ExpectError("该对象数据未被实例，或已被删除。 ( 95,101 ) ");
  grid.RefreshDynamicMapData(SC_ViewMoveDel{.SceneType = 10, .X = 95, .Y = 101});
  grid.RefreshDynamicMapData(SC_ViewMoveDel{.X = 9000, .Y = 1});  // Off the map: nothing.
  // Nor at the ends of the range.
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  grid.RefreshDynamicMapData(CityAt(kMost, kMost));
  grid.RefreshDynamicMapData(SC_ViewMoveDel{.X = kMost, .Y = kMost});
  EXPECT_EQ(changed, 2);
}

}  // namespace
}  // namespace game
