/*
 * Passes each line to an optional observer and then to one replaceable handler, which at first
 * prints to standard error. Both sit in one process-wide struct, and its mutex is held while they
 * run, so lines from several threads come one at a time.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine::Log {
namespace {

void Print(LogLevel level, std::string_view text) {
  const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

struct Sinks {
  // Recursive, since a handler may itself log or set another handler while Write holds the lock.
  std::recursive_mutex mutex;
  Handler handler = Print;
  Handler observer;
};

// Never destroyed: other statics may log while the process ends.
Sinks& TheSinks() {
  static Sinks& sinks = *new Sinks;
  return sinks;
}

}  // namespace

void Write(LogLevel level, std::string_view text) {
  Sinks& sinks = TheSinks();
  const std::scoped_lock lock(sinks.mutex);
  if (sinks.observer) sinks.observer(level, text);
  // A copy, as the handler may replace itself.
  if (const Handler handler = sinks.handler) handler(level, text);
}

void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args arguments) {
  Write(level, fmt::vformat(format, arguments));
}

Handler SetHandler(Handler handler) {
  const std::scoped_lock lock(TheSinks().mutex);
  return std::exchange(TheSinks().handler, std::move(handler));
}

void SetObserver(Handler observer) {
  const std::scoped_lock lock(TheSinks().mutex);
  TheSinks().observer = std::move(observer);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

}  // namespace engine::Log
