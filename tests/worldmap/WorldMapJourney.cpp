#include <gtest/gtest.h>

#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CitySceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

class WorldMapJourney : public test::GameClientTest {
 protected:
  ~WorldMapJourney() override {
    WorldMapControl::Instance().UnloadWorldMap();
    WorldMapTool::mapConfine = 0;
  }
  static WorldMapManager& Map() { return *WorldMapStage::Instance()->Manager(); }
  static Ref<Camera> Lens() { return WorldMapStage::Instance()->mapCamera; }
  static Ref<WorldMapItem> OwnView() {
    const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
    return WorldMapStage::Instance()->ViewAt(player.X + WorldMapTool::mapConfine, player.Y + WorldMapTool::mapConfine);
  }
  static int OwnX() { return GameDocument::Instance()->PlayerManager->mPlayerData->X; }
  static int OwnY() { return GameDocument::Instance()->PlayerManager->mPlayerData->Y; }
  static Vec2 Middle() { return Vec2(Screen::Size()) / 2.f; }
  /// The notices the HUD opens with, as its buttons unlock.
  void DismissNotices() {
    DismissUnlockNotices();
    Frame(2);
  }
};

TEST_F(WorldMapJourney, FromTheCityOntoTheMapAroundItsOwnCityAcrossAndBack) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  DismissNotices();
  Tap("MainCityWindow/world/button/icon");
  RunUntil([] { return WorldMapStage::Instance() && OwnView() && OwnView()->_dynamicLayer->sprite; }, 10s);
  EXPECT_FALSE(CitySceneManager::Instance());
  // The HUD stays, without its way onto the map.
  ASSERT_TRUE(IsShown("MainCityWindow"));
  EXPECT_FALSE(CanTap("MainCityWindow/world/button/icon"));
  // The camera looks at the player's own city.
  const Vec3 city = OwnView()->node->Position();
  EXPECT_LT(glm::distance(Vec2(Lens()->WorldToScreenPoint(city)), Middle()), 0.05f * Screen::Height());
  EXPECT_TRUE(Shows(WorldMapIndex::ToPosString(OwnX(), OwnY())));
  Picture("WorldMapOwnCity");

  // A drag moves the ground under the finger: the city follows it to the left.
  const int requests = static_cast<int>(server->Received<CS_ViewMove>().Count());
  Drag(Middle() + Vec2(200, 0), Vec2(-400, 0));
  Advance(2s);
  const Vec2 cityNow(Lens()->WorldToScreenPoint(city));
  EXPECT_LT(cityNow.x, Middle().x - 250) << "the map follows the finger";
  EXPECT_GT(static_cast<int>(server->Received<CS_ViewMove>().Count()), requests)
      << "the resting camera asks for its view";
  EXPECT_EQ(Map()._grid->centrePoint, Map().GetCurrentIndex(true));

  // A pinch closes the view, inside the camera's range.
  const float wide = Lens()->fieldOfView;
  Pinch(Middle(), 200, 420);
  Frame(5);
  EXPECT_LT(Lens()->fieldOfView, wide);
  EXPECT_GE(Lens()->fieldOfView, WorldMapManager::kMinFieldOfView);
  Picture("WorldMapPannedAndZoomed");

  // Far from home the back button takes the camera to the city first; near it, it leaves the map.
  const PlayerData& player = *GameDocument::Instance()->PlayerManager->mPlayerData;
  WorldMapControl::Instance().GotoTarget(player.X + 20, player.Y);
  Frame(3);
  EXPECT_TRUE(Shows(WorldMapIndex::ToPosString(player.X + 20, player.Y)));
  Tap("WorldMapUIWindow/backCity/icon");
  Frame(3);
  EXPECT_TRUE(Shows(WorldMapIndex::ToPosString(player.X, player.Y)));
  ASSERT_TRUE(WorldMapStage::Instance());
  Tap("WorldMapUIWindow/backCity/icon");
  RunUntil([] { return static_cast<bool>(CitySceneManager::Instance()); }, 10s);
  EXPECT_FALSE(WorldMapStage::Instance());
  EXPECT_FALSE(WorldMapControl::Instance().MapManager());
  Frame(3);
  EXPECT_TRUE(CanTap("MainCityWindow/world/button/icon"));
}

