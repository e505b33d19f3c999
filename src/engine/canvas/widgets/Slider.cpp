/*
 * Maps a value to a place from 0 to 1 along a track, and a pointer on that track back to a value.
 * SlidingControl handles the pointer, direction and anchors, while Slider and Scrollbar supply the
 * range and the mapping through Constrain, ShowValue, HandlePlace and MoveHandleTo. Each new value
 * passes through SetValueWithoutNotify, which constrains it and redraws the parts; SetValue adds
 * the event.
 */
#include "engine/canvas/widgets/Slider.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(SlidingControl, Selectable, FIELDS(value_, direction, onValueChanged), OPTIONAL(handle));
COMPONENT(Slider, SlidingControl, FIELDS(min_, max_, wholeNumbers_), OPTIONAL(fill));
COMPONENT(Scrollbar, SlidingControl, FIELDS(handleSize_));

void SlidingControl::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compares the constrained values, so pushing further past an end raises nothing.
  if (value_ != before) onValueChanged.Raise(value_);
}

void SlidingControl::SetValueWithoutNotify(float value) {
  // NaN would pass through the comparisons in Constrain and then differ from itself, raising the
  // event on each call.
  value_ = Constrain(std::isnan(value) ? 0 : value);
  ShowValue();
}

int SlidingControl::Axis() const { return direction >= SlideDirection::BottomToTop ? 1 : 0; }

bool SlidingControl::IsReversed() const {
  return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
}

Ref<Node> SlidingControl::Track() const { return handle ? handle->Parent() : node; }

// Not clamped: a pointer beyond the track gives a place below 0 or above 1. None when the point
// cannot be mapped or the track has no length.
std::optional<float> SlidingControl::PlaceOf(Vec2 screenPoint) const {
  const Ref<Node> track = Track();
  const Rect rect = track->LocalRect();
  const std::optional<Vec2> local = CanvasSpace::ScreenToLocal(track, screenPoint);
  if (!local || rect.Size()[Axis()] <= 0) return std::nullopt;
  const float place = (*local - rect.Min())[Axis()] / rect.Size()[Axis()];
  return IsReversed() ? 1 - place : place;
}

void SlidingControl::Span(Node& part, float from, float to) const {
  Vec2 min = part.AnchorMin(), max = part.AnchorMax();
  // A reversed direction mirrors the span: .2 to .5 becomes .5 to .8.
  min[Axis()] = IsReversed() ? 1 - to : from;
  max[Axis()] = IsReversed() ? 1 - from : to;
  // A part with no thickness of its own takes the track's.
  if (const int across = 1 - Axis(); part.GivenSize()[across] < 0 && min[across] == max[across] && from != to) {
    min[across] = 0;
    max[across] = 1;
  }
  if (min == part.AnchorMin() && max == part.AnchorMax()) return;
  const bool startsToStretch = from != to && part.AnchorMin() == part.AnchorMax();
  part.SetAnchors(min, max);
  // A size that was right for a single anchor point would be added to the stretched span, so it is
  // cleared on the axes that stretch.
  if (startsToStretch) part.SetSizeDelta(glm::mix(part.SizeDelta(), Vec2(0), glm::notEqual(min, max)));
}

void SlidingControl::OnPointerDown(PointerEvent& event) {
  Selectable::OnPointerDown(event);
  const std::optional<float> place = PlaceOf(event.position);
  const bool onHandle = place && handle && CanvasSpace::ContainsScreenPoint(handle, event.position);
  // Remembers how far from the handle's middle it was caught, so that it does not jump: caught at
  // .43 with its middle at .4, it goes to .6 when the pointer reaches .63. A press elsewhere
  // brings the middle to the pointer at once.
  grip_ = onHandle ? *place - HandlePlace() : 0;
  if (!onHandle) OnDrag(event);
}

void SlidingControl::OnDrag(PointerEvent& event) {
  const std::optional<float> place = PlaceOf(event.position);
  if (place && IsUsable()) MoveHandleTo(*place - grip_);
}

bool SlidingControl::AcceptsDrag(const PointerEvent&) { return IsUsable(); }

void SlidingControl::OnFieldsChanged() {
  Selectable::OnFieldsChanged();
  SetValueWithoutNotify(value_);
}

void SlidingControl::OnCreate() {
  if (!handle) handle = node->FindDeep("handle");
  // Once set, this keeps Selectable::OnEnable from tinting the first graphic it finds, such as the
  // background.
  if (!targetGraphic && handle) targetGraphic = handle->Get<Graphic>();
  SetValueWithoutNotify(value_);
}

void Slider::SetMinValue(float min) {
  min_ = min;
  // Setting the same value again fits it to the new range, redraws, and raises the event if it had
  // to move.
  SetValue(value_);
}

void Slider::SetMaxValue(float max) {
  max_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

float Slider::NormalizedValue() const { return InverseLerp(min_, max_, value_); }
void Slider::SetNormalizedValue(float fraction) { SetValue(Lerp(min_, max_, fraction)); }

float Slider::Constrain(float value) const {
  // Not std::clamp: callers set the two ends one after the other, so they may be crossed for a moment.
  value = value < min_ ? min_ : std::min(value, max_);
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, and 3.5 gives 4.
  return wholeNumbers_ ? std::nearbyint(value) : value;
}

void Slider::ShowValue() {
  const float place = NormalizedValue();
  if (handle) Span(*handle, place, place);
  if (!fill) return;
  if (const Ref<Image> image = fill->Get<Image>(); image && image->IsFilled()) {
    image->SetFillAmount(place);
  } else {
    constexpr float kSliver = 1e-6f;  // keeps it stretched, so that it never takes its sprite's size
    Span(*fill, 0, std::max(place, kSliver));
  }
}

// Without a handle, the pointer is measured along the fill's parent.
Ref<Node> Slider::Track() const { return !handle && fill ? fill->Parent() : SlidingControl::Track(); }
float Slider::HandlePlace() const { return NormalizedValue(); }
void Slider::MoveHandleTo(float place) { SetNormalizedValue(place); }

void Slider::OnCreate() {
  // Found before the base runs, since that already draws the value through ShowValue.
  if (!fill) fill = node->FindDeep("fill");
  SlidingControl::OnCreate();
}

void Scrollbar::SetHandleSize(float share) {
  handleSize_ = Clamp01(share);
  ShowValue();
}

float Scrollbar::Constrain(float value) const { return Clamp01(value); }

void Scrollbar::ShowValue() {
  // The handle's start travels only the part of the track it leaves free: value .5 with size .2
  // spans .4 to .6, and value 1 spans .8 to 1.
  const float start = value_ * (1 - handleSize_);
  if (handle) Span(*handle, start, start + handleSize_);
}

float Scrollbar::HandlePlace() const { return value_ * (1 - handleSize_) + handleSize_ / 2; }

void Scrollbar::MoveHandleTo(float place) {
  // The inverse of HandlePlace: with size .2, a middle at .9 gives (.9 - .1) / .8 = 1. A handle
  // that fills the track has no room to move, and would divide by zero.
  if (handleSize_ < 1) SetValue((place - handleSize_ / 2) / (1 - handleSize_));
}

}  // namespace engine
