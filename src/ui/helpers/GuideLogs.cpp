#include "ui/helpers/GuideLogs.h"

#include "network/transport/NetworkLogger.h"

namespace game::UIUtils {

bool IsGuideLogOn() {
  const auto& needToLog = NetworkLogger::NeedToLog();
  return needToLog && needToLog();
}

void GuideLog(std::string_view message) {
  if (IsGuideLogOn()) Log::Info("{}", message);
}

void GuideLogWarning(std::string_view message) {
  if (IsGuideLogOn()) Log::Warning("{}", message);
}

void GuideLogError(std::string_view message) {
  if (IsGuideLogOn()) Log::Error("{}", message);
}

}  // namespace game::UIUtils
