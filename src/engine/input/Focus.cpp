/*
 * Keeps one selected node for the whole program, tells its focus handlers when it gains or loses
 * the selection, and passes them each frame's typing.
 */
#include "engine/input/Focus.h"

#include "engine/input/Handlers.h"

namespace engine::Focus {
namespace {

Ref<Node> selected;

}  // namespace

Ref<Node> Selected() { return selected && selected->ActiveInHierarchy() ? selected : nullptr; }

void Select(Ref<Node> node) {
  if (node == selected) return;
  // The new node is stored before the old one hears of it, so a handler that calls Select again
  // starts from the current selection.
  const Ref<Node> previous = std::exchange(selected, node);
  TellHandlers<FocusHandler>(previous, [](FocusHandler& handler) { handler.OnDeselected(); });
  if (selected != node) return;  // a handler moved it on
  TellHandlers<FocusHandler>(node, [](FocusHandler& handler) { handler.OnSelected(); });
}

void SelectAbove(Ref<Node> hit) {
  Select(FindAbove<FocusHandler>(hit, [](FocusHandler& handler) { return handler.CanTakeFocus(); }));
}

void DeliverTyping() {
  if (!Selected()) selected = nullptr;
  for (const InputEvent& event : Input::TypingEvents()) {
    TellHandlers<FocusHandler>(Selected(), [&](FocusHandler& handler) { handler.OnTyping(event); });
  }
}

}  // namespace engine::Focus
