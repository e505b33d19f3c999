/*
 * Keeps the hover and press flags of a control and turns them, with its usability, into one tint
 * on its target graphic. The pointer handlers and setters change state and then call RefreshLook,
 * which picks the tint afresh, so no handler has to know the others' state.
 */
#include "engine/canvas/widgets/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Selectable, CanvasElement,
          FIELDS(interactable_, transition_, normalTint, hoverTint, pressedTint, disabledTint),
          OPTIONAL(targetGraphic));

void Selectable::SetInteractable(bool interactable) {
  if (std::exchange(interactable_, interactable) == interactable) return;
  // A control that is switched off gives up the focus.
  if (!interactable && IsSelected()) Focus::Select(nullptr);
  RefreshLook();
}

bool Selectable::IsUsable() const {
  if (!IsRunning() || !interactable_) return false;
  // One enabled, non-interactable group on the node itself or on any ancestor is enough to lock
  // the control.
  for (const Node* at = node.Get(); at; at = at->RawParent()) {
    const CanvasGroup* group = at->RawGet<CanvasGroup>();
    if (group && group->Enabled() && !group->Interactable()) return false;
  }
  return true;
}

void Selectable::SetTransition(Transition transition) {
  transition_ = transition;
  // Clears the old tint first, because RefreshLook leaves the graphic untouched under None.
  if (targetGraphic) targetGraphic->SetTint(kWhite);
  RefreshLook();
}

bool Selectable::IsSelected() const { return Focus::Selected() == node; }
void Selectable::Select() { Focus::Select(node); }

void Selectable::RefreshLook() {
  if (!targetGraphic || transition_ == Transition::None) return;
  const Color touched = pressed_ ? pressedTint : hoverTint;
  // The pressed tint needs the pointer over the control: sliding off while pressed shows
  // normalTint, and sliding back shows pressedTint again.
  targetGraphic->SetTint(!IsRunning() ? kWhite : !IsUsable() ? disabledTint : hovered_ ? touched : normalTint);
}

void Selectable::OnPointerDown(PointerEvent&) {
  pressed_ = true;
  RefreshLook();
}

void Selectable::OnPointerUp(PointerEvent&) {
  pressed_ = false;
  RefreshLook();
}

void Selectable::OnPointerEnter(PointerEvent&) {
  hovered_ = true;
  RefreshLook();
}

void Selectable::OnPointerExit(PointerEvent&) {
  hovered_ = false;
  RefreshLook();
}

bool Selectable::CanTakeFocus() const { return IsUsable(); }
void Selectable::DeclareRole(CanvasRoles& roles) { roles.catchesPointer |= Enabled(); }
void Selectable::OnFieldsChanged() { RefreshLook(); }

void Selectable::OnEnable() {
  if (!targetGraphic) targetGraphic = node->GetInChildren<Graphic>();
  RefreshLook();
}

void Selectable::OnDisable() {
  // Without this, a control enabled again would still look touched.
  pressed_ = hovered_ = false;
  if (targetGraphic && transition_ != Transition::None) targetGraphic->SetTint(kWhite);
}

}  // namespace engine
