/*
 * Measures the stepping and building of a frame of a crowded canvas, once at rest and once with a
 * single element turning. Both benchmarks run through RunFrames, which sets up the sprites and the
 * screen and passes the same badge node to a callback before each step. The callback is all that
 * differs, so the gap between the two results is the cost of that one change.
 */
#include "engine/canvas/Canvas.h"

#include "bench/Bench.h"
#include "engine/input/Input.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Template.h"

namespace {

using namespace engine;

// 250 buttons of four elements each, from two atlases and the font's, under a hovering mouse.
constexpr std::string_view kScreen = R"(<Canvas><ScrollRect anchor="stretch">
  <Grid columns="25" cell="48 68" gap="3">
    <Button name="cell{i}" repeat="250" sprite="frame">
      <Image name="icon" sprite="icon" size="36"/>
      <Image name="badge" sprite="frame" anchor="top-right" size="14"/>
      <Text text="{n}" anchor="bottom" fontSize="14"/>
    </Button>
  </Grid>
</ScrollRect></Canvas>)";

template <class Change>
void RunFrames(benchmark::State& state, Change change) {
  // The sprites are registered before the screen is instantiated, because its XML refers to them
  // by these names.
  AddAsset("Sprite", "frame", Sprite::Create(Texture::Create(32, 32), {0, 0, 32, 32}, Vec2(.5f), 100, Vec4(6)));
  AddAsset("Sprite", "icon", Sprite::Create(Texture::Create(32, 32)));
  Node& badge = *InstantiateXml(kScreen)->FindDeep("badge");
  Input::Post({.kind = InputEvent::Kind::MouseMove, .position = {640, 360}});
  const auto frame = [&] {
    change(badge);
    FrameLoop::Step(1.f / 60);
    return Rendering::BuildFrame();
  };
  // Frames run ahead of the count, so that first-time work does not weigh on the average.
  for (int i = 0; i < 5; ++i) frame();

  int draws = 0;
  {
    const bench::CountAllocations allocations(state);
    for (auto _ : state) draws = frame().draws;
  }
  state.counters["draws"] = draws;
  FrameLoop::Shutdown();
}

void IdleFrame(benchmark::State& state) {
  RunFrames(state, [](Node&) {});
}
BENCHMARK(IdleFrame)->Name("Canvas/IdleFrame")->Unit(benchmark::kMillisecond);

void AnimatedFrame(benchmark::State& state) {
  RunFrames(state, [](Node& badge) { badge.Rotate({0, 0, 1}); });
}
BENCHMARK(AnimatedFrame)->Name("Canvas/AnimatedFrame")->Unit(benchmark::kMillisecond);

}  // namespace
