/*
 * Applies group settings along two paths: alpha and pointer blocking are baked into the canvas's
 * picture, so a change repaints it, while interactability refreshes the controls below. Setting an
 * equal value does neither.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(CanvasGroup, CanvasElement, FIELDS(alpha_, interactable_, blocksRaycasts_));
static const ImpliedComponent implied("CanvasGroup", {"alpha", "blocksRaycasts"});

void CanvasGroup::SetAlpha(float alpha) {
  alpha = Clamp01(alpha);
  if (std::exchange(alpha_, alpha) != alpha) Repaint();
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (std::exchange(interactable_, interactable) == interactable) return;
  for (const Ref<Selectable>& control : node->GetAllInChildren<Selectable>()) control->RefreshLook();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  if (std::exchange(blocksRaycasts_, blocks) != blocks) Repaint();
}

void CanvasGroup::DeclareRole(CanvasRoles& roles) {
  // A disabled group leaves the role empty, so its alpha and blocking do not apply.
  if (Enabled()) roles.group = this;
}

}  // namespace engine
