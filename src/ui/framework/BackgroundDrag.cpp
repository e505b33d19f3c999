#include "ui/framework/BackgroundDrag.h"

#include <exception>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/PressHold.h"
#include "engine/input/Input.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(BackgroundDrag, Component, OPTIONAL(_group, useClick));

bool BackgroundDrag::MouseOverScene() {
  const PointerHit hit = Pointers::Raycast(Input::MousePosition());
  return !hit.node || !hit.isInterface || hit.node->Get<BackgroundDrag>();
}

void BackgroundDrag::OnCreate() {
  // One more than the cache keeps, so that a drag frame never grows it.
  posCache.reserve(kCachedDeltas + 1);
}

void BackgroundDrag::OnPointerDown(PointerEvent& event) {
  beginClickPos = event.position;
  dragBegin.Raise();
}

void BackgroundDrag::OnBeginDrag(PointerEvent& event) { beginDragPos = event.position; }

void BackgroundDrag::OnDrag(PointerEvent& event) {
  dragDelta.Raise(Vec3(event.delta / 100.f, 0));
  posCache.push_back(event.delta);
  if (posCache.size() > kCachedDeltas) posCache.erase(posCache.begin());
  isDrag = true;
}

// A finger that rests lets the cache run dry, one delta a frame, so that its release throws nothing.
void BackgroundDrag::OnUpdate() {
  if (!isDrag && !posCache.empty()) posCache.erase(posCache.begin());
  isDrag = false;
}

void BackgroundDrag::OnEndDrag(PointerEvent& /*event*/) {
  Vec2 average{0};
  for (const Vec2& delta : posCache) average += delta;
  if (!posCache.empty()) average /= static_cast<float>(posCache.size());
  posCache.clear();
  dragEndDelta.Raise(Vec3(average / 100.f, 0));
}

void BackgroundDrag::OnPointerClick(PointerEvent& event) {
  if (!useClick || glm::distance(event.position, beginClickPos) > kClickSlop) return;
  // The second tap of a double tap whose first closed a window lands on nothing, not on the scene the window uncovered.
  if (!PressHold::WhyRefusedBeneath(event.position, event.time).empty()) return;
  PassEvent(event, PointerAction::Click);
}

void BackgroundDrag::PassEvent(PointerEvent& event, PointerAction kind) {
  List<PointerHit> hits;
  try {
    hits = Pointers::RaycastAll(event.position);
  } catch (const std::exception& error) {
    Log::Error("{}", error.what());
  }
  for (const PointerHit& hit : hits) {
    if (!hit.node || hit.node == node) continue;
    Pointers::Send(hit.node, kind, event);
    return;
  }
}

}  // namespace game
