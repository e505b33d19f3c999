#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Node.h"

namespace engine {

/// A press selects the nearest node, from the one hit upwards, that has one of these; any other press selects nothing.
class FocusHandler {
 public:
  virtual bool CanTakeFocus() const { return true; }
  virtual void OnSelected() {}
  virtual void OnDeselected() {}
  /// While selected: each KeyDown (repeats included), Text and Composition event.
  virtual void OnTyping(const InputEvent&) {}
};

namespace Focus {

/// None once that node is hidden or destroyed.
Ref<Node> Selected();
/// None clears the selection.
void Select(Ref<Node> node);

/// What a press on `hit` does.
void SelectAbove(Ref<Node> hit);
/// Hands this frame's typing to the selected node.
void DeliverTyping();

}  // namespace Focus
}  // namespace engine
