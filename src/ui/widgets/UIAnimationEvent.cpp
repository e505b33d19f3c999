/*
 * Passes each of three string events on to the callback of the same number, and drops the event
 * when that callback is unset.
 */
#include "ui/widgets/UIAnimationEvent.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(UIAnimationEvent, Component, ACTIONS(EventOne, EventTwo, EventThree));

void UIAnimationEvent::EventOne(std::string str) {
  if (ActionOne) ActionOne(std::move(str));
}

void UIAnimationEvent::EventTwo(std::string str) {
  if (ActionTwo) ActionTwo(std::move(str));
}

void UIAnimationEvent::EventThree(std::string str) {
  if (ActionThree) ActionThree(std::move(str));
}

}  // namespace game
