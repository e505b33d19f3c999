#pragma once

#include <functional>

#include "engine/app/Window.h"

namespace engine::App {

/// The whole life of the client: opens the window and the sound device, calls `boot`, runs frames until a quit is
/// requested (by the game, the window's close button, SIGINT or SIGTERM) and shuts down. Gives the process's exit code.
/// When it cannot start, it says why in one line on standard error.
int Run(const WindowOptions& options, const std::function<void()>& boot);

}  // namespace engine::App
