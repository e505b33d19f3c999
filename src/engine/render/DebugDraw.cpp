/*
 * Collects coloured world-space segments and turns them into quads when a draw list asks. Line
 * appends to one shared list, which Ray and Circle feed too, and a hook in the input phase drops
 * the segments whose time has passed. Segments are recorded while hidden as well, since visibility
 * only decides whether Submit draws them.
 */
#include "engine/render/DebugDraw.h"

#include <limits>

#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

namespace engine::DebugDraw {
namespace {

constexpr float kHalfWidthPixels = 0.75f;

struct Lines : DrawSource {
  Lines() { SetDrawn(true); }

  void Submit(DrawList& list) override {
    // Sees is also false in the overlay pass, where ForCamera returns null, so the dereference
    // below relies on this test.
    if (!visible || !list.Sees(Layers::kDefault)) return;
    const Camera& camera = *list.ForCamera();
    const Vec3 forward = list.GetView().forward;
    list.Begin({.layer = std::numeric_limits<int>::max()});
    Geometry& geometry = list.Stream(nullptr, nullptr);
    for (const Segment& line : segments) {
      const Vec3 across = Normalized(glm::cross(line.to - line.from, forward));
      auto edge = [&](Vec3 point, float side) {
        // World units per pixel at this end's own depth, so a line running into the distance keeps
        // its width on screen.
        const float pixel =
            camera.ViewHeightAt(glm::dot(point - camera.node->Position(), forward)) / camera.PixelSize().y;
        return Vertex{point + across * (side * pixel * kHalfWidthPixels), ToColor32(line.color)};
      };
      geometry.AddQuad(edge(line.from, -1), edge(line.from, 1), edge(line.to, 1), edge(line.to, -1));
    }
  }

  std::vector<Segment> segments;
  bool visible = false;
};
Resettable<Lines> lines;

const FrameHook expire(Phase::Input, [] {
  // A line drawn at 10.0 for 0 seconds has until = 10.0: it outlives that frame's drawing and goes
  // at the next input phase.
  if (lines.Exists()) std::erase_if(lines->segments, [](const Segment& line) { return line.until <= Time::RealNow(); });
});

}  // namespace

void Line(Vec3 from, Vec3 to, Color color, float seconds) {
  lines->segments.push_back({from, to, color, Time::RealNow() + seconds});
}

void Ray(Vec3 from, Vec3 direction, Color color, float seconds) { Line(from, from + direction, color, seconds); }

void Circle(Vec3 center, float radius, Color color, float seconds) {
  constexpr int kSides = 32;
  // Steps of 11.25 degrees; point(32) lands on point(0) again and closes the ring.
  auto point = [&](int i) { return center + FromEuler({0, 0, 360.f * i / kSides}) * Vec3(radius, 0, 0); };
  for (int i = 0; i < kSides; ++i) Line(point(i), point(i + 1), color, seconds);
}

std::span<const Segment> Segments() { return lines->segments; }
bool IsVisible() { return lines->visible; }
void SetVisible(bool visible) { lines->visible = visible; }

}  // namespace engine::DebugDraw
