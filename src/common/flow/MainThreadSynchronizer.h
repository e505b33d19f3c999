#pragma once

#include <functional>

namespace game::MainThreadSynchronizer {

// On the main thread the action runs at once. From any other thread it runs at the start of the next frame, in the
// order dispatched; capture by value.
void Dispatch(std::function<void()> action);

}  // namespace game::MainThreadSynchronizer
