#pragma once

#include <functional>

namespace engine {

/// Runs `reset` at every shut-down, after the resets asked for once: for what a static initialiser sets up once per
/// process, which no later boot would ask for again.
void OnEveryReset(std::function<void()> reset);

}  // namespace engine
