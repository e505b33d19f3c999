#include <gtest/gtest.h>

#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "support/journey/SandboxClientTest.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"

namespace game {
namespace {

struct Sent {
  ViewMoveOper oper;
  int x, y;
  bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  return out << static_cast<int>(sent.oper) << " (" << sent.x << ", " << sent.y << ")";
}

// The world map's camera over a model-less map of 512 tiles with a border of 20, the player's city at (100, 200).
class CameraTest : public test::SandboxClientTest {
 protected:
  CameraTest() : server(WorldMapManager::SendView()) {
    WorldMapTool::mapConfine = 20;
    manager.dataCount = 512;
    manager.InitCameraRange();
    WorldMapManager::SendView() = [this](const CS_ViewMove& message) {
      sent.push_back({message.Oper, message.Posx, message.Posy});
    };
    PlayerManager& players = *GameDocument::Instance()->PlayerManager;
    players.mPlayerData = New<PlayerData>();
    players.mPlayerData->X = 100;
    players.mPlayerData->Y = 200;
  }
  ~CameraTest() override {
    WorldMapManager::SendView() = server;
    WorldMapTool::mapConfine = 0;
  }

  // Frames of 1/30 s from the current time.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      now += 1 / 30.f;
      manager.LateUpdate(now);
    }
  }

  WorldMapManager::ViewSender server;
  WorldMapManager manager;
  std::vector<Sent> sent;
  float now = 10;
};

TEST_F(CameraTest, EnteringLeavingAndJumpingAskForTheirViews) {
  manager.EnterWorldMap();
  EXPECT_TRUE(manager.Inited);
  EXPECT_EQ(manager.CameraPosition(), Vec3(340, -50, -5));
  EXPECT_EQ(manager.GetCurrentIndex(true), WorldMapIndex(120, 220, false));
  EXPECT_EQ(manager.GetCurrentIndex(false), WorldMapIndex(100, 200, false));
  EXPECT_EQ(sent, (std::vector<Sent>{{ViewMoveOper::OperLeave, 100, 200}, {ViewMoveOper::OperMove, 100, 200}}));

  sent.clear();
  manager.GotoTargetPosition(100, 200);  // Already there.
  manager.GotoTargetPosition(Vec2(7.9f, 3.2f));
  // Off the map the camera goes to the nearest tile on it, whatever the numbers.
  manager.GotoTargetPosition(-5, 2147483647);
  EXPECT_EQ(manager.GetCurrentIndex(false), WorldMapIndex(0, 511, false));
  manager.LeaveWorldMap();
  EXPECT_EQ(sent,
            (std::vector<Sent>{
                {ViewMoveOper::OperMove, 7, 3}, {ViewMoveOper::OperMove, 0, 511}, {ViewMoveOper::OperEnter, 0, 0}}));
}

TEST_F(CameraTest, OneRequestGoesOutPerStopAndNoneSoonerThanTheLast) {
  manager.EnterWorldMap();
  manager.BeginRequest();
  sent.clear();
  // The jump's own request does not count: the first still frame past 0.7 s sends again for the same tile (the frame
  // before only found that the camera had moved).
  Frames(2);
  EXPECT_EQ(sent, (std::vector<Sent>{{ViewMoveOper::OperMove, 100, 200}}));
  Frames(30);
  EXPECT_EQ(sent.size(), 1U);

  // A drag of a few tiles, stopping 0.3 s after the last request: the next one waits for the 0.7 s.
  sent.clear();
  now = manager.lastTime;
  manager._mapDrag->DragBegin();
  manager._mapDrag->Drag({-12, 0, 0});
  Frames(9);
  ASSERT_TRUE(sent.empty());
  const float stopped = now;
  Frames(30);
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_GT(manager.lastTime - stopped, 0.f);
  EXPECT_EQ(sent[0],
            (Sent{ViewMoveOper::OperMove, manager.GetCurrentIndex(false).x, manager.GetCurrentIndex(false).y}));
  EXPECT_GT(manager.CameraPosition().x, 341);

  // A nudge of 5 px moves the camera 0.0075 units in its first frame, under the still threshold: it is parked back.
  const Vec3 rest = manager.CameraPosition();
  manager._mapDrag->Drag({-0.05f, 0, 0});
  Frames(40);
  EXPECT_EQ(manager.CameraPosition(), rest);
  EXPECT_EQ(sent.size(), 1U);
  // One of 20 px moves and rests: one more request.
  manager._mapDrag->Drag({-0.2f, 0, 0});
  Frames(40);
  EXPECT_EQ(sent.size(), 2U);
}

