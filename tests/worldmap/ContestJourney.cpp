#include <gtest/gtest.h>

#include "city/hud/BtnUnlockController.h"
#include "engine/scene/Node.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/CityContest.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityInfoWindow.h"
#include "worldmap/contest/CityOwnWindow.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int kGold = 10;

class ContestJourney : public test::GameClientTest {
 protected:
  ~ContestJourney() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }
  static const PlayerData& Own() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

  void OntoTheMap() {
    ASSERT_TRUE(PlayIntoTheCity("Ann"));
    RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
    for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
      Tap("UnlockBtnWindow/close");
      Frame(3);
    }
    Tap("MainCityWindow/world/button/icon");
    RunUntil([] { return WorldMapStage::Instance() && WorldMapUIWindow::Instance(); }, 10s);
    Frame(3);
  }
};

TEST_F(ContestJourney, HeldCitiesPayTheirAwardsOneAtATimeOrATabAtOnce) {
  OntoTheMap();
  Tap("WorldMapUIWindow/tools/occupy/icon");
  RunUntil([&] { return IsShown("CityOwnWindow"); }, 5s);
  ASSERT_TRUE(IsShown("CityOwnWindow"));
  const Ref<CityOwnWindow> window = UIManager::Instance().FindWindow<CityOwnWindow>();
  // The stronghold is the player's own; the county seat is held with the guild. The sample limit is 2.
  EXPECT_EQ(window->personals.Count(), 1);
  EXPECT_EQ(window->gangs.Count(), 1);
  EXPECT_EQ(TextOf("CityOwnWindow/foot/count"), "Cities held: 2/2");
  EXPECT_TRUE(Shows("Ravenhold(Stronghold)"));
  Picture("CityOwnWindow");

  // One city: its award pop-up claims it with oper 2, and the row turns to waiting.
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  Tap("CityOwnWindow/main/list/rows/row(Clone)/buttons/claim");
  RunUntil([&] { return IsShown("RewardView"); }, 5s);
  ASSERT_TRUE(IsShown("RewardView"));
  Advance(1s);
  Picture("CityOwnReward");
  Tap("RewardView/claim");
  RunUntil([&] { return !server->Received<CS_CityAward>().empty() && window->personals[0]->CanGet == 0; }, 5s);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->Oper, 2);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->CityId, 6);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold) << "the stronghold pays food and wood, not gold";

  // The guild tab claims every ready city of the tab with city 0 and the tab's index.
  Tap("CityOwnWindow/tabs/guild");
  Frame(3);
  Tap("CityOwnWindow/foot/all");
  RunUntil([&] { return server->Received<CS_CityAward>().size() == 2; }, 5s);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->Oper, 1);
  EXPECT_EQ(server->Received<CS_CityAward>().back()->CityId, 0);
  RunUntil([&] { return window->gangs[0]->CanGet == 0; }, 5s);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold + 30);

  // A row's information button shows the city over the list.
  Tap("CityOwnWindow/main/list/rows/row(Clone)/side/info");
  RunUntil([&] { return IsShown("CityInfoWindow"); }, 5s);
  ASSERT_TRUE(IsShown("CityInfoWindow"));
  EXPECT_TRUE(Shows("Westmarch(County seat)"));
  EXPECT_TRUE(Shows("(128,128)"));
  Picture("CityInfoWindow");
}

}  // namespace
}  // namespace game
