/*
 * Field changes reach the canvas through Repaint, which marks its picture for a rebuild and does
 * nothing without a node.
 */
#include "engine/canvas/CanvasElement.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(CanvasElement, Component);
COMPONENT(PointerArea, CanvasElement);

void CanvasElement::OnFieldsChanged() { Repaint(); }

void CanvasElement::Repaint() {
  if (node) Canvas::Invalidate(*node);
}

void PointerArea::DeclareRole(CanvasRoles& roles) { roles.catchesPointer |= Enabled(); }

}  // namespace engine
