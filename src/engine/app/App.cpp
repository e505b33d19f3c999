#include "engine/app/App.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Error.h"
#include "engine/io/QuitSignals.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

namespace engine::App {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Frames go on while the window is minimised, to keep the connection to the server alive.
constexpr int kMinimisedFrameRate = 10;
constexpr int kDefaultFrameRate = 60;
#if defined(__GLIBC__)
constexpr int kSeparateBlockBytes = 1 << 20;
#endif

SteadyClock::duration FramePeriod(const Window& window) {
  int rate = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : kDefaultFrameRate;
  // At the display's own rate the swap sets the pace; sleeping to the same beat would make us miss one now and then.
  if (std::abs(rate - window.RefreshRate()) <= 1) rate += 2;
  if (window.IsMinimised()) rate = kMinimisedFrameRate;
  return SteadyClock::duration(std::chrono::seconds(1)) / rate;
}

void RunFrames(Window& window, const QuitSignals& signals) {
  auto lastStart = SteadyClock::now();
  auto due = lastStart;
  while (true) {
    window.PumpEvents();
    if (FrameLoop::QuitRequested() || signals.Received()) return;

    const auto start = SteadyClock::now();
    FrameLoop::Step(std::chrono::duration<float>(start - std::exchange(lastStart, start)).count());
    Guard("Drawing", [&] { window.Present(); });

    // A late frame is not made up for by hurrying the next ones.
    due = std::max(due + FramePeriod(window), SteadyClock::now());
    std::this_thread::sleep_until(due);
  }
}

}  // namespace

int Run(const WindowOptions& options, const std::function<void()>& boot) {
#if defined(__GLIBC__)
  // Pictures, meshes and the driver's copies come and go in blocks of megabytes. Left to itself the allocator moves
  // such blocks into its heap once one has been freed, where they stay after a scene change; kept apart, they go back
  // to the system as soon as they are freed.
  mallopt(M_MMAP_THRESHOLD, kSeparateBlockBytes);
#endif
  const QuitSignals signals;
  std::optional<Window> window;
  int exitCode = EXIT_SUCCESS;
  try {
    window.emplace(options);
    AudioOutput::Open();
    boot();
    RunFrames(*window, signals);
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    exitCode = EXIT_FAILURE;
  }
  FrameLoop::Shutdown();
  AudioOutput::Close();
  return exitCode;
}

}  // namespace engine::App
