#pragma once

#include "engine/canvas/CanvasElement.h"
#include "engine/input/Focus.h"
#include "engine/input/PointerEvent.h"

namespace engine {

enum class Transition { None, Tint };

/// Base of the controls: tracks hover, press and focus, and tints a graphic to show them.
class Selectable : public CanvasElement, public PressHandler, public HoverHandler, public FocusHandler {
  REFLECTED;

  /// By default the graphic on its own node, else the first below it.
  Ref<Graphic> targetGraphic;
  Color normalTint;
  Color hoverTint{.92f, .92f, .92f};
  Color pressedTint{.76f, .76f, .76f};
  Color disabledTint{.6f, .6f, .6f, .7f};

  /// Its own switch.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  /// Running, interactable and in no locked group.
  bool IsUsable() const;
  void SetTransition(Transition transition);

  bool IsPressed() const { return pressed_; }
  bool IsSelected() const;
  void Select();
  void RefreshLook();

  // Overrides call these too.
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  bool CanTakeFocus() const override;
  void DeclareRole(CanvasRoles& roles) override;
  void OnFieldsChanged() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Transition transition_ = Transition::Tint;
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace engine
