#include "engine/canvas/widgets/Button.h"

#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Button, Selectable, FIELDS(onClick));
static const ImpliedComponent implied("Button", {"onClick"});

bool Button::IsHeld() const { return held_; }
void Button::SetHeld(bool held) { held_ = held; }

void Button::OnPointerClick(PointerEvent&) {
  if (IsUsable() && !held_) onClick.Raise();
}

}  // namespace engine
