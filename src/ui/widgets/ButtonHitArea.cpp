#include "ui/widgets/ButtonHitArea.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(ButtonHitArea, Component, OPTIONAL(button));

void ButtonHitArea::OnCreate() {
  if (!button) button = node->GetInChildren<Button>(true);
}

// The button shows itself pressed, as under a finger of its own.
void ButtonHitArea::OnPointerDown(PointerEvent& event) {
  if (button && button->node->ActiveInHierarchy()) button->OnPointerDown(event);
}

void ButtonHitArea::OnPointerUp(PointerEvent& event) {
  if (button && button->node->ActiveInHierarchy()) button->OnPointerUp(event);
}

// A hidden or locked button takes no tap through its caption either.
void ButtonHitArea::OnPointerClick(PointerEvent& event) {
  if (button && button->node->ActiveInHierarchy()) button->OnPointerClick(event);
}

}  // namespace game
