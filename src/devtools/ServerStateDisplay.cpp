/*
 * Builds one status line from the platform, chosen server, connection state, ping and server
 * connector's clock, and draws it on screen. The text is put together anew at each drawing, so
 * nothing is cached.
 */
#include "devtools/ServerStateDisplay.h"

#include "app/AppSettings.h"
#include "common/time/DateTimeUtils.h"
#include "login/LoginManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/PingProcessor.h"
#include "network/connection/ServerTime.h"

namespace game {
namespace {

// Indexed by the connector's state number; `Text` checks against the count of 5, which has to
// change with this table.
constexpr std::string_view kStateNames[] = {"Idle", "Connecting", "InVerification", "Verified", "WaitForReconnect"};

}  // namespace

std::string ServerStateDisplay::Text() {
  const auto settings = AppSettings::Value();
  // Has to come first, as the code below uses the connector and the settings unchecked.
  if (!ServerConnector::Instance() || !settings) return "unknown";
  std::string server = "null";
  if (const auto document = GameDocument::Instance(); document && document->LoginManager) {
    if (const auto chosen = document->LoginManager->server()) server = chosen->serverName;
  }
  const auto state = static_cast<int>(ServerConnector::GameSvrConnector().ServerState());
  const int ping = ServerConnector::GameSvrPingProcessor().PingValue();
  // Integer division cuts the time to whole seconds: 1234567 becomes 1234000.
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond() / 1000 * 1000;
  return fmt::format("平台:{} 服务器:{} {} {}ms {}", settings->CurrentPlatform.Descript, server,
                     state >= 0 && state < 5 ? kStateNames[state] : "Idle", ping < 0 ? "--" : std::to_string(ping),
                     DateTimeUtils::ToMilliDateTimeStrFormat(now, "yy/MM/dd HH:mm:ss"));
}

void ServerStateDisplay::OnGUIDrawing() {
  QxCommon::GUIHelper::PrintShadowedText(
      Text(), QxCommon::GUIHelper::RatioRect(0.35446143f, 0.9574625f, 0.5f, 0.06330022f), 16);
}

}  // namespace game
