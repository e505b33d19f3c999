/*
 * Measures building the frame of a plain scene, one camera and a thousand sprites sharing a
 * texture. The frame loop is not stepped between builds, so the time is that of BuildFrame alone.
 */
#include "engine/render/Rendering.h"

#include "bench/Bench.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Template.h"

namespace bench {
namespace {

using namespace engine;

// A thousand sprites of one atlas, made in the reverse of their order.
void BuildSpriteFrame(benchmark::State& state) {
  AddAsset(Sprite::kTypeName, "tile", Sprite::Create(Texture::Create(64, 64)));
  InstantiateXml(R"(
    <Node>
      <Camera orthographic="true" pos="0 0 -10"/>
      <SpriteRenderer name="tile{i}" repeat="1000" sprite="tile" x="0.{i}" sortingOrder="-{i}"/>
    </Node>)");
  // A first build outside the count keeps one-time allocations out of `allocs`.
  Rendering::BuildFrame();
  {
    const CountAllocations allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(Rendering::BuildFrame());
  }
  state.counters["draws"] = Rendering::Stats().draws;
  FrameLoop::Shutdown();
}
BENCHMARK(BuildSpriteFrame)->Name("Render/Sprites")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
