/*
 * Keeps a list of enabled marked controls and narrows panels that would cover them. A control
 * joins the list when enabled and leaves it when disabled. Each late update, a panel asks Rects
 * for the shown controls' screen rectangles, works out its free span in screen units and converts
 * the result back to offsets.
 */
#include "ui/framework/KeptInSight.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/core/Reset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/SafeArea.h"

namespace game {
namespace {

Resettable<List<Ref<KeptInSight>>> kept;

}  // namespace

COMPONENT(KeptInSight, Component);
COMPONENT(StandsClearOfKeptInSight, Component, OPTIONAL(MinShare, Gap));

void KeptInSight::Rects(List<Rect>& into) {
  into.clear();
  if (!kept.Exists()) return;
  for (const Ref<KeptInSight>& control : *kept) {
    if (!control || !control->node->ActiveInHierarchy()) continue;
    if (const std::optional<Rect> drawn = SafeArea::DrawnRect(control->node)) into.push_back(*drawn);
  }
}

void KeptInSight::OnEnable() {
  if (!kept->Contains(Ref<KeptInSight>(this))) kept->push_back(this);
}

void KeptInSight::OnDisable() { kept->Remove(Ref<KeptInSight>(this)); }

// After the frame's updates, so that it sees the controls where this frame leaves them; it moves the panel only when
// what it must clear has moved, so an idle screen lays nothing out.
void StandsClearOfKeptInSight::OnLateUpdate() {
  // The template's offsets are taken once, before the first narrowing. Read later, they would
  // already be narrowed, and the panel could not return to its full width.
  if (!placed_) {
    templateMin_ = node->OffsetMin();
    templateMax_ = node->OffsetMax();
    placed_ = true;
  }
  const Ref<Node> parent = node->Parent();
  // A parent without width has not been laid out, and the scale below divides by that width.
  if (!parent || parent->Size().x <= 0) return;
  const Rect area = CanvasSpace::ScreenRect(parent);
  // Screen units per canvas unit: a parent 1280 wide drawn over 1920 gives 1.5, so a Gap of 12
  // becomes 18.
  const float scale = area.width / parent->Size().x;
  if (scale <= 0) return;
  // The panel as its template places it, on the screen.
  const Vec2 anchorMin = node->AnchorMin(), anchorMax = node->AnchorMax();
  const float left = area.x + anchorMin.x * area.width + templateMin_.x * scale;
  const float right = area.x + anchorMax.x * area.width + templateMax_.x * scale;
  const float bottom = area.y + anchorMin.y * area.height + templateMin_.y * scale;
  const float top = area.y + anchorMax.y * area.height + templateMax_.y * scale;
  const float middle = (left + right) / 2, gap = Gap * scale;
  float from = left, to = right;
  KeptInSight::Rects(kept_);
  for (const Rect& control : kept_) {
    // Tested against the template's full rectangle, not the narrowed one; otherwise a panel that
    // had moved clear would widen again on the next frame. Rectangles that merely touch do not
    // count.
    const bool covered = control.x < right && control.Max().x > left && control.y < top && control.Max().y > bottom;
    if (!covered) continue;
    // For a panel from 0 to 1000 and a gap of 18, a control at 800 to 900 sets the right end to
    // 782, and one at 100 to 200 sets the left end to 218.
    if (control.x + control.width / 2 >= middle) {
      to = std::min(to, control.x - gap);
    } else {
      from = std::max(from, control.Max().x + gap);
    }
  }
  // Ends of 418 and 782 leave 364 of 1000, below a MinShare of 0.5, so the panel takes its whole
  // width back.
  if (to - from < (right - left) * MinShare) from = left, to = right;
  const Vec2 min{templateMin_.x + (from - left) / scale, templateMin_.y};
  const Vec2 max{templateMax_.x - (right - to) / scale, templateMax_.y};
  // Differences under half a unit are ignored, so that rounding does not set off a new layout.
  const auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; };
  if (!near(node->OffsetMin(), min) || !near(node->OffsetMax(), max)) node->SetOffsets(min, max);
}

}  // namespace game
