#include "battle/model/Contexts.h"
#include "battle/model/GameEventSystems.h"
#include "bench/Bench.h"

namespace game {
namespace {

/// Stands for a figure's view, which follows its entity's place and heading.
struct FigureView : IPositionListener, IDirListener {
  Vec3 shown{};
  float heading = 0;
  void OnPosition(GameEntity&, Vec3 Pos) override { shown = Pos; }
  void OnDir(GameEntity&, float Angle) override { heading = Angle; }
};

// A frame of a battle's 420 figures, each moving and turning, with two views listening to each, and the event systems
// telling them.
void ReplaceAndNotify(benchmark::State& state) {
  constexpr int kFigures = 420;
  GameContext& game = Contexts::sharedInstance().game();
  game.Reset();
  std::vector<FigureView> views(kFigures * 2);
  std::vector<GameEntity*> figures;
  for (int i = 0; i < kFigures; ++i) {
    GameEntity& figure = game.CreateEntity();
    figure.AddPosition(Vec3(static_cast<float>(i), 0, 0));
    figure.AddDir(0);
    for (FigureView* view : {&views[i * 2], &views[i * 2 + 1]}) {
      figure.AddPositionListener(view);
      figure.AddDirListener(view);
    }
    figures.push_back(&figure);
  }
  auto systems = std::make_unique<GameEventSystems>(Contexts::sharedInstance());
  float t = 0;
  const auto frame = [&] {
    t += 1.f / 30;
    for (GameEntity* figure : figures) {
      figure->ReplacePosition(figure->position().Pos + Vec3(0.01f, 0, t));
      figure->ReplaceDir(figure->dir().Angle + 1);
    }
    systems->Execute();
  };
  for (int i = 0; i < 3; ++i) frame();
  {
    const bench::CountAllocations allocations(state);
    for (auto _ : state) frame();
  }
  benchmark::DoNotOptimize(views.data());
  systems.reset();
  game.Reset();
}
BENCHMARK(ReplaceAndNotify)->Name("Entities/ReplaceAndNotify")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
