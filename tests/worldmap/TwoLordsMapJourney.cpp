// Two accounts on one stand-in: the other account's city stands on the player's map with his name, and its menu
// opens his own card and the scouts' window for his city.

#include <gmock/gmock.h>

#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/MapJourney.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

using namespace std::chrono_literals;

class TwoLordsMapJourney : public test::MapJourney {
 protected:
  static Ptr<SC_ViewMoveOne> RecordAt(const WorldMapIndex& tile) {
    const auto data = WorldMapStage::Instance()->Manager()->Data(tile.x + WorldMapTool::mapConfine,
                                                                 tile.y + WorldMapTool::mapConfine);
    return data ? data->dynamicData : nullptr;
  }
};

TEST_F(TwoLordsMapJourney, TheOtherAccountsCityIsOnTheMapWithHisCardAndHisScouting) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("grant 13:5000,12:5000");
  // Bob, a second account of this stand-in, moves his city a few tiles from Ann's.
  const std::pair<int, int> place = test::OpenPlaceForACity(Own().X, Own().Y);
  const int x = place.first, y = place.second;
  ASSERT_GE(x, 0);
  server->AutoRoleName = "Bob2";
  sandbox::Player& bob = server->SignInAway("bob");
  server->RunCommand("grant 10:100000");
  ASSERT_TRUE(server->Receive(New<CS_Migrate>(CS_Migrate{.Posx = x, .Posy = y})));
  ASSERT_EQ(std::pair(bob.Data().X, bob.Data().Y), std::pair(x, y));

  const WorldMapIndex tile(x, y, false);
  const int64_t bobId = bob.Data().Id;
  WorldMapControl::Instance().GotoTarget(x, y);
  ASSERT_TRUE(RunUntil([&] { return RecordAt(tile) && RecordAt(tile)->Id == bobId; }, 10s))
      << "Bob's city on Ann's map";
  EXPECT_EQ(RecordAt(tile)->Name, "Bob2");
  Advance(1s);
  Picture("TwoLordsMapBobsCity");

  TapTile(tile);
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Tap("SelectMenu(Clone)/slot0/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("WorldMapPlayerInfoWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_CheckPlayerInfo>().back()->Id, bob.Data().Id);
  EXPECT_TRUE(Shows("Bob2"));
  Picture("TwoLordsMapBobsCard");
  Tap("WorldMapPlayerInfoWindow/close");
  Frame(3);

  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Tap("SelectMenu(Clone)/slot1/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("WorldMapScoutWindow"); }, 5s));
  EXPECT_TRUE(Shows("Bob2"));
  Picture("TwoLordsMapScoutingBob");
  Tap("WorldMapScoutWindow/confirm");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("WorldMapScoutWindow"); }, 5s));
  EXPECT_EQ(server->Received<CS_SpyOnEnter>().back()->Id, bob.Data().Id);
}

}  // namespace
}  // namespace game
