#pragma once

#include "devtools/DebugConsole.h"

namespace game {

/// The console's line of the platform set, game server, link state, ping and server clock, at the bottom.
class ServerStateDisplay : public QxCommon::ConsoleComponent {
 public:
  std::string ComponentName() const override { return "ServerStateDisplay"; }
  void OnGUIDrawing() override;
  /// "unknown" before the connector and the settings exist.
  static std::string Text();
};

}  // namespace game
