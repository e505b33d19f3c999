#pragma once

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// What sliders and scroll bars share: a handle that moves across its parent's rectangle.
class SlidingControl : public Selectable, public DragHandler {
  REFLECTED;

  /// By default the descendant named "handle".
  Ref<Node> handle;
  SlideDirection direction = SlideDirection::LeftToRight;
  Event<float> onValueChanged;

  float Value() const { return value_; }
  /// Kept within the range; raises the event when that changes it.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  bool UsesDragThreshold() const override { return false; }
  /// One that only shows a figure hands a drag on to what holds it, such as a list row.
  bool AcceptsDrag(const PointerEvent& event) override;
  void OnFieldsChanged() override;

 protected:
  virtual float Constrain(float value) const = 0;
  virtual void ShowValue() = 0;
  /// The node that the pointer's place is measured in.
  virtual Ref<Node> Track() const;
  /// Where the handle's middle is along the track, from 0 to 1, and the reverse.
  virtual float HandlePlace() const = 0;
  virtual void MoveHandleTo(float place) = 0;

  /// Anchors a part between two places along its parent.
  void Span(Node& part, float from, float to) const;
  int Axis() const;

  void OnCreate() override;

  float value_ = 0;

 private:
  bool IsReversed() const;
  std::optional<float> PlaceOf(Vec2 screenPoint) const;

  float grip_ = 0;
};

class Slider : public SlidingControl {
  REFLECTED;

  /// By default the descendant named "fill". A filled image gets the amount; anything else is stretched to it.
  Ref<Node> fill;

  float MinValue() const { return min_; }
  void SetMinValue(float min);
  float MaxValue() const { return max_; }
  void SetMaxValue(float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

 protected:
  float Constrain(float value) const override;
  void ShowValue() override;
  Ref<Node> Track() const override;
  float HandlePlace() const override;
  void MoveHandleTo(float place) override;
  void OnCreate() override;

 private:
  float min_ = 0, max_ = 1;
  bool wholeNumbers_ = false;
};

/// Its value runs from 0 to 1.
class Scrollbar : public SlidingControl {
  REFLECTED;

  /// The handle's share of the track.
  float HandleSize() const { return handleSize_; }
  void SetHandleSize(float share);

 protected:
  float Constrain(float value) const override;
  void ShowValue() override;
  float HandlePlace() const override;
  void MoveHandleTo(float place) override;

 private:
  float handleSize_ = .2f;
};

}  // namespace engine
