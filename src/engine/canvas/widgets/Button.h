#pragma once

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

/// Writing `onClick` on any element adds one.
class Button : public Selectable, public ClickHandler {
  REFLECTED;

  /// `onClick.Raise()` runs the handlers whatever the button's state.
  Event<> onClick;

  void OnPointerClick(PointerEvent& event) override;
};

}  // namespace engine