TEST_F(CameraTest, TheCameraStaysOverTheMapAndATileChangeIsTold) {
  manager.EnterWorldMap();
  std::vector<WorldMapIndex> tiles;
  static std::vector<WorldMapIndex>* seen = nullptr;
  seen = &tiles;
  manager.CameraTileChanged.Add([](WorldMapIndex tile) { seen->push_back(tile); });
  manager._mapDrag->SetTarget({10, 3, -5}, true);
  Frames(1);
  EXPECT_EQ(manager.CameraPosition(), Vec3(40, 0, -5));
  EXPECT_EQ(tiles, std::vector<WorldMapIndex>{WorldMapIndex(20, 20, false)});
  Frames(3);
  EXPECT_EQ(tiles.size(), 1U);
}

TEST_F(CameraTest, DragThrowAndPinch) {
  WorldMapDrag drag;
  drag.Start({0, 0, -5});
  // A drag of 100 px to the right arrives as 1 unit and moves the target a quarter unit left.
  drag.Drag({1, 0, 0});
  EXPECT_EQ(drag.targetPos, Vec3(-0.25f, 0, -5));
  EXPECT_EQ(drag.Step({0, 0, -5}), Vec3(-0.15f, 0, -5));
  // A slow release throws nothing; a fast one glides with its own damping, and a finger stops the glide.
  drag.DragEnd({5, 0, 0});
  EXPECT_EQ(drag.targetPos.x, -0.25f);
  drag.DragEnd({6, 8, 0});
  EXPECT_EQ(drag.targetPos, Vec3(-6.25f, -8, -5));
  EXPECT_EQ(drag.damping, drag.inertialDamping);
  drag.position = {-1, -1, -5};
  drag.DragBegin();
  EXPECT_EQ(drag.targetPos, Vec3(-1, -1, -5));
  drag.Drag({0, 0, 0});
  EXPECT_EQ(drag.damping, 0.6f);
  drag.confineSwitch = true;
  drag.minPos = {-2, -2};
  drag.maxPos = {2, 2};
  drag.Drag({40, -40, 0});
  EXPECT_EQ(drag.targetPos, Vec3(-2, 2, -5));

  // Fingers from 200 to 250 px apart zoom in by 5; the first frame of a pinch only measures. The first step widens
  // the tile window to 15 half tiles on every side.
  manager.fieldOfView = 65;
  manager.CheckZoom(200.f);
  EXPECT_EQ(manager.fieldOfView, 65);
  EXPECT_EQ(manager._grid->distanceLeft, 12);
  manager.CheckZoom(250.f);
  EXPECT_EQ(manager.fieldOfView, 60);
  EXPECT_EQ(manager._grid->distanceLeft, 15);
  EXPECT_EQ(manager._grid->distanceBottom, 15);
  manager.CheckZoom(300.f);
  manager.CheckZoom(350.f);
  EXPECT_EQ(manager.fieldOfView, 55);
  manager.CheckZoom(std::nullopt);
  manager.CheckZoom(100.f);
  EXPECT_EQ(manager.fieldOfView, 55);
  manager.CheckZoom(50.f);
  EXPECT_EQ(manager.fieldOfView, 60);
  manager.fieldOfView = 80;  // Outside the range the zoom leaves it alone.
  manager.CameraZoom(5, 70);
  EXPECT_EQ(manager.fieldOfView, 80);
}

}  // namespace
}  // namespace game
