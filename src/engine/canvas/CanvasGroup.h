#pragma once

#include "engine/canvas/CanvasElement.h"

namespace engine {

/// Fades, locks or lets the pointer through its node and all below it.
class CanvasGroup : public CanvasElement {
  REFLECTED;

  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks);

  void DeclareRole(CanvasRoles& roles) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
