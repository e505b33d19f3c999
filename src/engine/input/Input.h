#pragma once

#include <functional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

enum class MouseButton : uint8_t { Left, Right, Middle };
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// The finger id under which the mouse's left button reports as a touch. Real fingers count from 0.
inline constexpr int kMousePointer = -1;

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};  // screen pixels from the bottom-left corner
  Vec2 delta{};     // movement in this frame
  double time = 0;  // when its phase last changed, on the frame clock (`Time::RealNow`)
};

// One thing that a device did, as the window or a test posts it.
struct InputEvent {
  enum class Kind : uint8_t {
    MouseMove,    // position
    MouseDown,    // position, button
    MouseUp,      // position, button
    Wheel,        // wheel
    TouchDown,    // position, fingerId
    TouchMove,    // position, fingerId
    TouchUp,      // position, fingerId
    KeyDown,      // key, modifiers, repeat
    KeyUp,        // key, modifiers
    Text,         // text: committed characters
    Composition,  // text: what the input method is composing, "" when it is done; cursor
    Cancel,       // the window lost focus: whatever is held is let go, without a click
  };

  Kind kind = Kind::MouseMove;
  Vec2 position{};  // screen pixels from the bottom-left corner
  MouseButton button = MouseButton::Left;
  int fingerId = 0;
  Vec2 wheel{};  // notches; y is positive away from the user, x to the right
  Key key = Key::None;
  KeyModifiers modifiers{};
  bool repeat = false;
  std::string text{};  // UTF-8
  int cursor = 0;      // in characters
  /// When the device did it, on the frame clock (`Time::RealNow`); below zero, when it is taken. A busy frame takes
  /// the events that came during it one a frame, so a tap can be taken well after it was made.
  double time = -1;
};

// The state of the devices, constant during a frame.
namespace Input {

void Post(InputEvent event);
bool HasPendingEvents();

// Turns posted events into this frame's state; the frame loop calls it. A pointer changes phase at most once a frame
// (what follows waits for the next), so code that polls sees even the quickest tap begin and end.
void BeginFrame();
void Reset();

// The mouse's left button reports as a touch, and the first finger as the mouse.
int TouchCount();
Touch GetTouch(int index);  // throws on a bad index
std::span<const Touch> Touches();

Vec2 MousePosition();
bool HasMouse();  // a real mouse was used last, so there is something that hovers
bool IsHeld(MouseButton button);
bool WasPressed(MouseButton button);
bool WasReleased(MouseButton button);
Vec2 Wheel();

bool IsHeld(Key key);
bool WasPressed(Key key);
bool WasReleased(Key key);
// Hides this frame's press from polling: Escape that left an input field must not also close the window.
void Consume(Key key);

// This frame's KeyDown (repeats included), Text and Composition events, in order.
std::span<const InputEvent> TypingEvents();

// What the platform does for text entry. Without a window the clipboard is kept in memory.
struct TextServices {
  std::function<void(bool active, Rect caret)> setTextEntry;
  std::function<std::string()> getClipboard;
  std::function<void(const std::string&)> setClipboard;
};
void SetTextServices(TextServices services);

// Turns on the input method or soft keyboard; `caret` (screen pixels) places its candidate list. Call again to move it.
void StartTextEntry(Rect caret);
void StopTextEntry();
bool IsTextEntryActive();
std::string Clipboard();
void SetClipboard(const std::string& text);

}  // namespace Input
}  // namespace engine
