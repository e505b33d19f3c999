/*
 * Runs an action directly when already on the main thread, and otherwise hands it to the frame
 * loop.
 */
#include "common/flow/MainThreadSynchronizer.h"

#include "engine/scene/FrameLoop.h"

namespace game::MainThreadSynchronizer {

void Dispatch(std::function<void()> action) {
  if (engine::FrameLoop::IsMainThread()) {
    action();
  } else {
    engine::FrameLoop::Post(std::move(action));
  }
}

}  // namespace game::MainThreadSynchronizer
