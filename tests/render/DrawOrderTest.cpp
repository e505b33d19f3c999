/*
 * Checks what ends up on top in a picture and how many draws it takes to make it. Scenes are built
 * from markup, drawn by Capture, ColorAt or BuildFrame, and then judged by their pixels and by the
 * statistics of the latest frame. Several tests draw the same scene merged and apart, since
 * sharing a draw must not change the look. The overlay is fed by a small draw source of its own,
 * and the last test, built only with the address sanitizer, counts allocations.
 */
#include <sanitizer/allocator_interface.h>

#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "render/RenderTest.h"

namespace engine {
namespace {

using DrawOrderTest = RenderTest;

TEST_F(DrawOrderTest, GreenEndsUpOnTop) {
  const std::string red = R"(<SpriteRenderer name="r" sprite="square" color="#f00" )";
  const std::string green = R"(<SpriteRenderer name="g" sprite="square" color="#0f0" )";
  // Each scene sets one rule against weaker ones. In order: with all else equal the later sprite
  // wins; sortingOrder beats distance; sortingLayer beats sortingOrder 50; at equal order the
  // nearer one wins. A group's order 2 stands for its content, so the -9 inside does not count
  // against red's 1, and an inner group likewise competes with its own 1, not with the 7 inside
  // it. A nearer solid cube hides a sprite of higher order, but a sprite with the UI shader shows
  // over such a cube.
  const std::string scenes[] = {
      red + "/>" + green + "/>",
      green + R"(sortingOrder="1" pos="0 0 5"/>)" + red + "/>",
      green + R"(sortingLayer="1"/>)" + red + R"(sortingOrder="50"/>)",
      green + R"(pos="0 0 -1"/>)" + red + "/>",
      R"(<SortingGroup sortingOrder="2">)" + green + R"(sortingOrder="-9"/></SortingGroup>)" + red +
          R"(sortingOrder="1"/>)",
      "<SortingGroup>" + green + R"(sortingOrder="2"/><SortingGroup name="inner" sortingOrder="1">)" + red +
          R"(sortingOrder="7"/></SortingGroup></SortingGroup>)",
      R"(<MeshRenderer shape="Cube" shader="Unlit" color="#0f0" pos="0 0 -2"/>)" + red + R"(sortingOrder="1"/>)",
      green + R"(shader="UI" sortingOrder="1"/><MeshRenderer shape="Cube" color="#f00" pos="0 0 -2"/>)",
  };
  for (const std::string& xml : scenes) {
    const Ref<Node> scene = Build(xml);
    EXPECT_THAT(ColorAt(0, 0), IsAbout(kGreen)) << xml;
    // Removed at once, or this scene would still be drawn beneath the next one.
    scene->DestroyNow();
  }
}

TEST_F(DrawOrderTest, NeighboursThatLookAlikeShareADrawAndWhatIsOutOfViewHasNone) {
  AddSprite("other", Bitmap(1, 1, Color32{}), 1);
  const Ref<Node> scene = Build(R"(
    <SpriteRenderer name="s{i}" repeat="10" sprite="square" sortingOrder="{i}0"/>
    <SpriteRenderer name="odd" sprite="other" sortingOrder="45" x="40"/>)");
  // The ten squares make one draw of 20 triangles. The odd sprite has order 45, between s4 and s5,
  // but at x 40 it is out of view and does not split them.
  EXPECT_EQ(Rendering::BuildFrame().draws, 1);
  EXPECT_EQ(Rendering::Stats().triangles, 20);
  // Its left edge is now at 4.9, just inside the view's edge at 5, so it is drawn and cuts the run
  // in two: s0 to s4, odd, s5 to s9.
  scene->Find("odd")->SetLocalPosition({5.4f, 0, 0});
  EXPECT_EQ(Rendering::BuildFrame().draws, 3);
  // A property of its own takes s0 out of the first run, which makes the fourth draw.
  scene->Find("s0")->Get<Renderer>()->properties.SetColor(kTint, kRed);
  EXPECT_EQ(Rendering::BuildFrame().draws, 4);
  scene->SetActive(false);
  EXPECT_EQ(Rendering::BuildFrame().draws, 0);
}

TEST_F(DrawOrderTest, SmallSolidMeshesThatLookAlikeShareADrawAndLookAsBefore) {
  // Turned, mirrored and unevenly scaled, which the moved normals and windings must follow. Each loaded model brings
  // a copy of its material.
  for (const char* copy : {"lit1", "lit2"}) AddAsset(Material::kTypeName, copy, Material::Create("Lit"));
  const Ref<Node> scene = Build(R"(
    <MeshRenderer name="a" shape="Cube" scale="2" rotation="30 40 0" x="-3" material="lit1"/>
    <MeshRenderer name="b" shape="Sphere" scale="-2 2 2"/>
    <MeshRenderer name="c" shape="Cylinder" scale="1.5 3 1" rotation="0 0 25" x="3" material="lit2"/>
    <SpriteRenderer sprite="square" scale="10" color="#246" sortingOrder="-1" pos="0 0 5"/>)");
  const Bitmap merged = Rendering::Capture();
  // One draw for the three meshes and one for the sprite behind them.
  EXPECT_EQ(Rendering::Stats().draws, 2);

  // A block of its own keeps each mesh in a call of its own, drawn as it comes.
  for (const char* name : {"a", "b", "c"}) scene->Find(name)->Get<Renderer>()->properties.SetColor(kTint, kWhite);
  const Bitmap apart = Rendering::Capture();
  EXPECT_EQ(Rendering::Stats().draws, 4);
  int worst = 0;
  for (size_t i = 0; i < merged.pixels.size(); ++i)
    for (auto channel : {&Color32::r, &Color32::g, &Color32::b})
      worst = std::max(worst, std::abs(merged.pixels[i].*channel - apart.pixels[i].*channel));
  // Moving vertices before the draw rather than during it may round differently, so a channel may
  // be off by 2.
  EXPECT_LE(worst, 2);
  // The mirrored sphere covers the middle. The background's red is only 34, so this fails if the
  // meshes are missing from both pictures, which would otherwise agree.
  EXPECT_GT(merged.At(50, 50).r, 60);

  // A damaged mesh among them is reported, and the others are drawn as before.
  const Ptr<Mesh> damaged = New<Mesh>();
  damaged->vertices.resize(3);
  // With three vertices the valid indices are 0 to 2, so 7 points past the end.
  damaged->indices = {0, 1, 7};
  AddAsset(Mesh::kTypeName, "damaged", damaged);
  // Without their own properties the three can be merged again, which puts the damaged mesh in
  // their company.
  for (const char* name : {"a", "b", "c"}) scene->Find(name)->Get<Renderer>()->properties.Clear();
  Build(R"(<MeshRenderer mesh="damaged"/>)");
  ExpectError("a triangle names a vertex that does not exist");
  EXPECT_EQ(Rendering::Capture().pixels, merged.pixels);
}

// Merged triangles are kept while their members stay; a member that moves, or whose mesh is edited, is merged again.
TEST_F(DrawOrderTest, MergedMeshesFollowAMemberThatMovesOrWhoseMeshChanges) {
  for (const char* copy : {"lit1", "lit2"}) AddAsset(Material::kTypeName, copy, Material::Create("Lit"));
  // A mesh with its own copy of the cylinder's vertices, since the test edits them and the
  // built-in shape is shared.
  const Ptr<Mesh> tall = New<Mesh>();
  tall->vertices = Mesh::Of(Primitive::Cylinder)->vertices;
  tall->indices = Mesh::Of(Primitive::Cylinder)->indices;
  AddAsset(Mesh::kTypeName, "tall", tall);
  const Ref<Node> scene = Build(R"(
    <MeshRenderer name="a" shape="Cube" scale="2" x="-3" material="lit1"/>
    <MeshRenderer name="c" mesh="tall" scale="1.5 3 1" x="3" material="lit2"/>
    <SpriteRenderer sprite="square" scale="10" color="#246" sortingOrder="-1" pos="0 0 5"/>)");
  // Draws the reference picture: own properties keep the meshes from merging. They are cleared
  // afterwards so that the next capture merges again. It captures a frame itself, so statistics of
  // an earlier one must be read before it is called.
  const auto drawnApart = [&] {
    for (const char* name : {"a", "c"}) scene->Find(name)->Get<Renderer>()->properties.SetColor(kTint, kWhite);
    const Bitmap apart = Rendering::Capture();
    for (const char* name : {"a", "c"}) scene->Find(name)->Get<Renderer>()->properties.Clear();
    return apart;
  };
  // Merged and separate drawing may differ by rounding. Repeated merged captures, in contrast, are
  // compared exactly below.
  const auto expectLike = [](const Bitmap& merged, const Bitmap& apart) {
    int worst = 0;
    for (size_t i = 0; i < merged.pixels.size(); ++i)
      for (auto channel : {&Color32::r, &Color32::g, &Color32::b})
        worst = std::max(worst, std::abs(merged.pixels[i].*channel - apart.pixels[i].*channel));
    EXPECT_LE(worst, 2);
  };
  const Bitmap first = Rendering::Capture();
  EXPECT_EQ(Rendering::Stats().draws, 2);
  EXPECT_EQ(Rendering::Capture().pixels, first.pixels);
  EXPECT_EQ(Rendering::Capture().pixels, first.pixels) << "drawn from what the driver holds";
  Rendering::DetachContext();
  EXPECT_EQ(Rendering::Capture().pixels, first.pixels) << "merged again for a new driver";

  // The cube is 2 wide, so it moves from -4..-2 to -2..0.
  scene->Find("a")->SetLocalPosition({-1, 0, 0});
  const Bitmap moved = Rendering::Capture();
  EXPECT_EQ(Rendering::Stats().draws, 2);
  // Shows that the kept triangles were not simply drawn again at the old place.
  EXPECT_NE(moved.pixels, first.pixels);
  expectLike(moved, drawnApart());

  for (MeshVertex& vertex : tall->vertices) vertex.position.y *= 0.25f;
  // The vertices were written directly into the mesh, so it has to be told that they changed.
  tall->MarkChanged();
  const Bitmap squat = Rendering::Capture();
  EXPECT_NE(squat.pixels, moved.pixels);
  expectLike(squat, drawnApart());
}

// A mesh sent again goes into the driver's store while it fits and fills at least half of it, and into a new one
// otherwise: either way only what the mesh holds now is drawn, in its new colour.
TEST_F(DrawOrderTest, AMeshSentAgainShowsWhatItHoldsNowAsItShrinksAndGrows) {
  const Ptr<Mesh> strip = New<Mesh>();
  AddAsset(Mesh::kTypeName, "strip", strip);
  constexpr int kMost = 8;
  // Refills the strip with unit squares side by side from x -4, so quad 0 spans -4..-3 and quad 7
  // spans 3..4. Each brings four vertices and six indices, offset by the vertices already there:
  // quad 1 starts at vertex 4.
  const auto hold = [&](int quads, Color color) {
    strip->vertices.clear();
    strip->indices.clear();
    for (int quad = 0; quad < quads; ++quad) {
      const auto first = static_cast<uint32_t>(strip->vertices.size());
      for (const Vec2& corner : {Vec2(0, -0.5f), Vec2(0, 0.5f), Vec2(1, 0.5f), Vec2(1, -0.5f)}) {
        const Vec3 at(corner.x + static_cast<float>(quad - kMost / 2), corner.y, 0);
        strip->vertices.push_back({.position = at, .color = ToColor32(color)});
      }
      for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) strip->indices.push_back(first + corner);
    }
    strip->MarkChanged();
  };
  hold(kMost, kWhite);
  Build(R"(<MeshRenderer mesh="strip" shader="Unlit"/>)");
  // The first store, in place twice, a smaller store, a larger one.
  const std::pair<int, Color> steps[] = {{kMost, kGreen}, {5, kRed}, {4, kBlue}, {1, kGreen}, {kMost, kRed}};
  // After eight quads, 5 and 4 still fill at least half of the store and go into it. One quad is
  // less than half and gets a smaller store, which the final eight do not fit.
  for (const auto& [quads, color] : steps) {
    hold(quads, color);
    const Bitmap picture = Rendering::Capture();
    for (int quad = 0; quad < kMost; ++quad) {
      // The middle of the quad, such as x -3.5 for quad 0, keeps the sample away from the edges it
      // shares with its neighbours.
      const Vec2Int pixel = camera->WorldToScreenPoint({static_cast<float>(quad - kMost / 2) + 0.5f, 0, 0});
      const bool shown = testing::Value(picture.At(pixel.x, pixel.y), IsAbout(color));
      EXPECT_EQ(shown, quad < quads) << "quad " << quad << " of " << quads;
    }
  }
}

// Submits to the overlay as a canvas does.
struct Overlay : DrawSource {
  Overlay() { SetDrawn(true); }

