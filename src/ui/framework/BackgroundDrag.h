#pragma once

#include <vector>

#include "common/Prelude.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

namespace game {

/// The see-through receiver behind every window of the root canvas, shown only on the world map: a finger that
/// reaches it drags the map, and a tap that hardly moved goes on to what lies under it in the map's scene.
class BackgroundDrag : public Component, public PressHandler, public DragHandler, public ClickHandler {
  REFLECTED;

 public:
  /// How many of the last drag deltas make a release's throw.
  static constexpr size_t kCachedDeltas = 5;
  /// Pointer travel, in pixels, under which a press still taps.
  static constexpr float kClickSlop = 3;

  Ref<CanvasGroup> _group;
  /// Off while another piece takes the taps for itself.
  bool useClick = true;
  /// A finger went down.
  Event<> dragBegin;
  /// Each drag event's movement, and a release's average of the last ones, in hundreds of pixels.
  Event<Vec3> dragDelta;
  Event<Vec3> dragEndDelta;
  Vec2 beginDragPos{0};
  Vec2 beginClickPos{0};
  /// The last drag deltas in pixels, oldest first.
  std::vector<Vec2> posCache;
  /// A drag event came this frame.
  bool isDrag = false;

  void OnPointerDown(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

  /// Gives the event to the first thing under the pointer other than this receiver, and to nothing else.
  void PassEvent(PointerEvent& event, PointerAction kind);

  /// Whether the mouse is over the scene rather than over a window: over nothing of the interface, or over this
  /// receiver. A wheel turned over a window is the window's alone, and moves no camera behind it.
  static bool MouseOverScene();

 protected:
  void OnCreate() override;

 private:
  void OnUpdate() override;
};

}  // namespace game
