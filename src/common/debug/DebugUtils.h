#pragma once

#include <array>
#include <functional>

#include "common/Prelude.h"
#include "common/text/Strings.h"

namespace game {
namespace DebugUtils {

std::string ThreadingInfo();
// How long the action took, in whole milliseconds.
int64_t TimeMeasure(const std::function<void()>& action);

// One line: the values, joined with ", ".
template <class... Values>
void Log(const Values&... values) {
  engine::Log::Info(Join(", ", std::array<std::string, sizeof...(Values)>{ToText(values)...}));
}

// "[1, 2, 3]" for a sequence, "[a:1, b:2]" for a map.
template <class Range>
std::string ToDebuggingStr(const Range& items, std::string_view separator = ", ") {
  if constexpr (requires { typename Range::mapped_type; }) {
    List<std::string> entries;
    for (const auto& [key, value] : items) entries.push_back(Format("{0}:{1}", key, value));
    return ToDebuggingStr(entries, separator);
  } else {
    return "[" + Join(separator, items) + "]";
  }
}

// In the plane z = 0, for one frame.
void DrawRect(Vec2 cornerA, Vec2 cornerB, Color color);
// Four strokes back from the tip at `position + direction`.
void DrawArrowHead(Vec3 position, Vec3 direction, Color color, float headLength, float headAngle);
// Only the head takes the colour.
void DrawArrow(Vec3 position, Vec3 direction, Color color, float headLength = 0.25f, float headAngle = 20);

}  // namespace DebugUtils

inline namespace LogSelfExtension {
void LogSelf(const FormatArg& value);
}

}  // namespace game
