/*
 * Collects the vertices and triangle indices of one graphic, split into runs that share a texture.
 * `UseTexture` comes before the triangles it is meant for, since a part records just the index at
 * which it starts.
 */
#include "engine/canvas/GraphicMesh.h"

#include "engine/render/Texture.h"

namespace engine {

void GraphicMesh::Clear() {
  vertices.clear();
  indices.clear();
  parts.clear();
  pixelGrid = 0;
}

void GraphicMesh::UseTexture(Ref<Texture> texture) {
  // The same texture again carries on the last part. After one quad, a different texture opens a
  // part at index 6.
  if (parts.empty() || parts.back().texture != texture) {
    parts.push_back({static_cast<uint32_t>(indices.size()), texture});
  }
}

uint32_t GraphicMesh::AddVertex(Vec2 position, Color color, Vec2 uv) {
  vertices.push_back({.position = Vec3(position, 0), .color = ToColor32(color), .uv = uv});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void GraphicMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

void GraphicMesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Two triangles that share the diagonal from `a` to `c`.
  indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void GraphicMesh::AddRect(const Rect& rect, const Rect& uv, Color color) {
  const Color32 bytes = ToColor32(color);
  // `at` is a fraction of both rectangles, which ties each corner to its texture coordinate.
  const auto corner = [&](Vec2 at) {
    return Vertex{.position = Vec3(rect.Min() + rect.Size() * at, 0), .color = bytes, .uv = uv.Min() + uv.Size() * at};
  };
  AddQuad(corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0}));
}

}  // namespace engine
