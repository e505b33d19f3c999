/*
 * Small debugging aids: thread ids, timing of a call, self-logging of a value, and shapes drawn as
 * debug lines. An arrow is a shaft plus a head, and the head can also be drawn alone.
 */
#include "common/debug/DebugUtils.h"

#include <atomic>
#include <chrono>

#include "engine/io/Diagnostics.h"
#include "engine/render/DebugDraw.h"

namespace game {

std::string DebugUtils::ThreadingInfo() {
  static std::atomic<int> threadsSeen;
  // The counter is shared, but each thread takes its own id once, at its first call here. Ids
  // therefore run 1, 2, 3 in the order threads first ask, not the order they started.
  thread_local const int id = ++threadsSeen;
  return Format("Managed:{0}, Native:{1}", id, Diagnostics::NativeThreadId());
}

int64_t DebugUtils::TimeMeasure(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

void DebugUtils::DrawRect(Vec2 cornerA, Vec2 cornerB, Color color) {
  // The corners go round the edge, so neighbours in the array share a side and the modulo closes
  // the shape from corner 3 back to corner 0.
  const Vec3 corners[] = {{cornerA, 0}, {cornerB.x, cornerA.y, 0}, {cornerB, 0}, {cornerA.x, cornerB.y, 0}};
  for (int i = 0; i < 4; ++i) DebugDraw::Line(corners[i], corners[(i + 1) % 4], color);
}

void DebugUtils::DrawArrowHead(Vec3 position, Vec3 direction, Color color, float headLength, float headAngle) {
  const Quat along = LookRotation(direction);
  for (const Vec3& axis : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0)}) {
    DebugDraw::Ray(position + direction, along * FromEuler(axis * headAngle) * Vec3(0, 0, -headLength), color);
  }
}

void DebugUtils::DrawArrow(Vec3 position, Vec3 direction, Color color, float headLength, float headAngle) {
  DebugDraw::Ray(position, direction);
  DrawArrowHead(position, direction, color, headLength, headAngle);
}

void LogSelfExtension::LogSelf(const FormatArg& value) { Log::Info(ToText(value)); }

}  // namespace game
