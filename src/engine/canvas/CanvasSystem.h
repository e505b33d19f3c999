#pragma once

#include <unordered_map>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/render/DrawList.h"

namespace engine {

/// The running canvases: keeps them up to date, in order, and hands them to the renderer and the pointer.
class CanvasSystem final : public DrawSource {
 public:
  CanvasSystem();

  static CanvasSystem& Instance();
  /// Null before the first canvas and after shut-down.
  static CanvasSystem* Existing();

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void Invalidate(const Node& node);
  void OnNodeChanged(const Node& node, NodeChange change);

  void Update();
  void Cast(Vec2 screenPoint, List<PointerHit>& hits);

  void PrepareDraw() override { Update(); }
  void Submit(DrawList& list) override;

 private:
  struct Entry {
    Ref<Canvas> canvas;
    Ref<Canvas> root;  ///< None for one that the canvas above draws.
  };

  static bool DrawnBefore(const Entry& a, const Entry& b);
  static void Paint(const Entry& entry);

  std::vector<Entry> entries_;  // in drawing order
  std::unordered_map<const Node*, Canvas*> byNode_;
  bool updating_ = false;
};

/// The ray into a canvas's world through a screen point. Without a camera that world is the screen.
Ray CanvasRay(Ref<Camera> camera, Vec2 screenPoint);
/// Where the ray meets the node's x-y plane, in the node's space.
std::optional<Vec2> IntersectPlane(const Node& node, const Ray& ray);

}  // namespace engine
