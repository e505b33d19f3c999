#include <gtest/gtest.h>

#include <set>

#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Scouting.h"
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

  std::set<std::pair<int, int>> taken, others;
  int lords = 0, raiders = 0, points = 0;
  for (const auto& [x, y] : {std::pair{player.X, player.Y}, {256, 256}, {90, 400}, {-40, 9000}}) {
    const auto reply =
        Await(ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = x, .Posy = y})
                  .WithAwaiter<SC_ViewMove>());
    ASSERT_TRUE(reply.IsSuccess());
    const SC_ViewMove& view = *reply.Result;
    bool own = false;
    for (const Ptr<SC_ViewMoveOne>& object : view.Infos) {
      EXPECT_LE(std::abs(object->X - view.Posx), 15);
      EXPECT_LE(std::abs(object->Y - view.Posy), 15);
      EXPECT_FALSE(object->Name.empty() && object->SceneType != 13);
      if (object->SceneType != 10) {
        EXPECT_TRUE(map.CheckDataLogic({object->X + 20, object->Y + 20})) << object->X << "," << object->Y;
        if (object->SceneType == 12) EXPECT_NE(object->ModelId, 0);
        raiders += object->SceneType == 12;
        points += object->SceneType == 13;
        others.insert({object->X, object->Y});
        continue;
      }
      EXPECT_TRUE(freeFootprint(object->X, object->Y)) << object->Name << " at " << object->X << "," << object->Y;
      own = own || object->Id == player.Id;
      lords += object->Id != player.Id;
      taken.insert({object->X, object->Y});
    }
    EXPECT_EQ(own, x == player.X && y == player.Y) << x << "," << y;
  }
  EXPECT_GT(lords, 0);
  EXPECT_GT(raiders, 0);
  EXPECT_GT(points, 0);
  // Footprints of 2 × 2 never overlap, nor cover what else stands on the map.
  for (const auto& [x, y] : taken) {
    EXPECT_FALSE(taken.contains({x + 1, y}) || taken.contains({x, y + 1}) || taken.contains({x + 1, y + 1}));
    for (const auto& covered : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
      EXPECT_FALSE(others.contains(covered)) << covered.first << "," << covered.second;
    }
  }
}

// A lord's city reads on the map as the lord's card does, and no two lords in one view share a name.
TEST_F(SandboxMapTest, EachLordInAViewHasANameOfItsOwnAndACardThatReadsAsTheMapDoes) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  int lords = 0, guilds = 0;
  for (const auto& [x, y] : {std::pair{player.X, player.Y}, {256, 256}, {90, 400}, {400, 90}}) {
    const auto reply =
        Await(ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = x, .Posy = y})
                  .WithAwaiter<SC_ViewMove>());
    ASSERT_TRUE(reply.IsSuccess());
    std::set<std::string> names;
    for (const Ptr<SC_ViewMoveOne>& city : reply.Result->Infos) {
      if (city->SceneType != 10) continue;
      ASSERT_TRUE(city->Player);
      EXPECT_TRUE(names.insert(city->Name).second) << city->Name << " twice around " << x << "," << y;
      if (city->Id == player.Id) {
        EXPECT_EQ(city->Level, player.PlayerLevel);
        continue;
      }
      const auto card =
          Await(ServerConnector::SendToGameSvr(CS_CheckPlayerInfo{.Id = city->Id}).WithAwaiter<SC_CheckPlayerInfo>());
      ASSERT_TRUE(card.IsSuccess()) << city->Name;
      EXPECT_EQ(card.Result->Name, city->Name);
      EXPECT_EQ(card.Result->CityLv, city->Level) << city->Name;
      EXPECT_EQ(card.Result->Gang, city->Player->GangName) << city->Name;
      ++lords;
      guilds += !city->Player->GangName.empty();
    }
  }
  EXPECT_GT(lords, 20);
  EXPECT_GT(guilds, 0);
  EXPECT_LT(guilds, lords);
}

// Searching again for the same kind and level finds the next band out from the city, so that the monster window's
// Next goes on to another camp; another level starts again from the nearest.
TEST_F(SandboxMapTest, ASearchAskedAgainGoesOnToTheNextBandOutFromTheCity) {
  LogIn();
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  const auto Find = [&](int kind, int level) {
    const auto reply = Await(ServerConnector::SendToGameSvr(CS_Search{.SceneType = kind, .Level = level, .TypeSub = 1})
                                 .WithAwaiter<SC_Search>());
    EXPECT_TRUE(reply.IsSuccess());
    return reply.IsSuccess() ? std::pair{reply.Result->X, reply.Result->Y} : std::pair{-1, -1};
  };
  const auto Ring = [&](std::pair<int, int> at) {
    return std::max(std::abs(at.first - player.X), std::abs(at.second - player.Y));
  };
  const auto first = Find(12001, 1);
  const auto second = Find(12001, 1);
  const auto third = Find(12001, 1);
  ASSERT_GE(first.first, 0);
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_LE(Ring(first), Ring(second));
  EXPECT_LE(Ring(second), Ring(third));
  EXPECT_NE(Find(12001, 2), first) << "a level of its own";
  EXPECT_EQ(Find(12001, 1), first) << "another level in between starts again from the nearest";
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
