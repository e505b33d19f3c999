#pragma once

#include <optional>
#include <span>

#include "engine/input/PointerEvent.h"

namespace engine {

/// The one rule of whether a press comes to a control, by real hit testing: the game asks it before it points at a
/// control that must be pressed, and the tests' taps and their check that a window answers ask it too.
namespace PressReach {

/// On a control's screen rectangle, by its size from its middle: the middle first, then the parts of it that stick out
/// from under what lies over the rest.
inline constexpr Vec2 kPlaces[] = {{0, 0}, {0, .35f}, {0, -.35f}, {-.35f, 0}, {.35f, 0}};

/// A hit on the target, inside it, or on the control that the target is a mere label of.
bool IsOn(Ref<Node> hit, Ref<Node> target);
/// What a press at the screen point meets first, passing through whatever lies under one of `through` (a layer that
/// hands its presses on); its node is none when it meets nothing.
PointerHit FirstHit(Vec2 screenPoint, std::span<const Ref<Node>> through = {});
/// Whether a press at the screen point comes to the target: the point is on the screen and the first hit is on the
/// target or, for an object of the scene outside any canvas, on no interface.
bool ComesTo(Vec2 screenPoint, Ref<Node> target, std::span<const Ref<Node>> through = {});
/// The first of the places on a control of a canvas where a press comes to it; none when there is none, or when the
/// control is hidden or pointer events are off.
std::optional<Vec2> PlaceOn(Ref<Node> control, std::span<const Ref<Node>> through = {});

}  // namespace PressReach
}  // namespace engine
