/*
 * Times how long a parsed window template takes to become live nodes under a canvas, with or
 * without the frame that first shows it. One function serves both benchmarks and is told by a flag
 * whether to step that frame. Sprites, template, canvas and a first frame are ready before the
 * loop, so a pass pays for its own copy alone. Each copy is counted and destroyed while the timer
 * is paused.
 */
#include "engine/scene/Template.h"

#include "bench/Bench.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FrameLoop.h"

namespace {

using namespace engine;

// A window of 200 nodes: a header, a list of 20 rows of 9 nodes each, totals and a footer.
constexpr std::string_view kWindow = R"(<Column name="Window" sprite="frame" size="900 640" padding="12" gap="8">
  <Row name="header" sprite="frame" height="56" gap="8">
    <Image name="emblem" sprite="icon" size="40"/><Text name="title" text="Granary" fontSize="28" grow="1"/>
    <Image name="close" component="Button" sprite="icon" size="44"/>
  </Row>
  <ScrollRect name="list" grow="1">
    <Column name="content" gap="4">
      <Row name="row{n}" repeat="20" sprite="frame" component="Button" height="64" gap="10">
        <Image name="icon" sprite="icon" size="48"/>
        <Column name="words" grow="1"><Text name="name" text="Store {n}"/><Text name="note" text="Full by dusk" fontSize="16"/></Column>
        <Text name="amount" text="{n}00" bold="true"/>
        <Image name="badge" sprite="icon" size="20"/>
        <Row name="go" component="Button" sprite="frame" size="96 44"><Text name="label" text="Collect"/></Row>
      </Row>
    </Column>
  </ScrollRect>
  <Row name="totals" height="36" gap="6">
    <Image name="grain" sprite="icon" size="28"/><Text name="grainAmount" text="12,480"/>
    <Image name="wood" sprite="icon" size="28"/><Text name="woodAmount" text="3,200"/>
    <Image name="stone" sprite="icon" size="28"/><Text name="stoneAmount" text="2,150"/>
  </Row>
  <Row name="footer" height="56" gap="12">
    <Text name="hint" text="Stores refill every hour." grow="1"/>
    <Row name="confirm" component="Button" sprite="frame" size="160 52"><Text name="label" text="Collect all"/></Row>
    <Row name="cancel" component="Button" sprite="frame" size="160 52"><Text name="label" text="Later"/></Row>
  </Row>
</Column>)";

// Counts the node itself and, by recursion, everything below it; a leaf gives 1. One list row
// gives 1 + icon 1 + words 3 + amount 1 + badge 1 + go 2 = 9.
int CountNodes(const Node& node) {
  int count = 1;
  for (const auto& child : node.RawChildren()) count += CountNodes(*child);
  return count;
}

// `layOut` also runs the frame that lays the window out, shapes its texts and builds its meshes.
void Instantiate(benchmark::State& state, bool layOut) {
  // Registered under the names that the markup's `sprite` attributes use, before the template is
  // parsed.
  AddAsset("Sprite", "frame", Sprite::Create(Texture::Create(32, 32), {0, 0, 32, 32}, Vec2(.5f), 100, Vec4(6)));
  AddAsset("Sprite", "icon", Sprite::Create(Texture::Create(32, 32)));
  const Ptr<Template> window = Template::Parse(kWindow, "Window");
  const Ref<Node> canvas = InstantiateXml("<Canvas/>");
  // The result is dropped: the call is here so that its work falls before the timed loop.
  window->Prototype();
  FrameLoop::Step(1.f / 60);

  int nodes = 0;
  for (auto _ : state) {
    const Ref<Node> made = window->Instantiate(canvas);
    if (layOut) FrameLoop::Step(1.f / 60);
    // Destroying the copy untimed, within the same pass, keeps windows from piling up under the
    // canvas and slowing later passes.
    state.PauseTiming();
    nodes = CountNodes(*made);
    made->DestroyNow();
    state.ResumeTiming();
  }
  state.counters["nodes"] = nodes;
  FrameLoop::Shutdown();
}

BENCHMARK_CAPTURE(Instantiate, clone, false)->Name("Template/Instantiate")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Instantiate, shown, true)->Name("Template/InstantiateAndShow")->Unit(benchmark::kMillisecond);

}  // namespace
