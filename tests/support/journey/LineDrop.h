#pragma once

#include <functional>

#include "support/journey/ClientTest.h"

namespace sandbox {
class GameServer;
}

namespace test {

/// What a journey does while the game server's line is down (`DropTheLineAndBringItBack`); either may be left out.
struct WhileTheLineIsDown {
  /// At once, as the line drops and before the client has noticed: the server still acts on what it was sent, but
  /// its answers go with the line.
  std::function<void()> asItDrops;
  /// Once the client has seen the line lost and waits to make it again, with the server still out of reach.
  std::function<void()> beforeItComesBack;
};

/// The game server's line drops, and the server stays out of reach until the client waits to make the line again
/// (within 20 s); then it answers again, and the client makes the line and signs in again (within 30 s). A fatal
/// failure, of a wait or of a step of `meanwhile`, ends it there: call it under ASSERT_NO_FATAL_FAILURE.
void DropTheLineAndBringItBack(ClientTest& test, sandbox::GameServer& server, const WhileTheLineIsDown& meanwhile = {});

}  // namespace test
