#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

/// Makes a button and what stands around it one hit area: a press, release or tap on the node's rectangle that no
/// child takes goes to `button` (by default the first one below), as if it had been on the button itself. Put it with
/// a `PointerArea` on the node that holds a button and its caption, so that a tap on the caption is the button's and
/// never reaches the scene behind.
class ButtonHitArea : public Component, public PressHandler, public ClickHandler {
  REFLECTED;

  Ref<Button> button;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
