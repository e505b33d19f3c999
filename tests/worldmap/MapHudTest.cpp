#include <gtest/gtest.h>

#include "worldmap/data/MiniMapManager.h"
#include "worldmap/links/HrefHub.h"
#include "worldmap/ui/MiniMapWindow.h"
#include "worldmap/ui/WorldMapFavoriteWindow.h"

namespace game {
namespace {

TEST(MapHudTest, LinkNumbersReadOnlyAsWholeDecimals) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"120", 120}, {" 45", 45},  {"-7", -7},  {"2147483647", 2147483647},
      {"", {}},     {"12x", {}},  {"1.5", {}}, {"2147483648", {}},
      {"x", {}},    {"0x10", {}}, {"--1", {}}, {"4 5", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(HrefHub::ParseNumber<int32_t>(c.text), c.value) << c.text;
  EXPECT_EQ(HrefHub::ParseNumber<int64_t>("9000000000"), 9'000'000'000);
}

TEST(MapHudTest, GoToFieldsKeepANumberOfTheMap) {
  const struct {
    const char* typed;
    int32_t kept;
  } cases[] = {{"600", 511}, {"-5", 0}, {"", 0}, {"abc", 0}, {"17", 17}, {"511", 511}, {"99999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(WorldMapGotoWindow::Confine(c.typed), c.kept) << c.typed;
}

TEST(MapHudTest, BookmarkTabsShowTheirKindsAndCampsTakeEmptyLand) {
  EXPECT_TRUE(WorldMapFavoriteWindow::InCategory(0, 17));
  EXPECT_TRUE(WorldMapFavoriteWindow::InCategory(14, 0));
  EXPECT_TRUE(WorldMapFavoriteWindow::InCategory(14, 14));
  EXPECT_FALSE(WorldMapFavoriteWindow::InCategory(12, 0));
  EXPECT_TRUE(WorldMapFavoriteWindow::InCategory(12, 12));
  EXPECT_FALSE(WorldMapFavoriteWindow::InCategory(12, 13));
}

TEST(MapHudTest, TheMinimapAndItsInverseMeetAndTruncateEachPartApart) {
  MiniMapWindow window;
  window.w = 900.f / 512;
  window.h = 560.f / 512;
  MiniMapPos::Instance().Init(window.w, window.h);
  EXPECT_EQ(MiniMapPos::GetMiniPos(256, 256), Vec2(50, 0));
  EXPECT_EQ(window.LocalToTile({50, 0}), Vec2Int(256, 256));
  // 3.9 and 1.5 tiles along the picture's axes: each part is cut to a whole tile before they are combined.
  EXPECT_EQ(window.LocalToTile({50 + 3.9f * window.w, 1.5f * window.h}), Vec2Int(260, 258));
  // Tiles whose coordinates are both even or both odd lie on whole steps of both axes and come back as they were.
  for (const Vec2Int& tile : {Vec2Int(0, 0), Vec2Int(511, 1), Vec2Int(300, 180), Vec2Int(510, 510)}) {
    EXPECT_EQ(window.LocalToTile(MiniMapPos::GetMiniPos(tile.x, tile.y)), tile) << tile.x << "," << tile.y;
  }
  // A corner of the picture lies off the map: the map's own jump keeps what it gives on the map.
  const Vec2Int corner = window.LocalToTile({50 + 450, 280});
  EXPECT_GT(corner.x, 511);
}

}  // namespace
}  // namespace game
