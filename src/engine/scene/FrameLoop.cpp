/*
 * Drives one frame at a time and keeps the clock that `Time` reads. `Step` moves the clock first,
 * then runs posted work, then interleaves the scene graph's update passes with the phases, each of
 * which runs its hooks before it raises its event. Posted work crosses threads through a queue
 * under a mutex and the quit flag is atomic, while the clock has no lock.
 */
#include "engine/scene/FrameLoop.h"

#include <atomic>
#include <thread>

#include "engine/core/Reset.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Holds only while `EndOfFrame` is the last enumerator; it sizes the arrays that phases index.
constexpr size_t kPhaseCount = static_cast<size_t>(Phase::EndOfFrame) + 1;

struct Clock {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double now = 0, realNow = 0;
  int frame = 0;
  int targetFrameRate = 60;
  bool focused = true, paused = false;
} frameClock;

std::atomic<bool> quitRequested = false;
const std::thread::id kMainThread = std::this_thread::get_id();
Resettable<std::array<Event<>, kPhaseCount>> phaseEvents;

std::mutex postMutex;
std::deque<std::function<void()>> posted;

// A static inside the function, so that a `FrameHook` built during static initialisation in
// another source file finds the array ready.
std::vector<void (*)()>& Hooks(Phase phase) {
  static std::array<std::vector<void (*)()>, kPhaseCount> hooks;
  return hooks[static_cast<size_t>(phase)];
}

void Run(Phase phase) {
  for (const auto hook : Hooks(phase)) Guard("frame", hook);
  FrameLoop::On(phase).Raise();
}

size_t PostedCount() {
  const std::scoped_lock lock(postMutex);
  return posted.size();
}

// The lock is gone before the caller runs the work, so that work may itself call `Post`. An empty
// function stands for an empty queue.
std::function<void()> TakePosted() {
  const std::scoped_lock lock(postMutex);
  if (posted.empty()) return {};
  std::function<void()> work = std::move(posted.front());
  posted.pop_front();
  return work;
}

}  // namespace

float Time::Delta() { return frameClock.delta; }
float Time::UnscaledDelta() { return frameClock.unscaledDelta; }
double Time::Now() { return frameClock.now; }
double Time::RealNow() { return frameClock.realNow; }
int Time::FrameCount() { return frameClock.frame; }
float Time::Scale() { return frameClock.scale; }
void Time::SetScale(float scale) { frameClock.scale = std::max(scale, 0.f); }
int Time::TargetFrameRate() { return frameClock.targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { frameClock.targetFrameRate = framesPerSecond; }

FrameHook::FrameHook(Phase phase, void (*run)()) { Hooks(phase).push_back(run); }

namespace FrameLoop {

void Step(float realSeconds) {
  ++frameClock.frame;
  frameClock.unscaledDelta = realSeconds;
  // Capped before it is scaled: at scale 2 a long frame moves `now` by twice `kMaxDelta`, while
  // `realNow` takes the full time.
  frameClock.delta = std::min(realSeconds, Time::kMaxDelta) * frameClock.scale;
  frameClock.realNow += realSeconds;
  frameClock.now += frameClock.delta;

  RunPosted();
  Run(Phase::Input);
  SceneGraph::RunUpdates();
  for (const Phase phase : {Phase::Update, Phase::Waits, Phase::Animation}) Run(phase);
  SceneGraph::RunLateUpdates();
  Run(Phase::LateUpdate);
  // What was destroyed during the frame is not drawn once more.
  SceneGraph::EndFrame();
  for (const Phase phase : {Phase::Layout, Phase::Render, Phase::EndOfFrame}) Run(phase);
  SceneGraph::EndFrame();
}

Event<>& On(Phase phase) { return (*phaseEvents)[static_cast<size_t>(phase)]; }

void Post(std::function<void()> work) {
  const std::scoped_lock lock(postMutex);
  posted.push_back(std::move(work));
}

bool RunPosted() {
  // What is posted meanwhile waits, so a busy sender cannot hold up the frame.
  const size_t count = PostedCount();
  for (size_t i = 0; i < count; ++i) {
    // Work that calls `RunPosted` itself may have drained the queue already, and then there is
    // nothing to take.
    if (const auto work = TakePosted()) Guard("posted work", work);
  }
  return count > 0;
}

bool IsMainThread() { return std::this_thread::get_id() == kMainThread; }

void SetFocused(bool focused) {
  if (std::exchange(frameClock.focused, focused) != focused) SceneGraph::TellFocus(focused);
}

void SetPaused(bool paused) {
  if (std::exchange(frameClock.paused, paused) != paused) SceneGraph::TellPause(paused);
}

bool IsFocused() { return frameClock.focused; }
void RequestQuit() { quitRequested = true; }
bool QuitRequested() { return quitRequested; }

// Hooks stay registered, so the next boot runs them again. Left-over work is dropped unrun, one by
// one and outside the lock, since destroying what it captured may post more.
void Shutdown() {
  // Twice, as resetting a static may touch a node or another static.
  for (int pass = 0; pass < 2; ++pass) {
    SceneGraph::Shutdown();
    detail::Flow::DropAll();
    RunResets();
    while (PostedCount() > 0) TakePosted();
  }
  frameClock = {};
  quitRequested = false;
}

}  // namespace FrameLoop
}  // namespace engine
