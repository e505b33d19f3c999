/*
 * Draws a battlefield crowded with animated figures and some small figures built in code, then
 * checks the draw calls, the textures that clips are baked into and the copies a crowd keeps. The
 * fixture loads the Battlefield scene, whose field one test fills with a Battle. The other crowd
 * tests use a bobbing cube, so their expected counts can be worked out by hand. Baking gives each
 * clip a texture with one row per frame, a crowd draws its copies clip by clip, and BuildFrame
 * reports how many calls that took.
 */
#include <cmath>

#include "battlefield/Battle.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/JointedFigure.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureCrowd.h"
#include "engine/render/Model.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenEffects.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "support/ScreenTest.h"

namespace test {
namespace {

using namespace engine;

// Captures the screen as it stands and writes it as a PNG, but only when PICTURE_DIR is set; other
// runs leave no files behind.
void SavePicture(std::string_view name) {
  if (const char* folder = std::getenv("PICTURE_DIR")) {
    std::filesystem::create_directories(folder);
    Rendering::Capture().SavePng(fmt::format("{}/{}.png", folder, name));
  }
}

Ptr<Mesh> CubeMesh() {
  auto mesh = New<Mesh>();
  const Mesh& cube = *Mesh::Of(Primitive::Cube);
  mesh->vertices = cube.vertices;
  mesh->indices = cube.indices;
  return mesh;
}

class Battlefield : public ScreenTest {
 protected:
  Battlefield() {
    int width = 1280, height = 720;
    // SCREEN_SIZE has the form 1920x1080. Whatever sscanf cannot read keeps its default, so "1920"
    // alone gives 1920 by 720.
    if (const char* size = std::getenv("SCREEN_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    Screen::SetSize(width, height);
    Folders::SetPackage(BuildDir() / "battlefield");
    Bundle::BuiltIn();
    Scenes::Load("Battlefield");
    Frame();
  }
};

TEST_F(Battlefield, TwoArmiesFightInAHandfulOfDrawCalls) {
  // Off for the first picture; the skill picture below turns it on again.
  Find("MainCamera")->Get<RadialBlur>()->SetEnabled(false);
  Battle battle(Find("Field"));
  // Fourteen blocks of 5 ranks by 6 files make 420 soldiers, and 8 heroes a side add 16.
  EXPECT_EQ(battle.Figures(), 436);
  // The late hero has covered 1.3 * 1.8 = 2.34 of his 4 units, so the picture catches him still
  // running.
  battle.Step(1.3f);
  Frame();
  // The generals play four clips, the warlords two and each soldier crowd up to three: 15 at most,
  // or 30 draws with shadows. The limit below leaves ten for the rest of the scene.
  const FrameStats stats = Rendering::BuildFrame();
  // Each crowd draws each clip it plays once, and its shadows once: 5 crowds, at most 3 clips each.
  EXPECT_LE(stats.draws, 40);
  SavePicture("Battlefield");

  // A great hero's skill: the picture rushes away from it.
  const Ref<RadialBlur> blur = Find("MainCamera")->Get<RadialBlur>();
  // The point is one unit above the ground by the general in column 3, who stands near x = -13 + 3
  // * 3.7 = -1.9 and plays "Skill". Only the x and y of the viewport point go to the blur.
  const Vec3 hero = Camera::Main()->WorldToViewportPoint(Vec3(-1.9f, 1, -0.3f));
  blur->ScreenPosTarget = Vec2(hero);
  blur->SetEnabled(true);
  Frame();
  SavePicture("BattlefieldSkill");
  blur->SetEnabled(false);

  // Won: the banner drops in and then stirs, over the rain.
  Find("Result")->FindDeep("victory")->SetActive(true);
  const Ref<JointedFigure> banner = Find("victory")->Get<JointedFigure>();
  banner->SetAnimation("in", false);
  banner->QueueAnimation("loop", true, 1.3f);  // the second animation starts 1.3 s after the first and loops
  // One second in, the queued loop is still 0.3 s away, so the tail must be at rest. After the
  // second Advance the loop has run for 0.7 s and the tail has swung.
  Advance(1s);
  EXPECT_NEAR(Find("victory")->LocalScale().x, 1, 1e-3);
  EXPECT_NEAR(Find("tailL")->LocalEuler().z, 0, 1e-3) << "the loop has not begun";
  Advance(1s);
  EXPECT_GT(Find("tailL")->LocalEuler().z, 2);
  // Step takes the time since the start, not an increment. By 3.1 s all runners have arrived:
  // soldiers cover at least 6.8 units of 4.5 at most, the late hero 5.58 of 4.
  battle.Step(3.1f);
  SavePicture("BattlefieldVictory");
}

// Bakes one model by both routes and compares the textures pixel by pixel, keeping the largest
// difference found in any clip.
TEST_F(Battlefield, ThePackerBakesWhatTheClientWouldSample) {
  const Ref<Model> model = FindAsset<Model>("Swordsman_low");
  ASSERT_TRUE(model);
  const Ptr<BakedFigure> packed = BakedFigure::Bake(*model), sampled = BakedFigure::Sample(*model);
  EXPECT_TRUE(packed->packed);
  ASSERT_EQ(packed->clips.Count(), sampled->clips.Count());
  float worst = 0;
  for (int c = 0; c < packed->clips.Count(); ++c) {
    const Texture &a = *packed->clips[c].animMap, &b = *sampled->clips[c].animMap;
    // Equal sizes keep the reads from b in range and make row y the same frame in both textures.
    ASSERT_EQ(a.Size(), b.Size()) << packed->clips[c].name;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); x += 3) {  // texels 0, 3 and 6 of a part: the high bytes of numbers 0, 4 and 8
        worst = std::max(worst, std::abs(a.GetPixel(x, y).r - b.GetPixel(x, y).r));
      }
    }
  }
  // Pixels run from 0 to 1, so one step of a byte is 1/255: a difference of one step passes and
  // two steps fail.
  EXPECT_LE(worst, 1.5f / 255) << "the high bytes of the numbers agree";
}

TEST(BakedFigureTest, EveryClipBecomesATextureOfFramesAndTheMeshNamesItsParts) {
  // A two-part figure: an arm that turns a quarter round its joint in one second.
  Model model;
  model.name = "Arm";
  auto cube = CubeMesh();
  model.parts.push_back({.name = "body", .mesh = cube});
  model.parts.push_back({.name = "arm", .parent = 0, .position = Vec3(0, 1, 0), .mesh = cube});
  auto clip = New<AnimationClip>();
  clip->name = "Raise";
  // A quaternion holds the sine and cosine of half the angle, so 45 degrees here gives the quarter
  // turn about z.
  clip->AddTrack({.path = "body/arm",
                  .field = "orientation",
                  .keys = {{0, {0, 0, 0, 1}}, {1, {0, 0, std::sin(glm::radians(45.f)), std::cos(glm::radians(45.f))}}},
                  .blending = Blending::Quaternion});
  model.clips.push_back(clip);

  const Ptr<BakedFigure> baked = BakedFigure::Bake(model);
  ASSERT_EQ(baked->clips.Count(), 1);
  const AnimMapClip& raise = baked->clips[0];
  // Both ends of the second are sampled: frame 0 is at 0 s and frame 30 at 1 s, which makes 31
  // rows.
  EXPECT_EQ(raise.frames, 31);
  EXPECT_EQ(raise.animMap->Width(), 2 * BakedFigure::kTexelsPerPart);
  EXPECT_EQ(raise.animMap->Height(), 31);
  EXPECT_EQ(baked->mesh->vertices.size(), cube->vertices.size() * 2);
  // The parts' meshes are joined in part order, so the last vertex belongs to the arm, part 1.
  EXPECT_EQ(baked->mesh->vertices.back().joints[0], 1);

  // Decoding the last frame gives the arm's turned transform back, within the two bytes' precision.
  const auto number = [&](int part, int frame, int value) {
    // Three bytes fill a texel's red, green and blue. Value 7 uses bytes 14 and 15: the blue of
    // texel 4 and the red of texel 5.
    const auto byte = [&](int b) {
      const Color texel = raise.animMap->GetPixel(part * BakedFigure::kTexelsPerPart + b / 3, frame);
      return static_cast<uint8_t>(std::lround((b % 3 == 0 ? texel.r : b % 3 == 1 ? texel.g : texel.b) * 255));
    };
    return BakedFigure::Decode(byte(value * 2), byte(value * 2 + 1));
  };
  // The values are a 3 by 4 matrix, row by row. A quarter turn about z has cosine 0 at value 0 and
  // minus sine, -1, at value 1; value 7 is the y offset, the joint's height of 1.
  EXPECT_NEAR(number(1, 30, 0), 0, 1e-3);
  EXPECT_NEAR(number(1, 30, 1), -1, 1e-3);
  EXPECT_NEAR(number(1, 30, 7), 1, 1e-3);
  EXPECT_NEAR(number(1, 0, 1), 0, 1e-3);
}

/// A block that bobs up and down, idly or running.
Ptr<BakedFigure> Block() {
  Model model;
  model.name = "Block";
  model.parts.push_back({.name = "body", .mesh = CubeMesh()});
  // The two clips move alike and differ in name, which is enough to need separate draws. "Idle"
  // comes first, so it is the clip a new copy starts on.
  for (const char* name : {"Idle", "Run"}) {
    auto clip = New<AnimationClip>();
    clip->name = name;
    clip->loop = true;
    clip->AddTrack({.path = "body", .field = "localPosition", .keys = {{0, {0, 0, 0, 0}}, {1, {0, 1, 0, 0}}}});
    model.clips.push_back(clip);
  }
  return BakedFigure::Bake(model);
}

/// A crowd's node with a camera that looks along the row x = 0 .. 50.
Ref<Node> CrowdStage() {
  const Ref<Node> root = Node::Create("crowd");
  const Ref<Node> eye = Node::Create("eye", root);
  // Midway along the row, 40 units back from it and 20 up.
  eye->SetLocalPosition({25, 20, -40});
  eye->Add<Camera>()->farClip = 500;
  eye->SetLocalRotation(FromEuler({20, 0, 0}));
  return root;
}

/// A change to a crowd, and the calls that draw it after, each change following the ones before.
struct DrawsAfter {
  const char* name;
  std::function<void()> change;
  int draws;
};

void ExpectDraws(std::span<const DrawsAfter> cases) {
  for (const DrawsAfter& row : cases) {
    // The change runs before the frame is built, and its effect stays for the rows that follow, so
    // the rows cannot be reordered freely.
    row.change();
    EXPECT_EQ(Rendering::BuildFrame().draws, row.draws) << row.name;
  }
}

TEST(BakedFigureTest, ACrowdDrawsOnceForEachClipInPlayAndOnceMoreForItsShadows) {
  const Ref<Node> root = CrowdStage();
  const Ref<FigureCrowd> crowd = root->Add<FigureCrowd>();
  crowd->SetFigure(Block());
  // Even copies idle and odd ones run, 25 of each.
  for (int i = 0; i < 50; ++i) crowd->Play(crowd->Add(Vec3(i, 0, 0)), i % 2 ? "Run" : "Idle", 0);
  // An unknown clip name is refused and the copy keeps the clip it had.
  EXPECT_FALSE(crowd->Play(0, "Fly", 0));
  EXPECT_EQ(crowd->Playing(0)->name, "Idle");
  EXPECT_EQ(crowd->ClipMaterial(1)->GetTexture(kAnimMap).Get(), crowd->Figure()->clips[1].animMap.Get());
  // This crowd shares the figure but has no copies, so it adds nothing to the draws counted below.
  const Ref<FigureCrowd> other = Node::Create("other", root)->Add<FigureCrowd>();
  other->SetFigure(crowd->Figure());
  EXPECT_EQ(other->ClipMaterial(1), crowd->ClipMaterial(1)) << "one material for each clip";
  EXPECT_NE(other->ClipMaterial(0), crowd->ClipMaterial(1));

  const DrawsAfter cases[] = {
      {"two clips, each with its shadows", [] {}, 4},
      {"without shadows", [&] { crowd->castShadows = false; }, 2},
      {"all on one clip",
       [&] {
         for (int i = 1; i < 50; i += 2) crowd->Play(i, "Idle", 0);
       },
       1},
      {"hidden copies draw nothing",
       [&] {
         for (int i = 0; i < 50; ++i) crowd->SetVisible(i, false);
       },
       0},
  };
  ExpectDraws(cases);
  // Takes the camera and both crowds away, so they cannot add to another test's counts.
  root->DestroyNow();
}

TEST(BakedFigureTest, CopiesThatFollowNodesStandWhereTheNodesAreAndGoWithThem) {
  const Ref<Node> root = CrowdStage();
  const Ref<FigureCrowd> crowd = Node::Create("figures", root)->Add<FigureCrowd>();
  crowd->node->SetLocalPosition({-1000, 0, 0});  // the copies stand where their nodes are, wherever the crowd is
  crowd->castShadows = false;
  crowd->SetFigure(Block());
  List<Ref<Node>> soldiers;
  for (int i = 0; i < 4; ++i) {
    soldiers.push_back(Node::Create("soldier", root));
    soldiers.back()->SetLocalPosition({i * 10.f, 0, 0});
    EXPECT_EQ(crowd->Follow(soldiers.back()), i);
  }
  // Copy 3 is the only runner, so the "Run" draw comes and goes with it alone. With shadows off,
  // the count equals the number of clips in view.
  crowd->Play(3, "Run", 0);
  EXPECT_THROW(crowd->Follow(nullptr), ArgumentError);

  const DrawsAfter cases[] = {
      {"in view, on two clips", [] {}, 2},
      {"the runner out of view", [&] { soldiers[3]->SetLocalPosition({-1000, 0, 0}); }, 1},
      {"the runner back, the others hidden",
       [&] {
         soldiers[3]->SetLocalPosition({30, 0, 0});
         for (int i = 0; i < 3; ++i) soldiers[i]->SetActive(false);
       },
       1},
      {"the runner gone", [&] { soldiers[3]->DestroyNow(); }, 0},
  };
  ExpectDraws(cases);
  // The gone soldier's number goes to the next, which starts on the first clip.
  const Ref<Node> next = Node::Create("next", root);
  next->SetLocalPosition({20, 0, 0});
  // Number 3 is reused and the old "Run" is not inherited. The other three soldiers are still
  // hidden, so the one draw is this newcomer's.
  EXPECT_EQ(crowd->Follow(next), 3);
  EXPECT_EQ(crowd->Playing(3)->name, "Idle");
  EXPECT_EQ(Rendering::BuildFrame().draws, 1);
  root->DestroyNow();
}

}  // namespace
}  // namespace test
