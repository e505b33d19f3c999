#pragma once

#include <memory>
#include <optional>

#include "engine/canvas/CanvasElement.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class CanvasPainter;

inline constexpr Vec2 kDesignSize{1280, 720};

enum class CanvasMode {
  Overlay,  ///< Over everything; its world is the screen, in pixels.
  Camera,   ///< Fills its camera's view and sorts with the renderers there. An overlay until it has a camera.
  World,    ///< An ordinary object of the scene.
};

/// Draws the graphics below it. A root canvas that fills the screen sets its own node's size and scale, and gives the
/// node its own placement back once it lies under another canvas. A nested one that overrides sorting is drawn, and
/// rebuilt, apart from the rest.
class Canvas final : public CanvasElement {
  REFLECTED;

  Canvas();
  ~Canvas() override;

  /// The canvas on the node or nearest above it.
  static Ref<Canvas> Of(Ref<Node> node);
  Ref<Canvas> RootCanvas();

  /// These are the root's.
  CanvasMode Mode();
  /// None for an overlay; the main camera for a canvas in the world that names none.
  Ref<Camera> GetCamera();
  /// Screen pixels per canvas unit.
  float ScaleFactor();
  void SetMode(CanvasMode mode);
  void SetCamera(Ref<Camera> camera);
  float planeDistance = 100;

  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool overrides);
  /// The order it is drawn at, which is that of the canvas above unless it overrides sorting.
  int SortingOrder() const;
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  int sortingLayer = 0;

  /// Brings every layout and batch up to date now. The frame loop does it before drawing.
  static void UpdateAll();
  /// Appends the elements under a screen point, each canvas's topmost first.
  static void CastAll(Vec2 screenPoint, List<PointerHit>& hits);
  /// Marks the canvas that draws this node for a rebuild.
  static void Invalidate(const Node& node);

  /// Running totals, for tests and the console.
  struct Counters {
    int64_t layouts = 0, meshes = 0, rebuilds = 0;
    /// Changes to nodes that a canvas draws. While it and `rebuilds` stay, every node of a screen canvas is where it
    /// was (a world canvas may still move with its root, which repaints nothing).
    int64_t invalidations = 0;
  };
  static Counters& Work();
  /// Draw calls of this canvas alone.
  int BatchCount() const;

  void DeclareRole(CanvasRoles& roles) override;
  void OnFieldsChanged() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnNodeChanged(NodeChange change) override;

 private:
  friend class CanvasSystem;

  /// Where its node stood in its parent's rectangle before it first filled the screen.
  struct Placement {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Vec3 scale;
    Quat rotation;
  };

  Canvas* Above() const;
  void FitToScreen();
  /// Once nested, stretched anchors follow the parent again instead of keeping the screen's size of that moment.
  void RestorePlacement();
  bool TakesPointer();

  CanvasMode mode_ = CanvasMode::Overlay;
  Ref<Camera> camera_;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  std::unique_ptr<CanvasPainter> painter_;
  std::optional<Placement> ownPlacement_;
};

enum class ScaleMode {
  Fit,    ///< The whole reference size is always in view. A root canvas without a scaler does this.
  Match,  ///< By the screen's width (`match` 0), its height (1) or a blend.
  Pixels,
};

class CanvasScaler : public Component {
  REFLECTED;

  ScaleMode scaleMode = ScaleMode::Fit;
  Vec2 referenceSize = kDesignSize;

  float Match() const { return match_; }
  /// Also switches to `ScaleMode::Match`.
  void SetMatch(float match);
  float ScaleFor(Vec2 screenSize) const;

 private:
  float match_ = 0;
};

/// Decides, by being enabled or not, whether the pointer hits its canvas and those nested in it that have none.
/// Without any, a canvas on the screen is hit and one in the world is not.
class CanvasRaycaster : public Component {
  REFLECTED;
};

/// Between the screen and the nodes of a canvas, through that canvas's camera.
namespace CanvasSpace {

/// Where the screen point falls in the node's plane, relative to its pivot. None when seen edge-on.
std::optional<Vec2> ScreenToLocal(Ref<Node> node, Vec2 screenPoint);
Vec2 LocalToScreen(Ref<Node> node, Vec2 localPoint = {});
bool ContainsScreenPoint(Ref<Node> node, Vec2 screenPoint);
/// The screen rectangle around the node's.
Rect ScreenRect(Ref<Node> node);

}  // namespace CanvasSpace
}  // namespace engine
