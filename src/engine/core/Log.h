#pragma once

#include <fmt/format.h>

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

/// The debug log. Safe to call from any thread; handlers run on the calling thread.
namespace Log {

using Handler = std::function<void(LogLevel, std::string_view)>;

void Write(LogLevel level, std::string_view text);
void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args arguments);

/// Replaces what happens to a line and returns the handler it replaces. The first one prints to standard error.
Handler SetHandler(Handler handler);

/// Sees every line before the handler can drop it. The test harness listens here.
void SetObserver(Handler observer);

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

template <class First, class... Rest>
void Info(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
  WriteFormatted(LogLevel::Info, format, fmt::make_format_args(first, rest...));
}
template <class First, class... Rest>
void Warning(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
  WriteFormatted(LogLevel::Warning, format, fmt::make_format_args(first, rest...));
}
template <class First, class... Rest>
void Error(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
  WriteFormatted(LogLevel::Error, format, fmt::make_format_args(first, rest...));
}

}  // namespace Log
}  // namespace engine
