#include <gtest/gtest.h>

#include <set>

#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"

namespace game {
namespace {

class SandboxMapTest : public test::SandboxClientTest {
 protected:
  ~SandboxMapTest() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }
};

TEST_F(SandboxMapTest, TheCityStandsOnFreeLandAndAViewShowsWhatIsNearIt) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  WorldMapManager map;
  ASSERT_TRUE(map.LoadMapData());
  auto freeFootprint = [&](int x, int y) {
    return map.CheckDataLogic({x + 20, y + 20}) && map.CheckDataLogic({x + 21, y + 20}) &&
           map.CheckDataLogic({x + 20, y + 21}) && map.CheckDataLogic({x + 21, y + 21});
  };
  ASSERT_TRUE(freeFootprint(player.X, player.Y)) << player.X << "," << player.Y;

  std::set<std::pair<int, int>> taken, monsterTiles;
  int lords = 0, monsters = 0;
  constexpr int kMonster = 12;
  for (const auto& [x, y] : {std::pair{player.X, player.Y}, {256, 256}, {90, 400}, {-40, 9000}}) {
    const auto reply =
        Await(ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = x, .Posy = y})
                  .WithAwaiter<SC_ViewMove>());
    ASSERT_TRUE(reply.IsSuccess());
    const SC_ViewMove& view = *reply.Result;
    bool own = false;
    for (const Ptr<SC_ViewMoveOne>& city : view.Infos) {
      EXPECT_LE(std::abs(city->X - view.Posx), 15);
      EXPECT_LE(std::abs(city->Y - view.Posy), 15);
      if (city->SceneType == kMonster) {
        // A monster stands on a free tile of its own, clear of every city's footprint.
        ++monsters;
        EXPECT_NE(city->ModelId, 0);
        monsterTiles.insert({city->X, city->Y});
        continue;
      }
      EXPECT_TRUE(freeFootprint(city->X, city->Y)) << city->Name << " at " << city->X << "," << city->Y;
      EXPECT_FALSE(city->Name.empty());
      own = own || city->Id == player.Id;
      lords += city->Id != player.Id;
      taken.insert({city->X, city->Y});
    }
    EXPECT_EQ(own, x == player.X && y == player.Y) << x << "," << y;
  }
  EXPECT_GT(lords, 0);
  EXPECT_GT(monsters, 0);
  // Footprints of 2 × 2 never overlap, and no monster stands in one.
  for (const auto& [x, y] : taken) {
    EXPECT_FALSE(taken.contains({x + 1, y}) || taken.contains({x, y + 1}) || taken.contains({x + 1, y + 1}));
    for (const auto& tile : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
      EXPECT_FALSE(monsterTiles.contains(tile)) << tile.first << "," << tile.second;
    }
  }
}

TEST_F(SandboxMapTest, OnTheMapTheViewAroundTheCityArrivesAndFollowsTheCamera) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  WorldMapControl& control = WorldMapControl::Instance();
  ExpectError("no object \"WorldMap\"");
  EXPECT_FALSE(control.LoadWorldMap(nullptr));

  const auto map = New<WorldMapManager>();
  ASSERT_TRUE(control.LoadWorldMap(map));
  EXPECT_EQ(map->GetCurrentIndex(false), WorldMapIndex(player.X, player.Y, false));
  const Ptr<MapItemData> city = map->Data(player.X + 20, player.Y + 20);
  RunUntil([&] { return city->dynamicData != nullptr; });
  EXPECT_EQ(city->MapType(), 地图对象类型::自己);
  EXPECT_EQ(city->staticData->name, player.Name);
  EXPECT_EQ(map->Data(player.X + 21, player.Y + 21)->staticData->logicState, MapItemData::kCoveredState);

  // Far away the window shows other tiles, and the next answer fills them in.
  map->GotoTargetPosition(256, 256);
  EXPECT_TRUE(map->_grid->Slot(276, 276)->IsRealized);
  EXPECT_FALSE(map->_grid->Slot(player.X + 20, player.Y + 20)->IsRealized || player.X > 240);
  control.UnloadWorldMap();
  EXPECT_FALSE(control.MapManager());
}

}  // namespace
}  // namespace game
