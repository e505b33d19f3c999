// The world map at rest with marches in view: the frames that a lord watching the map costs.
#include <algorithm>

#include "bench/Bench.h"
#include "engine/render/Rendering.h"
#include "engine/scene/FrameLoop.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr float kFrame = 1.f / 30;
constexpr int kMarches = 40;

// Makes the fixture's steps callable from a benchmark. The empty TestBody is there because a test
// class is abstract without one.
class MapGame final : public test::GameClientTest {
 public:
  using GameClientTest::ClientFrame;
  using GameClientTest::PlayIntoTheCity;
  using GameClientTest::server;
  void TestBody() override {}
};

// Zoomed out to the widest view (450 tile views) with 40 marches on their way and nothing tapped. `draws` counts
// the draw calls of a frame; `allocs` is the median of the frames.
void IdleFrame(benchmark::State& state) {
  MapGame game;
  if (!game.PlayIntoTheCity("Aldric")) return state.SkipWithError("the city did not come");
  const auto entering = WorldMapControl::Instance().EnterWorldMap(-1, -1, true);
  // Entering takes a number of frames. Both conditions are needed, since the stage is dereferenced
  // right after.
  if (!game.RunUntil([&] { return !entering.IsPending() && WorldMapStage::Instance(); }, 20s)) {
    return state.SkipWithError("the map did not come");
  }
  WorldMapManager& map = *WorldMapStage::Instance()->Manager();
  map.CameraZoom(-20, static_cast<int>(WorldMapManager::kMaxFieldOfView));
  // Gives the zoom time to settle before the marches arrive.
  game.Advance(3s);

  const PlayerData& own = *GameDocument::Instance()->PlayerManager->mPlayerData;
  SC_PushArmy marches;
  // The marches cross around the player's own city, within 10 tiles of it on either axis. The
  // first goes from (-10, -8) to (10, 8) relative to it; number 25 goes from (-10 + 5, -8 + 6) =
  // (-5, -2) to (10 - 5, 8 - 5) = (5, 3).
  for (int i = 0; i < kMarches; ++i) {
    // Colour repeats after 7 and troop type after 9, so a pair of them returns only after 63: no
    // two of the 40 marches look up the same combination.
    auto march = New<SC_PushArmyOne>(SC_PushArmyOne{.ArmyId = i + 1,
                                                    .RoleId = 100 + i,
                                                    .Startx = own.X - 10 + i % 20,
                                                    .Starty = own.Y - 8 + i / 4,
                                                    .Endx = own.X + 10 - i % 20,
                                                    .Endy = own.Y + 8 - i / 5,
                                                    .Percent = 0,
                                                    .AllTime = 3'600'000,
                                                    .State = 1,
                                                    .Colour = i % 7,
                                                    .TroopType = i % 9});
    march->RoleName = "Lord";
    marches.Armys.push_back(march);
  }
  game.server->Push(marches);
  // The push travels through the client's connection, so frames must pass before the views are
  // counted.
  game.Advance(2s);
  state.counters["views"] = static_cast<double>(WorldMapStage::Instance()->ViewCount());

  std::vector<int64_t> perFrame;
  int draws = 0;
  for (auto _ : state) {
    const int64_t before = bench::Allocations();
    game.ClientFrame(kFrame);
    draws = Rendering::BuildFrame().draws;
    // The difference is taken before the vector grows, and the next reading of `before` comes
    // after it, so the vector's own allocations are left out.
    perFrame.push_back(bench::Allocations() - before);
  }
  std::ranges::sort(perFrame);
  state.counters["draws"] = draws;
  // With an even number of frames this is the upper of the two middle values: of 4 sorted frames,
  // the third.
  state.counters["allocs"] = static_cast<double>(perFrame[perFrame.size() / 2]);
  WorldMapControl::Instance().UnloadWorldMap();
  FrameLoop::Shutdown();
}
BENCHMARK(IdleFrame)->Name("WorldMap/IdleFrame")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
