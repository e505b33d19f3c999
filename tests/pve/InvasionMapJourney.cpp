/*
 * Drives a client through whole invasion journeys and checks both what appears on screen and which
 * requests reached the test server. The map tests find an invasion figure by its event row, tap
 * its tile, then press the first menu button, which asks for the invasion panel before the
 * donation window can open. The reconnect tests start from the city, and two of them set a
 * counter-attack running on the server and sign in again, so that its map opens without a tap.
 * Simulated time has to advance between an action and its checks.
 */
#include "app/AppSettings.h"
#include "battle/view/GameplayController.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/events/Invasion.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "pve/invasion/EnemyMapWindow.h"
#include "pve/invasion/ForeignMnager.h"
#include "pve/invasion/ForeignWindow.h"
#include "reliability/LoggedInJourney.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/menu/WorldMapMenu.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

class InvasionFigureJourney : public test::MapJourney {
 protected:
  /// The tile of the invasion's figure of that row near the city; (-1, -1) when none is in view.
  static WorldMapIndex Figure(int row) {
    const WorldMapManager& map = *WorldMapStage::Instance()->Manager();
    // The window is lopsided: 30 tiles back in x and 4 back in y, ending on the city's own
    // coordinates. A city at (100, 50) gives x 70 to 100 and y 46 to 50. With several matches, the
    // lowest x wins, then the lowest y.
    for (int x = Own().X - 30; x <= Own().X; ++x) {
      for (int y = Own().Y - 4; y <= Own().Y; ++y) {
        // The map's data is looked up with the mapConfine border added to both coordinates, while
        // the returned index leaves it out.
        const Ptr<MapItemData> tile = map.Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
        if (!tile || !tile->dynamicData || !tile->dynamicData->Npc) continue;
        if (tile->dynamicData->Npc->EventId == row) return WorldMapIndex(x, y, false);
      }
    }
    return WorldMapIndex(-1, -1, false);
  }
};

TEST_F(InvasionFigureJourney, AQuartermasterOnTheMapOpensTheDonationHeStandsFor) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex soldiers = Figure(2);
  // Stops here when no figure was found, since the -1 index would otherwise be tapped as a tile.
  ASSERT_GE(soldiers.x, 0);
  TapTile(soldiers);
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Picture("WorldMapQuartermaster");
  Tap("SelectMenu(Clone)/slot0/button");
  Frame(4);
  Advance(1s);
  const Ref<ForeignWindow> window = UIManager::Instance().FindWindow<ForeignWindow>();
  ASSERT_TRUE(window);
  EXPECT_FALSE(server->Received<CS_WKMainPanel>().empty());
  const Ref<ForeignFirstStage> page = window->partSelect->node->Child(1)->Get<ForeignFirstStage>();
  EXPECT_EQ(page->currentType, 2);
  // The same 2 that picked the figure by EventId must arrive as the donation's index, which ties
  // the page to the figure tapped.
  EXPECT_EQ(page->donateStage->index, 2);
}

// Without the invasion's panel there is nothing to show the figure's event on: the tap opens nothing.
TEST_F(InvasionFigureJourney, AQuartermasterWhosePanelIsRefusedOpensNothing) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex soldiers = Figure(2);
  ASSERT_GE(soldiers.x, 0);
  // Must come before the menu button is pressed, as that press sends the request.
  server->Refuse<CS_WKMainPanel>();
  TapTile(soldiers);
  ASSERT_TRUE(WorldMapControl::Instance().MapMenuUI()->GetMenuState());
  Tap("SelectMenu(Clone)/slot0/button");
  Frame(4);
  Advance(1s);
  // Exactly one request shows that the button did ask and that the refusal led to no retry.
  EXPECT_EQ(server->Received<CS_WKMainPanel>().size(), 1u);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ForeignWindow>());
}

class InvasionReconnectJourney : public LoggedInJourney {};

TEST_F(InvasionReconnectJourney, ASignInInsideACounterAttackReturnsToItsMapFromTheCity) {
  BootIntoTheCity();
  // A fatal assertion inside a helper only leaves that helper, so the test has to check for it and
  // stop itself.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(UIManager::Instance().FindWindow<EnemyMapWindow>());
  server->RunCommand("running invasion 1");
  LogOutAndIn();
  ASSERT_FALSE(HasFatalFailure());
  // Polls for up to 10 seconds, because the map opens some time after the sign-in.
  ASSERT_TRUE(RunUntil([] { return bool(UIManager::Instance().FindWindow<EnemyMapWindow>()); }, 10s));
  Advance(1s);
  const Ref<EnemyMapWindow> map = UIManager::Instance().FindWindow<EnemyMapWindow>();
  const ForeignMnager& foreign = *GameDocument::Instance()->ForeignMnager;
  EXPECT_FALSE(foreign.needReconnect);
  EXPECT_EQ(foreign.wdID, 1);
  EXPECT_EQ(map->lists.size(), 5u);
  EXPECT_EQ(map->data.successCondition->Value(), "Energy: 20");
  Picture("EnemyMapWindowReconnected");
}

// A replay that the server offers on the counter-attack's map is passed over, unasked: the map stays.
TEST_F(InvasionReconnectJourney, AReplayOfferedOnTheCounterAttacksMapKeepsTheMap) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  server->RunCommand("running invasion 1");
  LogOutAndIn();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunUntil([] { return bool(UIManager::Instance().FindWindow<EnemyMapWindow>()); }, 10s));
  Advance(1s);
  // With this setting on, a missing MsgWindow means the replay was passed over, not that asking
  // was switched off.
  AppSettings::Value()->QueryEnterBattle = true;
  server->RunCommand("battlerecord duel");
  server->RunCommand("lookrecord duel");
  // Leaves time for a late prompt or battle to show up, since the checks below are for absence.
  Advance(5s);
  AppSettings::Value()->QueryEnterBattle = false;
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_FALSE(GameplayController::IsInBattle());
  EXPECT_TRUE(UIManager::Instance().FindWindow<EnemyMapWindow>());
}

// Opened with no counter-attack in it, as a stale link would open it, the map closes without asking the server.
TEST_F(InvasionReconnectJourney, AMapWithNoCounterAttackClosesAtOnce) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  UIManager::Instance().OpenWindowByStrAndParam("EnemyMapWindow", {}, kPopUp);
  Advance(1s);
  const Ref<EnemyMapWindow> map = UIManager::Instance().FindWindow<EnemyMapWindow>();
  ASSERT_TRUE(map);
  Tap(map->data.closeBtn->node);
  Advance(1s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<EnemyMapWindow>());
  EXPECT_FALSE(UIManager::Instance().FindWindow<MsgWindow>());
  // Closing sends no quit request, as there is no counter-attack to leave.
  EXPECT_TRUE(server->Received<CS_WKInsQuit>().empty());
}

}  // namespace
}  // namespace game
