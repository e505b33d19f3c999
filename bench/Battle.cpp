#include "battlefield/Battle.h"
#include "bench/Bench.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "support/Environment.h"

namespace bench {
namespace {

using namespace engine;

// A frame of the battlefield: 420 soldiers and 16 heroes fighting, the rear ranks running up, built for drawing on
// the main thread without the driver.
void DrawFigures(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  Folders::SetPackage(test::BuildDir() / "battlefield");
  Bundle::BuiltIn();
  Scenes::Load("Battlefield");
  FrameLoop::Step(1.f / 30);
  test::Battle battle(Scenes::Find("Field"));
  float t = 0;
  const auto frame = [&] {
    t += 1.f / 30;
    battle.Step(t);
    return Rendering::BuildFrame();
  };
  for (int i = 0; i < 3; ++i) frame();
  {
    const CountAllocations allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(frame());
  }
  state.counters["draws"] = Rendering::Stats().draws;
  state.counters["figures"] = battle.Figures();
  FrameLoop::Shutdown();
}
BENCHMARK(DrawFigures)->Name("Battle/DrawFigures")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
