// The battle's replay: the frames of a team battle played back from its recorded stream, and the way into a live
// battle from the invitation to its first played tick.
#include <time.h>

#include <algorithm>
#include <chrono>

#include "battle/logic/GameplayContext.h"
#include "battle/model/GameContext.h"
#include "battle/model/GameMatcher.h"
#include "battle/view/GameplayController.h"
#include "bench/Bench.h"
#include "config/battle/Battle.h"
#include "engine/entities/Systems.h"
#include "engine/scene/FrameLoop.h"
#include "protocol/battle/Results.h"
#include "sandbox/rules/BattleSimulator.h"
#include "support/journey/ClientTest.h"
#include "support/journey/GameClientTest.h"

namespace game {
namespace {

constexpr float kFrame = 1.f / 30;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class Client final : public test::ClientTest {
 public:
  void TestBody() override {}
};

/// Two players of a team battle, eight formations a side, heroes leading full squares of every arm.
Ptr<proto::BattleRecord> TeamBattle() {
  std::vector<sandbox::SimSide> sides(2);
  const int heroes[2][8] = {{10027, 10054, 10072, 10086, 10003, 10011, 10019, 10035},
                            {10041, 10048, 10063, 10079, 10027, 10054, 10072, 10086}};
  const int soldiers[4] = {1001, 2001, 3001, 4001};
  for (int s = 0; s < 2; ++s) {
    sides[s].playerId = s + 1;
    sides[s].name = s == 0 ? "Blue" : "Red";
    for (int i = 0; i < 8; ++i) sides[s].formations.push_back({heroes[s][i], soldiers[i % 4], 4000, 20101});
  }
  const auto initData = sandbox::LayOutBattle(sides, 90, 100, 60);
  return sandbox::SimulateBattle(initData, 3, GameplayConfig::BattleConfigDefine()->TickTime, 21);
}

// A frame of a team battle of 16 formations replayed from its record, a tick every six frames. `allocs` is the most
// any frame without a tick allocated; `allocs_tick` the mean of the frames that played one.
void Frame(benchmark::State& state) {
  Client client;
  const Ptr<proto::BattleRecord> record = TeamBattle();
  GameplayContext::BattleType = 3;
  const Ptr<entities::Systems> systems =
      GameplayContext::InitBattle(1, record->InitData, BattleMode::Record, nullptr, nullptr);
  GameplayContext::CreateFormation(*systems, *record->InitData);
  GameplayContext::AddTickCache(record->Ticks, false);
  GameplayContext::Game().ReplaceBattleStage(BattleStage::Playing);
  GameplayContext::GameRealTime(0);
  GameplayContext::GameTimePaused(false);
  const auto frame = [&] {
    FrameLoop::Step(kFrame);
    systems->Execute();
    systems->Cleanup();
  };
  for (int i = 0; i < 12; ++i) frame();
  int64_t idleMost = 0, tickTotal = 0, tickFrames = 0;
  for (auto _ : state) {
    const int before = GameplayContext::CurTickOrder();
    const int64_t allocations = bench::Allocations();
    frame();
    const int64_t made = bench::Allocations() - allocations;
    if (GameplayContext::CurTickOrder() != before) {
      tickTotal += made;
      ++tickFrames;
    } else {
      idleMost = std::max(idleMost, made);
    }
    // A battle that has ended starts over, so that every frame measured is one of a battle.
    if (GameplayContext::Stage() == BattleStage::End) {
      state.PauseTiming();
      systems->DeactivateReactiveSystems();
      GameplayContext::ResetContext();
      systems->TearDown();
      state.SkipWithError("the battle ended before the frames were counted");
      break;
    }
  }
  int figures = 0;
  if (GameplayContext::IsInit) {
    for (const auto& entity : *GameplayContext::Game().GetGroup(GameMatcher::CharacterModel()).GetEntities()) {
      figures += static_cast<GameEntity&>(*entity).isFormationChildRemoveFlag() ? 0 : 1;
    }
  }
  state.counters["allocs"] = static_cast<double>(idleMost);
  state.counters["allocs_tick"] = tickFrames ? static_cast<double>(tickTotal) / static_cast<double>(tickFrames) : 0;
  state.counters["figures"] = figures;
  if (GameplayContext::IsInit) {
    systems->DeactivateReactiveSystems();
    GameplayContext::ResetContext();
    systems->TearDown();
  }
  FrameLoop::Shutdown();
}
BENCHMARK(Frame)->Name("Battle/Frame")->Iterations(120)->Unit(benchmark::kMillisecond);

class Game final : public test::GameClientTest {
 public:
  using GameClientTest::PlayIntoTheCity;
  using GameClientTest::server;
  void TestBody() override {}
};

// Processor time of the main thread from the sandbox's invitation to a live battle to its first played tick: the
// scene switch, the preload of figures and effects, the build of the battle and the first frames. `wall_ms` is the
// mean wall time of the same span, the loading threads' work that the main thread waits for included.
void Enter(benchmark::State& state) {
  double wallSeconds = 0;
  for (auto _ : state) {
    Game game;
    if (!game.PlayIntoTheCity("Aldric")) return state.SkipWithError("the city did not come");
    game.Advance(5s);
    const double start = ThreadSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    game.server->RunCommand("battle");
    if (!game.RunUntil([] { return GameplayContext::IsInit && GameplayContext::CurTickOrder() >= 1; }, 30s)) {
      state.SkipWithError("the battle did not start");
    }
    state.SetIterationTime(ThreadSeconds() - start);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    FrameLoop::Shutdown();
  }
  if (state.iterations() > 0) state.counters["wall_ms"] = 1000 * wallSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(Enter)->Name("Battle/Enter")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
