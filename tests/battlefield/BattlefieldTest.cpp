#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/render/FigureCrowd.h"
#include "engine/render/Model.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "support/ScreenTest.h"

namespace test {
namespace {

using namespace engine;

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

Ptr<BakedFigure> Baked(std::string_view model) {
  const Ref<Model> found = FindAsset<Model>(model);
  if (!found) throw ArgumentError(fmt::format("no model {}", model));
  return BakedFigure::Bake(*found);
}

/// Two armies closing on each other: 420 soldiers in fourteen blocks of thirty, and sixteen heroes at their head. The
/// front ranks fight, the rear ones run up, and a few have fallen; the clock that plays them is the shader's.
class Battle {
 public:
  static constexpr int kBlocks = 14, kRanks = 5, kFiles = 6, kHeroesPerSide = 8;

  explicit Battle(Ref<Node> root) {
    const Ref<Node> armies = Node::Create("Armies", root);
    const auto crowd = [&](std::string_view name, std::string_view model) {
      const Ref<FigureCrowd> c = Node::Create(name, armies)->Add<FigureCrowd>();
      c->SetFigure(Baked(model));
      return c;
    };
    spearmen = crowd("spearmen", "Spearman_low");
    archers = crowd("archers", "Archer_low");
    swordsmen = crowd("swordsmen", "Swordsman_low");
    generals = crowd("generals", "General_low");
    warlords = crowd("warlords", "Warlord_low");
    uint32_t seed = 7;
    const auto random = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 16777216.f;
    };
    for (int block = 0; block < kBlocks; ++block) {
      const bool ours = block < kBlocks / 2;
      const int column = block % (kBlocks / 2);
      const Vec3 center(-13.5f + column * 4.5f, 0, ours ? -2.2f : 4.2f);
      const Ref<FigureCrowd> crowdOf = ours ? (column % 3 == 2 ? archers : spearmen) : swordsmen;
      for (int rank = 0; rank < kRanks; ++rank) {
        for (int file = 0; file < kFiles; ++file) {
          const Vec3 offset((file - 2.5f) * 0.62f + (random() - 0.5f) * 0.2f, 0,
                            (ours ? -1.f : 1.f) * rank * 0.7f + (random() - 0.5f) * 0.2f);
          const float heading = (ours ? 0.f : 180.f) + (random() - 0.5f) * 24;
          const int copy = crowdOf->Add(center + offset, heading, 1);
          // The front two ranks fight, one in twelve has fallen, the rest run up in step, a little apart.
          const float phase = random() * 0.8f;
          if (rank < 2 && random() < 0.09f) {
            crowdOf->Play(copy, "Death", -2 - phase, -1.01f - phase);
          } else if (rank < 2) {
            crowdOf->Play(copy, "Attack", -phase, 60000);
          } else {
            crowdOf->Play(copy, "Run", -phase, 60000);
          }
        }
      }
    }
    for (int i = 0; i < kHeroesPerSide * 2; ++i) {
      const bool ours = i < kHeroesPerSide;
      const int column = i % kHeroesPerSide;
      const Ref<FigureCrowd> crowdOf = ours ? generals : warlords;
      const Vec3 at(-15.f + column * 4.3f, 0, ours ? -0.4f : 2.3f);
      const int copy = crowdOf->Add(at, ours ? 8.f : 172.f, 1.3f);
      crowdOf->Play(copy, column % 3 == 0 ? "Skill" : "Attack", -random(), 60000);
    }
  }

  int Figures() const {
    return spearmen->Count() + archers->Count() + swordsmen->Count() + generals->Count() + warlords->Count();
  }

  /// The battle's clock, which every baked figure follows.
  static void SetTime(float seconds) { Shader::Globals().SetFloat(kAnimGlobalTime, seconds); }

