#pragma once

#include <functional>

#include "engine/input/PointerEvent.h"

namespace engine {

enum class PointerAction { Down, Up, Click, Enter, Exit, DragPossible, BeginDrag, Drag, EndDrag, Drop, Wheel };

/// Turns each frame's input into pointer events.
namespace Pointers {

/// Everything under a screen point, topmost first.
List<PointerHit> RaycastAll(Vec2 screenPoint);
/// The topmost; its node is none when there is nothing.
PointerHit Raycast(Vec2 screenPoint);

/// Whether that finger is over an element of a canvas. The mouse and the first finger stand in for each other.
bool IsOverInterface(int pointerId = kMousePointer);

/// Delivers an event to the handlers on exactly this node. Tells whether there was one.
bool Send(Ref<Node> node, PointerAction action, PointerEvent& event);
/// The nearest node, from this one up, that handles the action.
Ref<Node> FindHandler(Ref<Node> node, PointerAction action);
/// Sends to that node and returns it.
Ref<Node> Bubble(Ref<Node> node, PointerAction action, PointerEvent& event);

/// Every pointer that went down on this node or inside it lets go without clicking: what it pressed is no longer what
/// lies under it.
void CancelClicksWithin(Ref<Node> node);

/// How far a pressed pointer moves, in screen pixels, before it drags.
float DragThreshold();

/// Told of each press as it is delivered, before its handlers run: where, and the node that it lands on there, which
/// is what lies under it as the frame runs (none where it lands on nothing, or on what a closing window has just
/// uncovered). One watcher at a time, kept across a reset of the pointers; an empty one stops watching.
using PressWatch = std::function<void(Vec2 screenPoint, const Ref<Node>& landed)>;
void WatchPresses(PressWatch watch);

/// While off, no pointer events are sent; polling `Input` still works.
void SetEnabled(bool enabled);
bool IsEnabled();

}  // namespace Pointers
}  // namespace engine
