// The world map: loading both map files up to the first drawn view, and a steady drag across it.
#include <algorithm>
#include <vector>

#include "bench/Bench.h"
#include "city/hud/BtnUnlockController.h"
#include "engine/input/Input.h"
#include "engine/render/Rendering.h"
#include "engine/scene/FrameLoop.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "support/journey/GameClientTest.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr float kFrame = 1.f / 30;

class Map final : public test::GameClientTest {
 public:
  using GameClientTest::ClientFrame;
  using GameClientTest::Step;
  void TestBody() override {}

  /// Signed in and on the map around the own city, the camera at rest.
  bool OntoTheMap() {
    if (!PlayIntoTheCity("Aldric")) return false;
    const auto entering = WorldMapControl::Instance().EnterWorldMap(-1, -1, true);
    if (!RunUntil([&] { return !entering.IsPending() && WorldMapStage::Instance(); }, 20s)) return false;
    Advance(3s);
    return true;
  }
  static WorldMapManager& Manager() { return *WorldMapStage::Instance()->Manager(); }
};

// Both map files read into the model, the tile window rebuilt over it and the frame that draws it.
void Load(benchmark::State& state) {
  Map map;
  if (!map.OntoTheMap()) return state.SkipWithError("the map did not come");
  for (auto _ : state) {
    if (!Map::Manager().LoadMapData()) return state.SkipWithError("the map files did not load");
    map.Step(kFrame);
    benchmark::DoNotOptimize(Rendering::BuildFrame());
  }
  state.counters["views"] = static_cast<double>(WorldMapStage::Instance()->ViewCount());
  WorldMapControl::Instance().UnloadWorldMap();
  WorldMapTool::mapConfine = 0;
  FrameLoop::Shutdown();
}
BENCHMARK(Load)->Name("WorldMap/Load")->Iterations(5)->Unit(benchmark::kMillisecond);

// A finger dragging the widened map steadily along a row of tiles, a tile crossed every few frames: the client's
// frames alone, without the journeys' checks after each. `allocs` is the median of the frames that crossed no tile
// and `allocs_max` the most of them (a view report that arrives in such a frame is read there); `allocs_crossing` is
// the median of the frames that did.
void Pan(benchmark::State& state) {
  Map map;
  if (!map.OntoTheMap()) return state.SkipWithError("the map did not come");
  // Widest view: the most tile views.
  Map::Manager().CameraZoom(-1000, static_cast<int>(WorldMapManager::kMaxFieldOfView));
  map.Advance(1s);
  const Vec2 middle(640, 400);
  Input::Post({.kind = InputEvent::Kind::TouchDown, .position = middle, .fingerId = 0});
  map.Step(kFrame);
  float x = 0, direction = 1;
  std::vector<int64_t> still, crossing;
  WorldMapIndex tile = Map::Manager().GetCurrentIndex(true);
  for (auto _ : state) {
    if (x > 300) direction = -1;
    if (x < -300) direction = 1;
    x += direction * 6;
    const int64_t before = bench::Allocations();
    Input::Post({.kind = InputEvent::Kind::TouchMove, .position = middle + Vec2(x, 0), .fingerId = 0});
    map.ClientFrame(kFrame);
    benchmark::DoNotOptimize(Rendering::BuildFrame());
    const int64_t made = bench::Allocations() - before;
    const WorldMapIndex now = Map::Manager().GetCurrentIndex(true);
    (now == tile ? still : crossing).push_back(made);
    tile = now;
  }
  Input::Post({.kind = InputEvent::Kind::TouchUp, .position = middle + Vec2(x, 0), .fingerId = 0});
  map.Step(kFrame);
  std::ranges::sort(crossing);
  state.counters["views"] = static_cast<double>(WorldMapStage::Instance()->ViewCount());
  std::ranges::sort(still);
  state.counters["allocs"] = still.empty() ? 0 : static_cast<double>(still[still.size() / 2]);
  state.counters["allocs_max"] = still.empty() ? 0 : static_cast<double>(still.back());
  state.counters["allocs_crossing"] = crossing.empty() ? 0 : static_cast<double>(crossing[crossing.size() / 2]);
  state.counters["crossing_frames"] = static_cast<double>(crossing.size());
  WorldMapControl::Instance().UnloadWorldMap();
  WorldMapTool::mapConfine = 0;
  FrameLoop::Shutdown();
}
BENCHMARK(Pan)->Name("WorldMap/Pan")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