  Ref<FigureCrowd> spearmen, archers, swordsmen, generals, warlords;
};

class Battlefield : public ScreenTest {
 protected:
  Battlefield() {
    int width = 1280, height = 720;
    if (const char* size = std::getenv("SCREEN_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    Screen::SetSize(width, height);
    Folders::SetPackage(BuildDir() / "battlefield");
    Bundle::BuiltIn();
    Scenes::Load("Battlefield");
    Frame();
  }
};

TEST_F(Battlefield, TwoArmiesFightInAHandfulOfDrawCalls) {
  Battle battle(Find("Field"));
  EXPECT_EQ(battle.Figures(), 436);
  Battle::SetTime(1.3f);
  Frame();
  const FrameStats stats = Rendering::BuildFrame();
  // Each crowd draws each clip it plays once, and its shadows once: 5 crowds, at most 3 clips each.
  EXPECT_LE(stats.draws, 40);
  SavePicture("Battlefield");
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
  clip->AddTrack({.path = "body/arm",
                  .field = "orientation",
                  .keys = {{0, {0, 0, 0, 1}}, {1, {0, 0, std::sin(glm::radians(45.f)), std::cos(glm::radians(45.f))}}},
                  .blending = Blending::Quaternion});
  model.clips.push_back(clip);

  const Ptr<BakedFigure> baked = BakedFigure::Bake(model, 10);
  ASSERT_EQ(baked->clips.Count(), 1);
  const AnimMapClip& raise = baked->clips[0];
  EXPECT_EQ(raise.frames, 11);
  EXPECT_EQ(raise.animMap->Width(), 2 * BakedFigure::kTexelsPerPart);
  EXPECT_EQ(raise.animMap->Height(), 11);
  EXPECT_EQ(baked->mesh->vertices.size(), cube->vertices.size() * 2);
  EXPECT_EQ(baked->mesh->vertices.back().joints[0], 1);

  // Decoding the last frame gives the arm's turned transform back, within the two bytes' precision.
  const auto number = [&](int part, int frame, int value) {
    const Color texel = raise.animMap->GetPixel(part * BakedFigure::kTexelsPerPart + value / 2, frame);
    const float hi = value % 2 == 0 ? texel.r : texel.b, lo = value % 2 == 0 ? texel.g : texel.a;
    return (std::round(hi * 255) * 256 + std::round(lo * 255)) / 65535.f * 2 * baked->range - baked->range;
  };
  // Row 0 of a quarter turn about z is (0, -1, 0, 0); its translation column holds the joint's place (0, 1, 0).
  EXPECT_NEAR(number(1, 10, 0), 0, 1e-3);
  EXPECT_NEAR(number(1, 10, 1), -1, 1e-3);
  EXPECT_NEAR(number(1, 10, 7), 1, 1e-3);
  EXPECT_NEAR(number(1, 0, 1), 0, 1e-3);
}

TEST(BakedFigureTest, ACrowdDrawsOnceForEachClipInPlay) {
  Model model;
  model.name = "Block";
  model.parts.push_back({.name = "body", .mesh = CubeMesh()});
  for (const char* name : {"Idle", "Run"}) {
    auto clip = New<AnimationClip>();
    clip->name = name;
    clip->loop = true;
    clip->AddTrack({.path = "body", .field = "localPosition", .keys = {{0, {0, 0, 0, 0}}, {1, {0, 1, 0, 0}}}});
    model.clips.push_back(clip);
  }
  const Ref<Node> root = Node::Create("crowd");
  const Ref<FigureCrowd> crowd = root->Add<FigureCrowd>();
  crowd->SetFigure(BakedFigure::Bake(model));
  for (int i = 0; i < 50; ++i) crowd->Play(crowd->Add(Vec3(i, 0, 0)), i % 2 ? "Run" : "Idle", 0);
  EXPECT_FALSE(crowd->Play(0, "Fly", 0));
  EXPECT_EQ(crowd->Playing(0)->name, "Idle");
  EXPECT_EQ(crowd->ClipMaterial(1)->GetTexture(kAnimMap).Get(), crowd->Figure()->clips[1].animMap.Get());
  root->Destroy();
}

}  // namespace
}  // namespace test
