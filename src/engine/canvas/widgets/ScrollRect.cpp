/*
 * Scrolls by changing the content's anchored position, and works out positions, overshoot and bar
 * sizes afresh from where the content lies instead of storing them. Measure turns the two
 * rectangles into an Extent, and the other methods take their figures from it. Drags, the wheel,
 * the bars and the setters move the content at once through MoveBy. Once a frame OnLateUpdate
 * turns the drag's travel into velocity, or lets Coast spend that velocity, and then reports a
 * changed extent to the bars and the listeners.
 */
#include "engine/canvas/widgets/ScrollRect.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

COMPONENT(ScrollRect, CanvasElement,
          FIELDS(horizontal, vertical, movement, elasticity, inertia, decelerationRate, wheelStep, onValueChanged),
          OPTIONAL(viewport, content, horizontalBar, verticalBar));

namespace {

constexpr float kRestingSpeed = 4;       // units per second
constexpr float kCloseEnough = .05f;     // units
constexpr float kVelocityMemory = .06f;  // seconds over which a drag's speed is averaged
// The share of a pull that the content follows at first, before Stretch flattens it.
constexpr float kRubber = .55f;
constexpr float kSmallestHandle = .08f;

/// How far the content follows a pull of that length past its end: less and less, and never a whole view.
float Stretch(float pull, float view) { return view <= 0 ? 0 : pull * kRubber / (std::abs(pull) * kRubber / view + 1); }

// The inverse of Stretch: in a view of 100, a pull of 100 shows as about 35.5, and 35.5 gives 100
// back. The floor of .01 keeps the division finite when the content is shown a whole view or more
// past its end.
float Unstretch(float shown, float view) {
  return view <= 0 ? 0 : shown / kRubber / std::max(1 - std::abs(shown) / view, .01f);
}

/// The node's rectangle in the space of an ancestor.
Rect RectIn(const Node& node, const Node& ancestor) {
  Mat4 transform(1);
  for (const Node* at = &node; at && at != &ancestor; at = at->RawParent()) transform = at->LocalMatrix() * transform;
  const Vec2 a(transform * Vec4(node.LocalRect().Min(), 0, 1)), b(transform * Vec4(node.LocalRect().Max(), 0, 1));
  // A negative scale swaps the two corners, so they are sorted again here.
  return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

}  // namespace

Vec2 ScrollRect::Extent::Overshoot() const {
  // With a slack of 300, a corner at 20 gives 20, one at -320 gives -20, and one at -100 gives 0.
  // The next line drops rounding noise, since callers compare the result with exactly 0.
  const Vec2 overshoot = corner - glm::clamp(corner, -slack, Vec2(0));
  return glm::mix(overshoot, Vec2(0), glm::lessThan(glm::abs(overshoot), Vec2(.001f)));
}

Vec2 ScrollRect::Extent::Normalized() const {
  // An axis with nothing to scroll reports its starting edge: left, or top.
  Vec2 position{0, 1};
  for (int axis : {0, 1}) {
    if (slack[axis] <= kCloseEnough) continue;
    position[axis] = -corner[axis] / slack[axis];
    for (float end : {0.f, 1.f}) {
      // Snaps within a distance in units, not a fraction: with a slack of 200, a corner at -199.96
      // is .04 short of the end and reads as exactly 1.
      if (std::abs(position[axis] - end) * slack[axis] < kCloseEnough) position[axis] = end;
    }
  }
  return position;
}

Ref<Node> ScrollRect::View() const { return viewport ? viewport : node; }
Vec2 ScrollRect::Axes() const { return {horizontal, vertical}; }

ScrollRect::Extent ScrollRect::Measure() const {
  if (!content) return {};
  const Rect view = View()->LocalRect();
  const Rect inner = RectIn(*content, *View());
  // Content smaller than the view counts as grown to it, away from its pivot.
  const Vec2 missing = glm::max(view.Size() - inner.Size(), Vec2(0));
  // Example: content 60 high, pivoted at its top and level with the top of a view of 100, has its
  // lower edge at 40. The missing 40 times the pivot of 1 brings the corner to 0, so it counts as
  // in place.
  return {inner.Min() - missing * content->Pivot() - view.Min(), glm::max(inner.Size() - view.Size(), Vec2(0)),
          view.Size()};
}

void ScrollRect::MoveBy(Vec2 offset) {
  if (content && offset != Vec2(0)) content->SetAnchoredPosition(content->AnchoredPosition() + offset);
}

Vec2 ScrollRect::NormalizedPosition() {
  Layout::Flush();
  return Measure().Normalized();
}

void ScrollRect::SetPosition(int axis, float position) {
  Layout::Flush();
  const Extent extent = Measure();
  // An axis that neither scrolls nor overflows keeps the place its anchors give it.
  if (Axes()[axis] == 0 && extent.slack[axis] == 0) return;
  Vec2 offset(0);
  // With a slack of 200 and a corner at -50, position .75 asks for a corner at -150, hence an
  // offset of -100. Positions outside 0 to 1 are not clamped here, and a non-finite one counts as
  // 0.
  offset[axis] = -(std::isfinite(position) ? position : 0) * extent.slack[axis] - extent.corner[axis];
  velocity[axis] = 0;
  MoveBy(offset);
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetPosition(0, position.x);
  SetPosition(1, position.y);
}

float ScrollRect::HorizontalPosition() { return NormalizedPosition().x; }
void ScrollRect::SetHorizontalPosition(float position) { SetPosition(0, position); }
float ScrollRect::VerticalPosition() { return NormalizedPosition().y; }
void ScrollRect::SetVerticalPosition(float position) { SetPosition(1, position); }
void ScrollRect::StopMovement() { velocity = {}; }

void ScrollRect::ScrollIntoView(Ref<Node> target) {
  Layout::Flush();
  const Rect view = View()->LocalRect();
  const Rect wanted = RectIn(*target, *View());
  StopMovement();
  // A target reaching 30 below the view moves the content up by 30; one wholly in view gives 0 on
  // both sides.
  MoveBy((glm::max(view.Min() - wanted.Min(), Vec2(0)) + glm::min(view.Max() - wanted.Max(), Vec2(0))) * Axes());
  if (movement != ScrollMovement::Unrestricted) MoveBy(-Measure().Overshoot() * Axes());
}

void ScrollRect::OnDragPossible(PointerEvent&) { StopMovement(); }

bool ScrollRect::AcceptsDrag(const PointerEvent& event) {
  const Vec2 travel = glm::abs(event.position - event.pressPosition);
  // The axis with the longer travel decides, and a tie counts as vertical. A list that scrolls
  // only the other way thereby declines the drag.
  return travel.x > travel.y ? horizontal : vertical;
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
  // Starts from the place before this event's movement, so that the first step measured in OnDrag
  // includes it. A second pointer cannot take over a running drag.
  const std::optional<Vec2> local = CanvasSpace::ScreenToLocal(View(), event.position - event.delta);
  if (dragging_ || !local || !IsRunning()) return;
  dragging_ = true;
  pointerId_ = event.pointerId;
  lastPointer_ = *local;
  dragged_ = {};
}

// By steps rather than from the start of the drag, so that a recycling list may shift the content under the finger.
void ScrollRect::OnDrag(PointerEvent& event) {
  const std::optional<Vec2> local = CanvasSpace::ScreenToLocal(View(), event.position);
  if (!dragging_ || event.pointerId != pointerId_ || !local) return;
  Vec2 step = *local - std::exchange(lastPointer_, *local);
  if (movement != ScrollMovement::Unrestricted) {
    Layout::Flush();
    const Extent now = Measure();
    Extent pulled = now;
    for (int axis : {0, 1}) {
      // The content already shows a softened overshoot, so that is first turned back into the raw
      // pull, and the finger's step is added to it. Softening the shown distance again would make
      // the result depend on how many events the drag came in.
      pulled.corner[axis] += Unstretch(now.Overshoot()[axis], now.view[axis]) - now.Overshoot()[axis] + step[axis];
      const float pull = pulled.Overshoot()[axis];
      const float shown = movement == ScrollMovement::Elastic ? Stretch(pull, now.view[axis]) : 0;
      // Takes the raw pull off, which leaves the corner at the end, and adds what may be shown of
      // it. At an end of a view of 100, a step of 100 moves the content 35.5, and a step of -100
      // then brings it back to the end. Clamped movement shows none.
      step[axis] = pulled.corner[axis] - pull + shown - now.corner[axis];
    }
  }
  dragged_ += step * Axes();
  MoveBy(step * Axes());
}

void ScrollRect::OnEndDrag(PointerEvent& event) {
  if (event.pointerId == pointerId_) dragging_ = false;
}

void ScrollRect::OnWheel(PointerEvent& event) {
  Vec2 step = -event.wheel * wheelStep;
  // In a list that only scrolls sideways, the vertical wheel drives the horizontal axis: a step of
  // 60 up becomes 60 to the left.
  if (horizontal && !vertical) step.x -= step.y;
  StopMovement();
  MoveBy(step * Axes());
  // Every movement mode is brought back within the ends here, so the wheel causes no spring.
  MoveBy(-Measure().Overshoot() * Axes());
}

void ScrollRect::DeclareRole(CanvasRoles& roles) { roles.catchesPointer |= Enabled(); }

void ScrollRect::FindParts() {
  // The viewport is settled before the content, which is looked for beneath it.
  if (!viewport) viewport = node->Find("viewport");
  if (!viewport) viewport = node;
  if (!content) content = viewport->Find("content");
  for (const Ref<Node>& child : viewport->Children()) {
    // Where the node is its own viewport, the bars are children beside the content and must not be
    // taken for it.
    if (!content && !child->Get<Scrollbar>()) content = child;
  }
  if (!horizontal && !vertical) (content && content->Get<Row>() ? horizontal : vertical) = true;
  for (const Ref<Node>& child : node->Children()) {
    const Ref<Scrollbar> bar = child->Get<Scrollbar>();
    if (!bar) continue;
    // Relies on the order of SlideDirection, whose two vertical values come last. A bar assigned
    // beforehand keeps its slot.
    Ref<Scrollbar>& slot = bar->direction >= SlideDirection::BottomToTop ? verticalBar : horizontalBar;
    if (!slot) slot = bar;
  }
}

// Anchors other than the centred ones count as deliberate and are left alone. Otherwise the
// content hangs from the top left corner; with a single scrolling axis, it fills the other one if
// it has no size of its own there, or else is centred on it.
void ScrollRect::HangContent() {
  constexpr Vec2 kUntouched(.5f);
  if (!content || content->AnchorMin() != kUntouched || content->AnchorMax() != kUntouched) return;
  Vec2 min{0, 1}, max{0, 1}, sizeDelta = content->SizeDelta();
  if (horizontal != vertical) {
    const int across = horizontal ? 1 : 0;
    const bool stretches = content->GivenSize()[across] < 0;
    min[across] = stretches ? 0 : .5f;
    max[across] = stretches ? 1 : .5f;
    if (stretches) sizeDelta[across] = 0;
  }
  content->SetAnchors(min, max);
  // The pivot follows the anchors, so content that grows does so away from the edge it hangs from.
  content->SetPivot({min.x == .5f ? .5f : 0, max.y == .5f ? .5f : 1});
  content->SetSizeDelta(sizeDelta);
}

void ScrollRect::OnCreate() {
  FindParts();
  HangContent();
  viewport->GetOrAdd<Mask>();
  if (horizontalBar) horizontalBar->onValueChanged.Add(this, &ScrollRect::SetHorizontalPosition);
  if (verticalBar) {
    // Matches the bar's 1 to the top, as in the normalised position.
    verticalBar->direction = SlideDirection::BottomToTop;
    verticalBar->onValueChanged.Add(this, &ScrollRect::SetVerticalPosition);
  }
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  StopMovement();
}

void ScrollRect::Coast(float seconds) {
  const Vec2 overshoot = movement == ScrollMovement::Unrestricted ? Vec2(0) : Measure().Overshoot() * Axes();
  Vec2 step(0);
  for (int axis : {0, 1}) {
    float& speed = velocity[axis];
    if (movement == ScrollMovement::Elastic && overshoot[axis] != 0) {
      // A critically damped spring, solved exactly so that a long frame cannot make it swing.
      const float stiffness = 2 / std::max(elasticity, .001f);
      // With elasticity .1 the stiffness is 20: an overshoot of 50 at rest becomes (50 + 50) *
      // e^-1, about 36.8, after .05 seconds.
      const float push = (speed + stiffness * overshoot[axis]) * seconds;
      const float decay = std::exp(-stiffness * seconds);
      float left = (overshoot[axis] + push) * decay;
      speed = (speed - stiffness * push) * decay;
      // Ends the spring at the edge when it is near enough or would cross it.
      if (std::abs(left) < kCloseEnough || left * overshoot[axis] < 0) left = speed = 0;
      step[axis] = left - overshoot[axis];
    } else {
      // A power of the elapsed time, so the speed left after a second does not depend on the frame
      // rate.
      speed *= std::pow(decelerationRate, seconds);
      if (!inertia || std::abs(speed) < kRestingSpeed) speed = 0;
      step[axis] = speed * seconds;
    }
  }
  MoveBy(step * Axes());
  if (movement != ScrollMovement::Clamped) return;
  const Vec2 excess = Measure().Overshoot() * Axes();
  // Stops only the axis that hit its end; the other coasts on.
  velocity *= Vec2(glm::equal(excess, Vec2(0)));
  MoveBy(-excess);
}

void ScrollRect::UpdateBars(const Extent& extent) {
  for (int axis : {0, 1}) {
    const Ref<Scrollbar> bar = axis == 0 ? horizontalBar : verticalBar;
    if (!bar) continue;
    const bool overflows = extent.slack[axis] > kCloseEnough;
    bar->SetActive(overflows);
    if (!overflows) continue;
    // A view of 100 over content of 400 has a slack of 300 and gets a handle of .25.
    bar->SetHandleSize(std::max(kSmallestHandle, extent.view[axis] / (extent.view[axis] + extent.slack[axis])));
    // Raising the bar's event here would call SetPosition, which zeroes the velocity and would
    // stop the coasting.
    bar->SetValueWithoutNotify(extent.Normalized()[axis]);
  }
}

void ScrollRect::OnLateUpdate() {
  if (!content) return;
  Layout::Flush();
  if (const float seconds = Time::UnscaledDelta(); seconds > 0) {
    if (dragging_) {
      // The weight of the old velocity falls with the frame's length, to about .37 after .06
      // seconds. Frames in which the finger rests feed in 0, so a pause before release takes away
      // the fling.
      velocity = glm::mix(std::exchange(dragged_, {}) / seconds, velocity, std::exp(-seconds / kVelocityMemory));
    } else {
      Coast(seconds);
    }
  }
  const Extent extent = Measure();
  if (reported_ == extent) return;
  // Stored before the event is raised, so a listener that moves the content is reported in the
  // next frame. Being empty at first, it also makes the first measurement count as a change.
  reported_ = extent;
  UpdateBars(extent);
  onValueChanged.Raise(extent.Normalized());
}

}  // namespace engine