  // Appends a rectangle as a batch of its own and returns it for further settings. The reference
  // holds only until the next Add, which may move the vector's elements. Batches point at this
  // object's geometry, so it must stay where it is while they are in use.
  Batch& Add(Rect r, Color color, StencilMode stencil = StencilMode::Off, uint8_t depth = 0) {
    // Read before the quad is added: the first batch starts at index 0, the second at 6.
    const auto first = static_cast<uint32_t>(geometry.indices.size());
    auto corner = [&](float x, float y) {
      return Vertex{{r.x + r.width * x, r.y + r.height * y, 0}, ToColor32(color)};
    };
    geometry.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
    return batches.emplace_back(
        Batch{.geometry = &geometry, .firstIndex = first, .indexCount = 6, .stencil = stencil, .stencilDepth = depth});
  }
  void Submit(DrawList& list) override {
    // Cameras ask for batches too; these belong to the overlay alone.
    if (list.ForCamera()) return;
    for (const Batch& batch : batches) list.Add(batch);
  }

  Geometry geometry;
  std::vector<Batch> batches;
};

TEST_F(DrawOrderTest, TheOverlayComesLastAndIsClippedAndMasked) {
  Build(R"(<SpriteRenderer sprite="square" scale="10" color="#00f" sortingOrder="999"/>)");
  Overlay overlay;
  const Rect all{0, 0, 100, 100}, left{0, 0, 50, 100}, bottom{0, 0, 100, 50};
  // The masks write no colour, only stencil levels. The left half rises to 1, and its lower part,
  // where both masks overlap, to 2. Red is drawn at 2, then the pop returns that part to 1, the
  // level at which green is drawn.
  overlay.Add(left, kWhite, StencilMode::Push, 0).writeColor = false;
  overlay.Add(bottom, kWhite, StencilMode::Push, 1).writeColor = false;
  overlay.Add(all, kRed, StencilMode::Test, 2);
  overlay.Add(bottom, kWhite, StencilMode::Pop, 2).writeColor = false;
  Batch& clipped = overlay.Add(all, kGreen, StencilMode::Test, 1);
  clipped.clip = Rect{0, 0, 100, 10};
  // The clip is stretched along with the quad, so its top moves from 10 to 20: row 19 is green and
  // row 20 is still red.
  clipped.transform[1][1] = 2;
  const Bitmap picture = Rendering::Capture();
  EXPECT_THAT(picture.At(25, 19), IsAbout(kGreen));
  EXPECT_THAT(picture.At(25, 20), IsAbout(kRed));
  EXPECT_THAT(picture.At(25, 75), IsAbout(kBlue));
  EXPECT_THAT(picture.At(75, 10), IsAbout(kBlue));
}

TEST_F(DrawOrderTest, DebugLinesLastOneFrame) {
  DebugDraw::SetVisible(true);
  // A pixel is 0.1 units high, so y 0.05 runs through the middle of a row rather than along the
  // border of two.
  DebugDraw::Line({-4, 0.05f, 0}, {4, 0.05f, 0}, kRed);
  EXPECT_THAT(ColorAt(0, 0), IsAbout(kRed));
  Frame();
  EXPECT_EQ(Rendering::BuildFrame().draws, 0);
}

#if __has_feature(address_sanitizer)
// Counted per thread, so allocations by other threads do not disturb the test. It stands outside
// the test because the hook captures nothing.
thread_local int allocations = 0;

TEST_F(DrawOrderTest, AnIdleFrameAllocatesNothing) {
  Build(R"(
    <SortingGroup><SpriteRenderer name="s{i}" repeat="20" sprite="square" sortingOrder="-{i}"/></SortingGroup>
    <MeshRenderer shape="Sphere" color="#f00"/>
    <MeshRenderer name="c{i}" repeat="3" shape="Cube" x="{i}"/>
    <LineRenderer positions="0 0 0; 1 1 0; 2 0 0"/>
    <TrailRenderer/>
    <ParticleSystem rate="100" maxParticles="20"/>)");
  auto frames = [&] {
    for (int i = 0; i < 45; ++i) {
      Frame();
      Rendering::DrawFrame();
    }
  };
  // The first run lets buffers grow and the particle system fill up; only what a second run
  // allocates is counted.
  frames();
  __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { ++allocations; },
                                            [](const volatile void*) {});
  frames();
  // The plus passes a copy of the count, taken before the check does any work of its own.
  EXPECT_EQ(+allocations, 0);
}
#endif

}  // namespace
}  // namespace engine
