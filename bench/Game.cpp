// The whole client against the sandbox: start-up, the city with its HUD, panning, and first openings of windows.
#include <time.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "bench/Bench.h"
#include "city/buildings/BuildingManager.h"
#include "city/hospital/HospitalManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/render/Rendering.h"
#include "engine/scene/FrameLoop.h"
#include "network/GameDocument.h"
#include "support/journey/GameClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr float kFrame = 1.f / 30;
constexpr int32_t kBladeCamp = 103;

// The client as a player meets it, so the stand-in in the same process does only what a player's own does.
class Game final : public test::GameClientTest {
 public:
  Game() : GameClientTest(AsAPlayerRunsIt{}) {}
  using GameClientTest::Boot;
  using GameClientTest::ClientFrame;
  using GameClientTest::PlayIntoTheCity;
  using GameClientTest::server;
  using GameClientTest::Step;
  void TestBody() override {}

  /// A builder and a camp at work, so that count-downs tick on the screen.
  void StartJobs() {
    server->RunCommand("grant 13:100000,14:100000,15:100000,16:100000,10:1000");
    Frame(3);
    GameDocument::Instance()->BuildingManager->Request_UpdagerBuilding(101);
    Frame(3);
    UIManager::Instance().OpenWindow<SoldierCampWindow>(
        [](Ref<SoldierCampWindow> camp) { camp->Set(kBladeCamp, 1, true, -1, nullptr, 0); }, {});
    Frame(3);
    Tap("SoldierCampWindow/order/idle/train");
    Frame(3);
    UIManager::Instance().FinishWindow<SoldierCampWindow>();
    Frame(10);
  }
};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// Processor time of the main thread from the first scene to the sign-in window, the terms accepted on the way.
void StartToLogin(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    const double start = ThreadSeconds();
    game.Boot();
    if (!game.RunUntil([&] { return game.IsShown("KoreanProto"); }, 10s)) state.SkipWithError("no terms panel");
    game.Tap("KoreanProto/personalToggle");
    game.Tap("KoreanProto/protoToggle");
    if (!game.RunUntil([&] { return game.IsShown("KoreanLoginWindow"); }, 20s)) state.SkipWithError("no sign-in");
    state.SetIterationTime(ThreadSeconds() - start);
    FrameLoop::Shutdown();
  }
}
BENCHMARK(StartToLogin)->Name("App/StartToLogin")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A frame of the city with its HUD and running count-downs. `allocs` is the client's median of the frames, most of
// which change no text; `allocs_mean` also counts the frames where a count-down ticks, the heartbeat's request every
// 15 s and the builder's job finishing a minute in, and `allocs_most` is the most that any one frame made. The sandbox
// runs on this thread while the frame waits for it; its work is counted apart, as `standin_allocs` and
// `standin_allocs_mean`: its answers, and in some runs the accounts that it saves on a timer of the wall clock.
// `io_allocs_mean` counts the other threads: the socket thread that reads and sends the frames of both sides.
void IdleFrame(benchmark::State& state) {
  Game game;
  if (!game.PlayIntoTheCity("Aldric")) return state.SkipWithError("the city did not come");
  game.StartJobs();

  // Past the counters' roll-up and the openings' animations; the sandbox has nothing more to say.
  game.Advance(10s);
  const auto frame = [&] {
    game.ClientFrame(kFrame);
    return Rendering::BuildFrame();
  };
  std::vector<int64_t> perFrame, standInPerFrame;
  int draws = 0;
  // Nothing has been drawn yet: the first frame sizes the draw lists, as the city's first frame does in play.
  frame();

  const int64_t rebuildsBefore = Canvas::Work().rebuilds, otherThreadsBefore = bench::OtherThreadAllocations();
  for (auto _ : state) {
    const int64_t before = bench::Allocations(), standInBefore = bench::StandInAllocations();
    draws = frame().draws;
    perFrame.push_back(bench::Allocations() - before);
    standInPerFrame.push_back(bench::StandInAllocations() - standInBefore);
  }
  const auto median = [](std::vector<int64_t> counts) {
    std::ranges::sort(counts);
    return static_cast<double>(counts[counts.size() / 2]);
  };
  const auto mean = [](const std::vector<int64_t>& counts) {
    double total = 0;
    for (const int64_t count : counts) total += static_cast<double>(count);
    return total / static_cast<double>(counts.size());
  };
  state.counters["draws"] = draws;
  state.counters["rebuilds"] =
      static_cast<double>(Canvas::Work().rebuilds - rebuildsBefore) / static_cast<double>(perFrame.size());
  state.counters["allocs"] = median(perFrame);
  state.counters["allocs_mean"] = mean(perFrame);
  state.counters["allocs_most"] = static_cast<double>(std::ranges::max(perFrame));
  state.counters["standin_allocs"] = median(standInPerFrame);
  state.counters["standin_allocs_mean"] = mean(standInPerFrame);
  state.counters["io_allocs_mean"] =
      static_cast<double>(bench::OtherThreadAllocations() - otherThreadsBefore) / static_cast<double>(perFrame.size());
  state.counters["rss_mb"] = ResidentMegabytes();
  FrameLoop::Shutdown();
}
BENCHMARK(IdleFrame)->Name("City/IdleFrame")->Unit(benchmark::kMillisecond);

