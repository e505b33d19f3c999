/*
 * Times a press frame by frame and raises the event once per press, when the hold time is reached.
 */
#include "ui/items/ItemPressTrigger.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(ItemPressTrigger, Component, OPTIONAL(holdSeconds, BothClick, onLongPress));

void ItemPressTrigger::OnPointerDown(PointerEvent& /*event*/) {
  pressed_ = true;
  fired_ = false;
  held_ = 0;
}

void ItemPressTrigger::OnPointerUp(PointerEvent& /*event*/) { pressed_ = false; }

void ItemPressTrigger::OnPointerClick(PointerEvent& /*event*/) {
  // The release leaves fired_ set, so a click that ends a long press does not raise the event
  // again.
  if (BothClick && !fired_) onLongPress.Raise();
}

void ItemPressTrigger::OnUpdate() {
  if (!pressed_ || fired_) return;
  // Unscaled time keeps counting while the game's time scale is zero.
  held_ += Time::UnscaledDelta();
  if (held_ < holdSeconds) return;
  fired_ = true;
  onLongPress.Raise();
}

void ItemPressTrigger::OnDisable() { pressed_ = false; }

}  // namespace game
