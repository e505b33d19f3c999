/*
 * Turns a list of round holes into a grid mesh whose vertex alpha carries the fog. `Clear`, `Add`
 * and `Set` edit the list and mark the mesh, and `BuildMesh` asks `Density` at each corner of the
 * grid. The fields are public, so code that writes to them directly has to call `SetMeshDirty`
 * itself.
 */
#include "engine/canvas/UIFog.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(UIFog, Graphic, OPTIONAL(size, columns, rows, softness));

void UIFog::OnCreate() { Clear(); }

void UIFog::OnDestroy() { list.clear(); }

void UIFog::Clear() {
  list.clear();
  SetMeshDirty();
}

void UIFog::Add(float x, float y, float zoneSize) {
  list.push_back({x, y, zoneSize});
  SetMeshDirty();
}

void UIFog::Set(const List<Zone>* zones) {
  Clear();
  for (int i = 0; i < kMaxZones; ++i) {
    // The padding zones have size 0, which `Density` skips.
    const Zone zone = zones && i < static_cast<int>(zones->size()) ? (*zones)[i] : Zone{0.f, 0.f, 0.f};
    Add(std::get<0>(zone), std::get<1>(zone), std::get<2>(zone));
  }
}

float UIFog::Density(float x, float y) const {
  const Vec2 extent = node ? node->LocalRect().Size() : Vec2{1, 1};
  // Radii are in units of the height; the horizontal distance is scaled to match.
  const float aspect = extent.y > 0 ? extent.x / extent.y : 1.f;
  float density = 1;
  for (const auto& [zx, zy, width] : list) {
    const float radius = width * 0.5f;
    if (radius <= 0) continue;
    const float distance = std::hypot((x - zx) * aspect, y - zy);
    // The floor keeps the division below defined when `softness` is 0.
    const float rim = std::max(radius * softness, 1e-4f);
    // A size of 0.4 with softness 0.35 has radius 0.2 and rim 0.07: clear up to 0.13, half at
    // 0.165, whole from 0.2. The minimum lets overlapping holes merge without a seam of fog.
    density = std::min(density, std::clamp((distance - (radius - rim)) / rim, 0.f, 1.f));
  }
  return density;
}

void UIFog::BuildMesh(GraphicMesh& mesh) {
  const Rect rect = node->LocalRect();
  // At least one cell each way, as both counts are divided by.
  const int across = std::max(1, columns), down = std::max(1, rows);
  const Color color = GetColor();
  for (int j = 0; j <= down; ++j) {
    for (int i = 0; i <= across; ++i) {
      const float u = static_cast<float>(i) / across, v = static_cast<float>(j) / down;
      Color shade = color;
      shade.a *= Density(u, v);
      // v runs down from the top; the rectangle's y runs up.
      mesh.AddVertex({rect.x + u * rect.width, rect.y + (1 - v) * rect.height}, shade, {u, 1 - v});
    }
  }
  // Vertices lie row by row, `across + 1` to a row: with 64 columns, corner (2, 1) is number 67.
  const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (across + 1) + i); };
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      mesh.AddTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      mesh.AddTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
}

}  // namespace engine