// A line lost on the map is made again by itself; the map then asks for the view at its camera, in server
// coordinates, and waits for the answer, which draws the own city again.
TEST_F(WorldMapJourney, ALineLostOnTheMapAsksAgainForTheViewAtTheCamera) {
  ASSERT_TRUE(OntoTheMap());
  ASSERT_TRUE(RunUntil([] { return OwnView() && OwnView()->_dynamicLayer->sprite; }, 10s));
  const int asked = static_cast<int>(server->Received<CS_ViewMove>().Count());
  server->DropConnections();
  ASSERT_TRUE(RunUntil([&] { return static_cast<int>(server->Received<CS_ViewMove>().Count()) > asked; }, 60s));
  const auto& again = *server->Received<CS_ViewMove>().back();
  EXPECT_EQ(again.Oper, ViewMoveOper::OperMove);
  EXPECT_EQ((std::pair{again.Posx, again.Posy}), (std::pair{OwnX(), OwnY()}));
  EXPECT_TRUE(RunUntil([] { return OwnView() && OwnView()->_dynamicLayer->sprite; }, 10s));
  EXPECT_TRUE(RunUntil([&] { return CanTap("WorldMapUIWindow/backCity/icon"); }, 10s))
      << WhyNotTappable("WorldMapUIWindow/backCity/icon");
  // The HUD over the map, opened again as the map's scene opens it.
  EXPECT_EQ(TopAgainstAfresh([] {
              UIManager::Instance().OpenWindow<MainCityWindow>(
                  [](const Ref<MainCityWindow>& hud) { hud->InitButtonState(false); }, {.hideTop = false});
            }),
            "");
}

TEST_F(WorldMapJourney, NoticesOfUnlockedButtonsThatTheCityWasLeftBeforeStayBehind) {
  // The first pass of the new lord's unlocks is still asking the server when the player jumps onto the map.
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  server->SetMood(sandbox::GameServer::Mood::Late, 2s);
  ASSERT_TRUE(RunUntil([] { return BtnUnlockController::Instance()->IsWorking; }, 10s));
  const auto entering = WorldMapControl::Instance().EnterWorldMap(OwnX(), OwnY(), true);
  RunUntil([&] { return !entering.IsPending(); }, 10s);
  ASSERT_TRUE(WorldMapStage::Instance());
  server->SetMood(sandbox::GameServer::Mood::Normal);
  RunUntil([] { return !BtnUnlockController::Instance()->IsWorking; }, 20s);
  Frame(3);
  // The map's own windows are the top ones; no notice waits under them for a close that could not reach it.
  EXPECT_FALSE(IsShown("UnlockBtnWindow"));
}

TEST_F(WorldMapJourney, AJumpOntoTheMapGoesToItsTileAndFromInsideOnlyMoves) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  DismissNotices();
  const auto entering = WorldMapControl::Instance().EnterWorldMap(OwnX() + 10, OwnY() - 4, true);
  RunUntil([&] { return !entering.IsPending(); }, 10s);
  ASSERT_TRUE(WorldMapStage::Instance());
  Frame(3);
  EXPECT_TRUE(Shows(WorldMapIndex::ToPosString(OwnX() + 10, OwnY() - 4)));
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();

  // Already on the map: no new scene, the camera jumps; a tile off the map stops at its edge.
  const auto jumping = WorldMapControl::Instance().EnterWorldMap(OwnX(), 100000, true);
  RunUntil([&] { return !jumping.IsPending(); }, 10s);
  Frame(3);
  EXPECT_EQ(WorldMapStage::Instance().Get(), stage.Get());
  EXPECT_TRUE(Shows(WorldMapIndex::ToPosString(OwnX(), Map().dataCount - 1)));
}

}  // namespace
}  // namespace game
