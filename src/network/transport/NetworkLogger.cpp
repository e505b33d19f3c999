/*
 * Writes tagged log lines, coloured through an optional hook, and holds the hooks that other code
 * sets through the returned references.
 */
#include "network/transport/NetworkLogger.h"

namespace game::NetworkLogger {

void Log(std::string_view tag, std::string_view content) {
  // Without a hook the line stays plain; with one, the colour it returns for the tag is applied to
  // tag and content alike.
  if (GetColorFromTag()) return Log(GetColorFromTag()(tag), tag, content);
  engine::Log::Info("{} {}", tag, content);
}

void Log(std::string_view color, std::string_view tag, std::string_view content) {
  engine::Log::Info("{} {}", ColoredText(color, tag), ColoredText(color, content));
}

std::string ColoredText(std::string_view color, std::string_view message) {
  return fmt::format("<color={}>{}</color>", color, message);
}

Callback<std::string(std::string_view)>& GetColorFromTag() {
  static Resettable<Callback<std::string(std::string_view)>> hook;
  return *hook;
}

// The developer console sets this to its own NeedToLog.
Callback<bool()>& NeedToLog() {
  static Resettable<Callback<bool()>> hook;
  return *hook;
}

}  // namespace game::NetworkLogger
