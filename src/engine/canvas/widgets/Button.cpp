#include "engine/canvas/widgets/Button.h"

#include "engine/canvas/widgets/PressHold.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

COMPONENT(Button, Selectable, FIELDS(onClick, keepsTakingPresses));
static const ImpliedComponent implied("Button", {"onClick"});

bool Button::IsHeld() const { return PressHold::Holds(*this); }

void Button::OnEnable() {
  Selectable::OnEnable();
  shownAt_ = Time::RealNow();
}

void Button::OnDisable() {
  Selectable::OnDisable();
  PressHold::Went(*this);
}

void Button::OnPointerClick(PointerEvent& event) {
  if (!IsUsable() || !PressHold::WhyRefused(*this, event.position).empty()) return;
  const PressScope press(PressHold::Take(*this, event.position));
  onClick.Raise();
}

}  // namespace engine
