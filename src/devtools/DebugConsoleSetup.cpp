#include "devtools/DebugConsoleSetup.h"

#include "devtools/DebugConsole.h"
#include "devtools/DebugConsoleRemote.h"

namespace game::DebugConsoleSetup {

void Init() {
  QxCommon::DebugConsole::Init({}, [](QxCommon::DebugConsole&) { QxCommon::DebugConsoleRemote::Uninstall(); });
  const auto& settings = QxCommon::DebugConsoleRemote::CurrentSettings();
  QxCommon::DebugConsoleRemote::Connect(settings.listenerAddress, kAppName);
}

}  // namespace game::DebugConsoleSetup
