/*
 * Checks the arithmetic that ties map tiles to scene positions: conversion both ways, the border
 * added to server coordinates, distances, angles, object centres and the camera's limits. A tile
 * (x, y) lies at scene (x + y, (x - y) / 2), so the square map becomes a diamond, and the later
 * cases build on that projection. The tests share one static border width, which the fixture sets
 * up and clears around each test.
 */
#include <gtest/gtest.h>

#include "config/ConfigFixture.h"
#include "config/worldmap/Map.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"

namespace game {
namespace {

class CoordinatesTest : public ConfigFixture {
 protected:
  // The border is static and outlives the fixture, so the destructor must put it back to 0 or
  // later tests would inherit 20.
  CoordinatesTest() { WorldMapTool::mapConfine = 20; }
  ~CoordinatesTest() override { WorldMapTool::mapConfine = 0; }
};

TEST_F(CoordinatesTest, TilesAndScenePositionsConvertBothWays) {
  struct Case {
    WorldMapIndex tile;
    Vec2 scene;
  };
  // The four corners of the world map and tiles on either side of the diagonal (negative scene Y).
  for (const auto& [tile, scene] :
       {Case{{20, 20, false}, {40, 0}}, Case{{532, 20, false}, {552, 256}}, Case{{20, 532, false}, {552, -256}},
        Case{{532, 532, false}, {1064, 0}}, Case{{1, 0, false}, {1, 0.5f}}, Case{{0, 1, false}, {1, -0.5f}},
        Case{{3, 250, false}, {253, -123.5f}}, Case{{0, 0, false}, {0, 0}}}) {
    // Scene Y moves in steps of a half, which a float holds exactly, so plain equality works here.
    EXPECT_EQ(tile.ToVector2(), scene) << tile.ToPosString();
    EXPECT_EQ(tile.ToVector3(), Vec3(scene, 0));
    EXPECT_EQ(tile.ToCameraVector3(3), Vec3(scene, -5));
    EXPECT_EQ(WorldMapIndex(Vec3(scene, 7)), tile) << tile.ToPosString();
  }
  for (int x = 0; x < 40; ++x) {
    for (int y = 0; y < 40; ++y)
      ASSERT_EQ(WorldMapIndex(WorldMapIndex(x, y, false).ToVector3()), WorldMapIndex(x, y, false));
  }
}

TEST_F(CoordinatesTest, BetweenCentresTheTileFollowsTruncation) {
  // Below or left of the origin the half step never counts: (-1.2, -0.7) lies nearest (-1, 0) yet gives (0, 1).
  EXPECT_EQ(WorldMapIndex(Vec3(1.2f, 0.7f, 0)), WorldMapIndex(1, 0, false));
  // Undoing the projection gives (0.8, 0.4), nearest to tile (1, 0), yet the result is (0, 0).
  EXPECT_EQ(WorldMapIndex(Vec3(1.2f, 0.2f, 0)), WorldMapIndex(0, 0, false));
  EXPECT_EQ(WorldMapIndex(Vec3(-1.2f, -0.7f, 0)), WorldMapIndex(0, 1, false));
  // A Vec2 is read as tile coordinates, not as a scene position: each part just loses its
  // fraction.
  EXPECT_EQ(WorldMapIndex(Vec2(3.9f, -2.9f)), WorldMapIndex(3, -2, false));
}

TEST_F(CoordinatesTest, ServerCoordinatesGainTheBorderOfTheMapLastLoaded) {
  EXPECT_EQ(WorldMapIndex(5, 7, true), WorldMapIndex(25, 27, false));
  EXPECT_EQ(WorldMapIndex(5, 7, false).x, 5);
  // Only indexes built from now on use the new border: 5 + 3 = 8 and 7 + 3 = 10.
  WorldMapTool::mapConfine = 3;
  EXPECT_EQ(WorldMapIndex(5, 7, true), WorldMapIndex(8, 10, false));
  EXPECT_EQ(WorldMapIndex::ToPosString(3, 4), " ( 3,4 ) ");
  EXPECT_EQ(WorldMapIndexExtend::ToPosString(WorldMapIndexExtend::ToTuple(WorldMapIndex(-1, 12, false))),
            " ( -1,12 ) ");
}

TEST_F(CoordinatesTest, DistanceAngleAndObjectCentres) {
  EXPECT_EQ(WorldMapTool::MapDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(WorldMapTool::MapDistance(0, 0, 1, 1), 1);
  EXPECT_EQ(WorldMapTool::MapDistance(10, 10, 7, 6), 5);
  // Across the whole range, as a careless server's tiles may lie: the longest distance a count holds.
  constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
  // Each difference is 2^32 - 1, too big for an int, so plain int subtraction would overflow.
  EXPECT_EQ(WorldMapTool::MapDistance(kLeast, kLeast, kMost, kMost), kMost);
  EXPECT_FLOAT_EQ(WorldMapTool::PointAngle({0, 0}, {0, 1}), 90);
  EXPECT_FLOAT_EQ(WorldMapTool::PointAngle({0, 0}, {-1, 0}), 180);
  EXPECT_FLOAT_EQ(WorldMapTool::PointAngle({1, 1}, {1, 0}), -90);

  // From size 2 up the centre moves size - 1 along scene X: a 3 by 3 block from tile (20, 20) has
  // its middle at (21, 21), scene X 42 instead of 40.
  for (const auto& [size, moved] : {std::pair{0, 0.f}, {1, 0.f}, {2, 1.f}, {3, 2.f}, {4, 3.f}}) {
    EXPECT_EQ(WorldMapTool::GetTypeOffsetOfSize({10, 4}, size), Vec2(10 + moved, 4)) << size;
  }
  EXPECT_EQ(WorldMapTool::MapItemSize(0).size(), 0U);
  EXPECT_EQ(WorldMapTool::MapItemSize(5).size(), 0U);
  EXPECT_EQ(WorldMapTool::MapItemSize(3)[1], Vec2(-3.01f, 0));

  // A missing key falls back to key / 1000, so 11004 takes the size of row 11.
  SetRows<MapResDescriptionDefine>({{.Type = 11, .Size = 3}, {.Type = 12, .Size = 2}});
  const WorldMapIndex tile(20, 20, false);
  EXPECT_EQ(WorldMapTool::GetTypeOffset(tile, 11004), Vec2(42, 0));  // No row of its own: the type's.
  EXPECT_EQ(WorldMapTool::GetTypeOffset(tile, 12), Vec2(41, 0));
  EXPECT_EQ(WorldMapTool::GetTypeOffset(tile, 40001), Vec2(40, 0));
  EXPECT_EQ(WorldMapTool::GetTypeOffset(tile, 0), Vec2(40, 0));  // Open land: nothing stands there to look up.
  EXPECT_EQ(warnings.size(), 3U);                                // Each missing row says so: 11004, 40001 and 40.
}

TEST_F(CoordinatesTest, TheCameraStaysOverTheMapDiamond) {
  struct Case {
    Vec3 camera, kept;
  };
  // X is held between the corners at 40 and 1064, then Y within half the distance to the nearer
  // one: at X 1000 that is (1064 - 1000) / 2 = 32. Z passes through unchanged.
  for (const auto& [camera, kept] : {Case{{10, 3, -5}, {40, 0, -5}}, Case{{552, 300, -5}, {552, 256, -5}},
                                     Case{{1000, 100, -5}, {1000, 32, -5}}, Case{{1000, -100, -5}, {1000, -32, -5}},
                                     Case{{100, -45, -5}, {100, -30, -5}}, Case{{2000, 0, -5}, {1064, 0, -5}},
                                     Case{{300, 12.5f, -5}, {300, 12.5f, -5}}, Case{{552, -256, 1}, {552, -256, 1}}}) {
    EXPECT_EQ(WorldMapTool::ConfineOfMap(camera, {20, 20}, {532, 532}), kept) << camera.x << "," << camera.y;
  }
}

}  // namespace
}  // namespace game
