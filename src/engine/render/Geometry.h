#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/GpuHandle.h"

namespace engine {

// A vertex of flat art: interface, sprites, particles, lines.
struct Vertex {
  Vec3 position{0.f};
  Color32 color{255, 255, 255, 255};  // straight alpha; the shader premultiplies
  Vec2 uv{0.f};                       // (0, 0) is the texture's bottom-left corner
  Vec2 uv1{0.f};
  Vec2 uv2{0.f};
};

// Triangles that their owner keeps from frame to frame. They go to the driver again only after a change.
class Geometry {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  // Empties the lists and keeps their memory. Counts as a change.
  void Clear();
  // Corners in the order bottom-left, top-left, top-right, bottom-right. Counts as a change.
  void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  // Call after editing the lists directly.
  void MarkChanged() { gpu.stale = true; }

  mutable GpuMesh gpu;  // the device's
};

}  // namespace engine
