#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"

/// Immediate-mode controls over everything else, for developer tools. Call them from a handler of `OnDraw`; what is
/// not asked for again in the next frame goes away. Unlike everywhere else, a rectangle here is in screen pixels from
/// the TOP left corner, and its (x, y) is its own top left.
namespace engine::Overlay {

struct Style {
  int fontSize = 16;
  Color textColor = kWhite;
  Color background{0.12f, 0.12f, 0.14f, 0.85f};
  TextAlign align = TextAlign::TopLeft;  ///< Buttons centre their text.
};

/// Raised once a frame. Without handlers the overlay costs nothing.
Event<>& OnDraw();

/// Has no background and lets the pointer through.
void Label(Rect rect, std::string_view text, const Style& style = {});
void Box(Rect rect, std::string_view text = {}, const Style& style = {});
/// True in the frame in which it is clicked.
bool Button(Rect rect, std::string_view text, const Style& style = {});
/// Returns `value`, or what the user dragged it to.
float Slider(Rect rect, float value, float min, float max, const Style& style = {});
/// Wrapped text that is dragged or wheeled. Takes and returns how far down it is scrolled, in pixels.
float ScrollText(Rect rect, std::string_view text, float scroll, float barWidth = 12, const Style& style = {});

}  // namespace engine::Overlay
