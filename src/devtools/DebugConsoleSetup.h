#pragma once

/// The game's use of the developer console: installs it first thing and tries the remote login.
namespace game::DebugConsoleSetup {

inline constexpr const char* kAppName = "k47";

void Init();

}  // namespace game::DebugConsoleSetup
