#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/core/Event.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class Scrollbar;

enum class ScrollMovement { Elastic, Clamped, Unrestricted };

/// Moves its content inside a viewport by drag, wheel and scroll bars. At creation it masks the viewport and, if the
/// content's anchors were left alone, hangs the content from the viewport's top or left edge.
class ScrollRect : public CanvasElement, public DragHandler, public WheelHandler {
  REFLECTED;

  /// By default the child named "viewport", else its own node.
  Ref<Node> viewport;
  /// By default the viewport's child named "content", else its first.
  Ref<Node> content;
  /// With neither set at creation, a `Row` scrolls sideways and anything else up and down.
  bool horizontal = false, vertical = false;
  /// By default a child with a `Scrollbar`. Hidden while the content fits.
  Ref<Scrollbar> horizontalBar, verticalBar;

  ScrollMovement movement = ScrollMovement::Elastic;
  float elasticity = .1f;  ///< About the seconds it takes to spring back.
  bool inertia = true;
  float decelerationRate = .135f;  ///< The share of its speed left after a second.
  float wheelStep = 60;
  /// Canvas units per second.
  Vec2 velocity{0};

  /// With the normalised position, in a frame in which that or the sizes changed.
  Event<Vec2> onValueChanged;

  /// From 0 to 1 on each axis: x is 0 at the left, y is 1 at the top. Pending layout is done first.
  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  float HorizontalPosition();
  void SetHorizontalPosition(float position);
  float VerticalPosition();
  void SetVerticalPosition(float position);
  /// Scrolls just far enough to show a descendant of the content.
  void ScrollIntoView(Ref<Node> target);
  void StopMovement();
  bool IsDragging() const { return dragging_; }

  // Overrides call these too.
  void OnDragPossible(PointerEvent& event) override;
  bool AcceptsDrag(const PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnWheel(PointerEvent& event) override;
  void DeclareRole(CanvasRoles& roles) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  /// The content's lower left corner, relative to the viewport's, may lie from `-slack` to 0.
  struct Extent {
    Vec2 corner{0}, slack{0}, view{0};

    Vec2 Overshoot() const;
    Vec2 Normalized() const;
    bool operator==(const Extent&) const = default;
  };

  Ref<Node> View() const;
  Extent Measure() const;
  Vec2 Axes() const;
  void MoveBy(Vec2 offset);
  void SetPosition(int axis, float position);
  void FindParts();
  void HangContent();
  void Coast(float seconds);
  void UpdateBars(const Extent& extent);

  bool dragging_ = false;
  int pointerId_ = 0;
  Vec2 lastPointer_{0};
  Vec2 dragged_{0};  // since the last frame
  std::optional<Extent> reported_;
};

}  // namespace engine
