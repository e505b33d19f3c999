/*
 * Edits vertices and indices together and marks them stale after each edit.
 */
#include "engine/render/Geometry.h"

namespace engine {

void Geometry::Clear() {
  vertices.clear();
  indices.clear();
  MarkChanged();
}

void Geometry::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // With 4 vertices already present, the triangles are 4, 5, 6 and 6, 7, 4.
  indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
  MarkChanged();
}

}  // namespace engine
