// The world map: loading both map files up to the first drawn view, and a steady drag across it.
#include <algorithm>
#include <string>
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
// frames alone, without the journeys' checks after each. `allocs` is the median of the frames that crossed no tile,
// `allocs_mean` their mean and `allocs_max` the most of them (a view report that arrives in such a frame is read
// there); `allocs_crossing`, `allocs_crossing_mean` and `allocs_crossing_max` are the same of the frames that did (a
// tile met for the first time makes its model, an object that comes into view its label).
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
  state.counters["views"] = static_cast<double>(WorldMapStage::Instance()->ViewCount());
  const auto count = [&](std::vector<int64_t>& frames, const std::string& name) {
    std::ranges::sort(frames);
    double total = 0;
    for (const int64_t made : frames) total += static_cast<double>(made);
    state.counters[name] = frames.empty() ? 0 : static_cast<double>(frames[frames.size() / 2]);
    state.counters[name + "_mean"] = frames.empty() ? 0 : total / static_cast<double>(frames.size());
    state.counters[name + "_max"] = frames.empty() ? 0 : static_cast<double>(frames.back());
  };
  count(still, "allocs");
  count(crossing, "allocs_crossing");
  state.counters["crossing_frames"] = static_cast<double>(crossing.size());
  WorldMapControl::Instance().UnloadWorldMap();
  WorldMapTool::mapConfine = 0;
  FrameLoop::Shutdown();
}
BENCHMARK(Pan)->Name("WorldMap/Pan")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
