#pragma once

#include <string>

#include "common/Prelude.h"

namespace QxCommon {
struct ConsoleCommand;
}

/// The game's use of the developer console: installs it first thing, tries the remote login and, once a listener let
/// it in, registers the game's commands and panels.
namespace game::DebugConsoleSetup {

inline constexpr const char* kAppName = "k47";

void Init();

/// The commands, in the order of their preset buttons.
List<QxCommon::ConsoleCommand> Commands();

/// Sends the text to the game server as a GM command and logs the answer.
void gm(std::string cmd);

}  // namespace game::DebugConsoleSetup
