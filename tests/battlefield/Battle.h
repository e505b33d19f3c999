#pragma once

#include <fmt/format.h>

#include <vector>

#include "engine/render/FigureCrowd.h"
#include "engine/render/Model.h"
#include "engine/render/Shader.h"

namespace test {

using namespace engine;

inline Ptr<BakedFigure> Baked(std::string_view model) {
  const Ref<Model> found = FindAsset<Model>(model);
  if (!found) throw ArgumentError(fmt::format("no model {}", model));
  return BakedFigure::Bake(*found);
}

/// Two armies meeting on the field: 420 soldiers in fourteen blocks of thirty, and sixteen heroes among their front
/// ranks. The front ranks fight, the rear ones run up to them, and a few have fallen; the clock that plays every clip
/// is the shader's global one.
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
    for (int block = 0; block < kBlocks; ++block) {
      const bool ours = block < kBlocks / 2;
      const int column = block % (kBlocks / 2);
      // The two lines meet unevenly: some blocks have pushed on, others hang back.
      const float bulge = (Random() - 0.5f) * 1.6f;
      const Vec3 front(-12.5f + column * 4.2f + (Random() - 0.5f) * 0.8f, 0, (ours ? -0.35f : 0.35f) + bulge);
      const Ref<FigureCrowd> crowdOf = ours ? (column % 3 == 1 ? archers : spearmen) : swordsmen;
      const float away = ours ? -1.f : 1.f;
      for (int rank = 0; rank < kRanks; ++rank) {
        for (int file = 0; file < kFiles; ++file) {
          const Vec3 stand = front + Vec3((file - 2.5f) * 0.64f + (Random() - 0.5f) * 0.25f, 0,
                                          away * (rank * 0.72f + (Random() - 0.2f) * 0.3f));
          const float heading = (ours ? 0.f : 180.f) + (Random() - 0.5f) * 30;
          const float phase = Random() * 0.8f;
          if (rank < 2 && Random() < 0.1f) {
            // Fallen a while ago: the clip has played out and holds its last frame.
            crowdOf->Play(crowdOf->Add(stand + Vec3(0, 0, away * 0.4f), heading, 1), "Death", -3 - phase, -2 - phase);
          } else if (rank < 2) {
            crowdOf->Play(crowdOf->Add(stand, heading, 1), "Attack", -phase, 60000);
          } else {
            // The rear ranks come up from further back.
            const Vec3 from = stand + Vec3(0, 0, away * (2.5f + Random() * 2));
            const int copy = crowdOf->Add(from, heading, 1);
            crowdOf->Play(copy, "Run", -phase, 60000);
            runners_.push_back({crowdOf.Get(), copy, from, stand, heading, 2.2f + Random() * 0.6f});
          }
        }
      }
    }
    for (int i = 0; i < kHeroesPerSide * 2; ++i) {
      const bool ours = i < kHeroesPerSide;
      const int column = i % kHeroesPerSide;
      const Ref<FigureCrowd> crowdOf = ours ? generals : warlords;
      const Vec3 at(-13.f + column * 3.7f + (Random() - 0.5f), 0, (ours ? -0.6f : 0.7f) + (Random() - 0.5f) * 1.2f);
      const float heading = (ours ? 0.f : 180.f) + (Random() - 0.5f) * 40;
      const int copy = crowdOf->Add(at, heading, 1.3f);
      if (ours && column == 7) {
        crowdOf->Play(copy, "Death", -4, -3);  // a hero who has fallen
      } else if (ours && column == 5) {
        // One who comes up late, walking in from behind the line.
        const Vec3 from = at + Vec3(0, 0, ours ? -4.f : 4.f);
        crowdOf->Place(copy, from, heading);
        crowdOf->Play(copy, "Run", 0, 60000);
        runners_.push_back({crowdOf.Get(), copy, from, at, heading, 1.8f});
      } else {
        crowdOf->Play(copy, column % 3 == 0 ? "Skill" : "Attack", -Random(), 60000);
      }
    }
  }

  int Figures() const {
    return spearmen->Count() + archers->Count() + swordsmen->Count() + generals->Count() + warlords->Count();
  }

  /// Moves the running ranks on as the battle's clock reaches `seconds`, and sets the clock that plays the clips.
  void Step(float seconds) {
    Shader::Globals().SetFloat(kAnimGlobalTime, seconds);
    for (Runner& runner : runners_) {
      const float distance = glm::distance(runner.from, runner.to);
      const float t = std::min(seconds * runner.speed / std::max(distance, 0.01f), 1.f);
      runner.crowd->Place(runner.copy, glm::mix(runner.from, runner.to, t), runner.heading);
    }
  }

  Ref<FigureCrowd> spearmen, archers, swordsmen, generals, warlords;

 private:
  struct Runner {
    FigureCrowd* crowd;
    int copy;
    Vec3 from, to;
    float heading, speed;
  };

  float Random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.f;
  }

  uint32_t seed_ = 7;
  std::vector<Runner> runners_;
};

}  // namespace test
