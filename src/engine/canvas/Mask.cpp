/*
 * Holds how a node clips what is below it, repaints when that changes, and takes the node's mask
 * role while enabled.
 */
#include "engine/canvas/Mask.h"

#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Mask, CanvasElement, FIELDS(shaped_, showGraphic_));

void Mask::SetShaped(bool shaped) {
  if (std::exchange(shaped_, shaped) != shaped) Repaint();
}

void Mask::SetShowGraphic(bool show) {
  if (std::exchange(showGraphic_, show) != show) Repaint();
}

void Mask::DeclareRole(CanvasRoles& roles) {
  if (Enabled()) roles.mask = this;
}

}  // namespace engine
