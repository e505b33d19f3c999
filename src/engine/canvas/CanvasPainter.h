#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/CanvasElement.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/DrawList.h"

namespace engine {

/// The retained picture of one canvas: its triangles in the root canvas's space, grouped into as few draw calls as
/// their overlaps allow, and the rectangles that the pointer can hit.
class CanvasPainter {
 public:
  /// What the nodes above a canvas pass down to it.
  struct Inherited {
    Mat4 toRoot{1};
    float alpha = 1;
    bool hittable = true;
    bool visible = true;
    bool operator==(const Inherited&) const = default;
  };

  void Invalidate() { dirty_ = true; }
  /// Notices assets that came or went; call it before layout, which they may change.
  void CheckAssets();
  /// Rebuilds if anything changed.
  void Update(Node& canvasNode, const Inherited& inherited);

  void Submit(DrawList& list, const Mat4& rootToWorld) const;
  /// Appends a copy of `hit` for each element under the point, topmost first.
  void Cast(Vec2 rootPoint, PointerHit hit, List<PointerHit>& hits) const;
  int BatchCount() const { return static_cast<int>(batches_.size()); }

 private:
  struct Style {
    Ref<Texture> texture;
    Ref<Material> material;
    std::optional<Rect> clip;
    StencilMode stencil = StencilMode::Off;
    uint8_t stencilDepth = 0;
    bool writeColor = true;
    bool operator==(const Style&) const = default;
  };
  struct Box {
    Vec2 min{INFINITY}, max{-INFINITY};
    void Include(Vec2 point);
    bool Overlaps(const Box& other) const;
  };
  /// Triangles of one graphic that share a texture. A batch's pieces are chained from last to first.
  struct Piece {
    Box box;
    uint32_t firstIndex, indexCount;
    int previous;
  };
  struct PaintBatch {
    Style style;
    Box box;
    int lastPiece = -1;
    uint32_t firstIndex = 0, indexCount = 0;
  };
  struct Target {
    Ref<Node> node;
    Ref<Graphic> graphic;
    Mat4 toRoot;
    Rect bounds;
  };
  struct Context : Inherited {
    std::optional<Rect> clip;
    uint8_t stencilDepth = 0;
  };

  void Visit(Node& node, Context context, bool isTop);
  void AddGraphic(Graphic& graphic, const Context& context, StencilMode stencil, bool writeColor);
  void AddPiece(const Style& style, const Box& box, uint32_t firstIndex, uint32_t indexCount);
  bool Blocks(const PaintBatch& batch, const Box& box) const;
  void WriteIndices();

  bool dirty_ = true;
  Inherited inherited_;
  Geometry geometry_;
  std::vector<uint32_t> looseIndices_;
  std::vector<Piece> pieces_;
  std::vector<PaintBatch> batches_;
  std::vector<Target> targets_;
  std::vector<Ref<Graphic>> drawn_, waiting_;
};

}  // namespace engine
