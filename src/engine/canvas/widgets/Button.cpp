#include "engine/canvas/widgets/Button.h"

#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Button, Selectable, FIELDS(onClick));
static const ImpliedComponent implied("Button", {"onClick"});

void Button::OnPointerClick(PointerEvent&) {
  if (IsUsable()) onClick.Raise();
}

}  // namespace engine
