/*
 * Adds a tag to tutorial lines and drops them unless one shared switch, read at each call, is on.
 */
#include "guide/controller/GuideLogging.h"

namespace game {

bool& GuideLogging::Enabled() {
  static bool enabled = false;
  return enabled;
}

void GuideLogging::Log(std::string_view text) {
  if (Enabled()) Log::Info("[Guide] {}", text);
}

void GuideLogging::LogError(std::string_view text) {
  if (Enabled()) Log::Error("[Guide] {}", text);
}

}  // namespace game
