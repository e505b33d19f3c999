#pragma once

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

/// Writing `onClick` on any element adds one.
class Button : public Selectable, public ClickHandler {
  REFLECTED;

  /// `onClick.Raise()` runs the handlers whatever the button's state.
  Event<> onClick;

  /// A held button takes no click and looks as it does: what its last click asked for is not answered yet.
  bool IsHeld() const;
  void SetHeld(bool held);

  void OnPointerClick(PointerEvent& event) override;

 private:
  bool held_ = false;
};

}  // namespace engine
