/*
 * Works out whether a press at a screen point would reach a given node, using the pointers' own
 * ray cast. PlaceOn tries points on a control in turn, ComesTo judges each of them, and FirstHit
 * and IsOn supply the hit and the match. Nothing is kept between calls.
 */
#include "engine/input/PressReach.h"

#include "engine/canvas/Canvas.h"
#include "engine/input/Pointers.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine::PressReach {

bool IsOn(Ref<Node> hit, Ref<Node> target) {
  if (!hit || !target) return false;
  if (hit->IsUnder(target)) return true;
  const Ref<Node> handler = Pointers::FindHandler(hit, PointerAction::Click);
  // A hit on a parent of the target counts only if both resolve to the same click handler, so a
  // label with a handler of its own does not match.
  return handler && target->IsUnder(hit) && handler == Pointers::FindHandler(target, PointerAction::Click);
}

PointerHit FirstHit(Vec2 screenPoint, std::span<const Ref<Node>> through) {
  for (const PointerHit& hit : Pointers::RaycastAll(screenPoint)) {
    if (!hit.node) continue;
    const auto passes = [&](const Ref<Node>& layer) { return layer && hit.node->IsUnder(layer); };
    if (std::ranges::none_of(through, passes)) return hit;
  }
  return {};
}

bool ComesTo(Vec2 screenPoint, Ref<Node> target, std::span<const Ref<Node>> through) {
  if (!target || !Rect::FromMinMax({0, 0}, Screen::Size()).Contains(screenPoint)) return false;
  const PointerHit hit = FirstHit(screenPoint, through);
  if (IsOn(hit.node, target)) return true;
  return !Canvas::Of(target) && !hit.isInterface;
}

std::optional<Vec2> PlaceOn(Ref<Node> control, std::span<const Ref<Node>> through) {
  if (!control || !control->ActiveInHierarchy() || !Pointers::IsEnabled()) return std::nullopt;
  const Rect rect = CanvasSpace::ScreenRect(control);
  for (const Vec2& place : kPlaces) {
    // A 200 by 100 control centred on (300, 300) gives (300, 335) for the place {0, .35}.
    const Vec2 point = rect.Center() + place * rect.Size();
    if (ComesTo(point, control, through)) return point;
  }
  return std::nullopt;
}

}  // namespace engine::PressReach
