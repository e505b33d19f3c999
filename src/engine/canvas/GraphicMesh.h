#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Geometry.h"

namespace engine {

class Texture;

/// A graphic's triangles, in its node's space.
class GraphicMesh {
 public:
  /// The indices from `firstIndex` up to the next part's are drawn with `texture`.
  struct Part {
    uint32_t firstIndex = 0;
    Ref<Texture> texture;
  };

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  /// Indices before the first part are drawn plain.
  std::vector<Part> parts;
  /// Screen pixels per unit, for a mesh made to fit them: it is drawn with its origin on a whole pixel. Else 0.
  float pixelGrid = 0;

  /// Keeps the memory.
  void Clear();
  /// For the triangles added from now on.
  void UseTexture(Ref<Texture> texture);

  /// Returns its index.
  uint32_t AddVertex(Vec2 position, Color color, Vec2 uv = {});
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  /// Corners in the order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  void AddRect(const Rect& rect, const Rect& uv, Color color);
};

}  // namespace engine
