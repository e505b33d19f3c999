#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace engine {

/// The steps of a frame, in order. Work posted from other threads runs before the first; destroyed nodes go after
/// the last.
enum class Phase {
  Input,
  Update,      ///< After the components' first-frame and update steps.
  Waits,       ///< Flows waiting for a frame or for seconds resume.
  Animation,   ///< Tweens, clips and particles.
  LateUpdate,  ///< After the components' late-update steps.
  Layout,
  Render,
  EndOfFrame,
};

/// Hooks an engine system into every frame of every boot: `static const FrameHook hook(Phase::Layout, &Rebuild);`
struct FrameHook {
  FrameHook(Phase phase, void (*run)());
};

namespace FrameLoop {

/// Runs one frame. A failure in any step is logged and the frame goes on.
void Step(float realSeconds);

/// Raised in that phase of each frame, after its hooks. Emptied at shut-down.
Event<>& On(Phase phase);

/// From any thread: runs `work` on the main thread at the start of the next frame, in the order posted.
void Post(std::function<void()> work);
/// Runs what was posted without waiting for a frame. Tells whether there was anything.
bool RunPosted();
bool IsMainThread();

/// The platform reports these; enabled components are told through `OnFocus` and `OnPause`.
void SetFocused(bool focused);
void SetPaused(bool paused);
bool IsFocused();

void RequestQuit();
bool QuitRequested();

/// Tells components `OnQuit`, destroys every node and flow and resets all statics. The client can then boot again.
void Shutdown();

}  // namespace FrameLoop
}  // namespace engine