// A frame of a finger dragging the city back and forth.
void Pan(benchmark::State& state) {
  Game game;
  if (!game.PlayIntoTheCity("Aldric")) return state.SkipWithError("the city did not come");
  const Vec2 middle(640, 400);
  Input::Post({.kind = InputEvent::Kind::TouchDown, .position = middle, .fingerId = 0});
  game.Step(kFrame);
  float x = 0, direction = 1;
  for (auto _ : state) {
    if (x > 200) direction = -1;
    if (x < -200) direction = 1;
    x += direction * 12;
    Input::Post({.kind = InputEvent::Kind::TouchMove, .position = middle + Vec2(x, x / 3), .fingerId = 0});
    game.Step(kFrame);
    benchmark::DoNotOptimize(Rendering::BuildFrame());
  }
  Input::Post({.kind = InputEvent::Kind::TouchUp, .position = middle + Vec2(x, x / 3), .fingerId = 0});
  game.Step(kFrame);
  FrameLoop::Shutdown();
}
BENCHMARK(Pan)->Name("City/Pan")->Unit(benchmark::kMillisecond);

// The first opening of a window in a fresh client, its bundle included, and the frame that shows it.
void FirstOpen(benchmark::State& state, std::string_view window) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Game game;
      if (!game.PlayIntoTheCity("Aldric")) return state.SkipWithError("the city did not come");
      // The city lays out its buildings and HUD in its first frames: let that pass, so that only the window counts.
      for (int frame = 0; frame < 30; ++frame) game.Step(kFrame);
      state.ResumeTiming();
      if (!UIManager::Instance().OpenWindowReturnWin(window, kFullScreen)) {
        FrameLoop::Shutdown();
        return state.SkipWithError("it did not open");
      }
      game.Step(kFrame);
      benchmark::DoNotOptimize(Rendering::BuildFrame());
      state.PauseTiming();
      FrameLoop::Shutdown();
    }
    state.ResumeTiming();
  }
}
// The heaviest windows of each feature (of all windows opened one by one in a fresh city); the slowest counts.
constexpr std::string_view kFirstOpened[] = {"BackPackWindow",
                                             "HospitalWindow",
                                             "SoldierUpgradeWindow",
                                             "ScienceWindow",
                                             "PlayerDetailWindow",
                                             "TalentWindow",
                                             "SoldierCampWindow",
                                             "WorldMapFavoriteWindow",
                                             "WorldMapGotoWindow",
                                             "WorldMapSearchWindow",
                                             "MiniMapWindow",
                                             "WorldMapResDesWindow",
                                             "MonsterDetail",
                                             "ArmySpeedUpWindow",
                                             "WorldMapScoutWindow",
                                             "WorldMapRecallWindow",
                                             "WorldMapPlayerInfoWindow",
                                             "GatherDetail",
                                             "PlayerVipWindow",
                                             "EscortWindow",
                                             "GameSettingWindow",
                                             "CityBetWindow",
                                             "MailWindow",
                                             "BreakThroughWindow",
                                             "ForeignWindow",
                                             "RelicWindow",
                                             "WarWindowEditor"};
const bool kFirstOpenRegistered = [] {
  for (const std::string_view window : kFirstOpened) {
    benchmark::RegisterBenchmark(fmt::format("Window/FirstOpen/{}", window).c_str(),
                                 [window](benchmark::State& state) { FirstOpen(state, window); })
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace game
