#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Node.h"

namespace engine {

class Camera;
class Component;

/// Something under a screen point.
struct PointerHit {
  Ref<Node> node{};
  Ref<Component> caster{};  ///< The canvas or ray caster that found it.
  Ref<Camera> camera{};     ///< None on an overlay canvas.
  bool isInterface = false;
  float distance = 0;
  Vec3 worldPosition{0}, worldNormal{0};
  Vec2 screenPosition{0};
  int sortingLayer = 0, sortingOrder = 0;
  int index = 0;  ///< Its place in the list when found; settles ties.
};

/// One finger, or the mouse. Positions are screen pixels from the lower left corner.
struct PointerEvent {
  int pointerId = kMousePointer;
  Vec2 position{0};
  Vec2 delta{0};  ///< Since the last frame.
  Vec2 pressPosition{0};
  /// When the finger did what this event tells (`Touch::time`): a busy frame takes a tap later than it was made.
  double time = 0;
  Vec2 wheel{0};
  int clickCount = 0;  ///< 2 on the second of two quick presses.
  bool dragging = false;
  bool canClick = false;  ///< A handler may clear it to stop the release from clicking.

  PointerHit hit{};       ///< The topmost thing under the pointer now,
  PointerHit pressHit{};  ///< and when it went down.
  Ref<Node> pressed{};    ///< The node that got the press.
  Ref<Node> dragged{};    ///< The node that gets the drag.
};

// A component hears the pointer by also deriving from these. An event goes to the nearest node, from the one that was
// hit upwards, with a running component of that kind, and there to every such component.

class PressHandler {
 public:
  virtual void OnPointerDown(PointerEvent&) {}
  /// Wherever the pointer is by then; also when another node takes over to drag.
  virtual void OnPointerUp(PointerEvent&) {}
};

class ClickHandler {
 public:
  virtual void OnPointerClick(PointerEvent& event) = 0;
};

/// Told for every node from the one that was hit up to the root.
class HoverHandler {
 public:
  virtual void OnPointerEnter(PointerEvent&) {}
  virtual void OnPointerExit(PointerEvent&) {}
};

class DragHandler {
 public:
  /// At the press, before it is known whether a drag follows.
  virtual void OnDragPossible(PointerEvent&) {}
  /// Asked once the pointer has passed the threshold; false offers the drag to the handlers further up.
  virtual bool AcceptsDrag(const PointerEvent&) { return true; }
  virtual bool UsesDragThreshold() const { return true; }
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}
};

/// A drag was released over it; `event.dragged` is the source.
class DropHandler {
 public:
  virtual void OnDrop(PointerEvent& event) = 0;
};

class WheelHandler {
 public:
  virtual void OnWheel(PointerEvent& event) = 0;
};

/// For a component next to a collider: hears the first pointer through any camera that sees the node, with no ray
/// caster needed. A press on the interface does not reach it.
class ColliderHandler {
 public:
  virtual void OnColliderPress() {}
  /// Every frame until the release, moving or not.
  virtual void OnColliderDrag() {}
  virtual void OnColliderRelease() {}
  /// Released over the collider that was pressed; comes before `OnColliderRelease`.
  virtual void OnColliderTap() {}
};

}  // namespace engine
