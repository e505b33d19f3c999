#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace game {

/// Raises `onLongPress` when the pointer is held on its node, and also on a plain tap with `BothClick`.
class ItemPressTrigger : public Component, public PressHandler, public ClickHandler {
  REFLECTED;

  float holdSeconds = 0.5f;
  bool BothClick = false;
  Event<> onLongPress;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

 private:
  void OnUpdate() override;
  void OnDisable() override;

  bool pressed_ = false;
  bool fired_ = false;
  float held_ = 0;
};

}  // namespace game
