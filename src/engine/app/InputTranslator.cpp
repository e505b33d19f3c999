/*
 * Translates SDL's mouse, wheel, touch, key and text events into the engine's InputEvent, and
 * converts positions both ways. Positions rest on the size and scale last given to SetSurface, so
 * it must be called again when the window changes, before further events are translated. Fingers
 * are the state kept between events: a touch-down claims a slot, a touch-up frees it and Cancel
 * empties the list.
 */
#include "engine/app/InputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// clang-format off
constexpr std::pair<SDL_Keycode, Key> kNamedKeys[] = {
    {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
    {SDLK_TAB, Key::Tab}, {SDLK_SPACE, Key::Space}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},
    {SDLK_INSERT, Key::Insert}, {SDLK_HOME, Key::Home}, {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down},
    {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RSHIFT, Key::RightShift},
    {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},
    {SDLK_LALT, Key::LeftAlt}, {SDLK_RALT, Key::RightAlt},
    {SDLK_BACKQUOTE, Key::BackQuote}, {SDLK_MINUS, Key::Minus}, {SDLK_EQUALS, Key::Equals},
    {SDLK_COMMA, Key::Comma}, {SDLK_PERIOD, Key::Period}, {SDLK_SLASH, Key::Slash},
};
// clang-format on

Key KeyAfter(Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); }

// Letters, digits and function keys are mapped by distance, so Key must list each of these runs
// without gaps and in SDL's order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. The table comes
// next, and the key's position last.
Key ToKey(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return KeyAfter(Key::A, key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return KeyAfter(Key::Digit0, key.sym - SDLK_0);
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return KeyAfter(Key::F1, key.sym - SDLK_F1);
  for (const auto& [code, named] : kNamedKeys) {
    if (code == key.sym) return named;
  }
  // On a layout without Latin letters, short cuts such as paste go by the key's place.
  if (key.sym > SDLK_DELETE && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    // A Cyrillic layout reports a code far above SDLK_DELETE for the key at the place of V; its
    // scancode is 21 past that of A, which gives Key::A + 21.
    return KeyAfter(Key::A, key.scancode - SDL_SCANCODE_A);
  }
  return Key::None;
}

std::optional<InputEvent> TranslateKey(const SDL_KeyboardEvent& event) {
  const Key key = ToKey(event.keysym);
  if (key == Key::None) return std::nullopt;
  const auto held = [&](int modifier) { return (event.keysym.mod & modifier) != 0; };
  return InputEvent{.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp,
                    .key = key,
                    .modifiers = {.shift = held(KMOD_SHIFT), .control = held(KMOD_CTRL), .alt = held(KMOD_ALT)},
                    .repeat = event.repeat != 0};
}

std::optional<MouseButton> ToButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

void InputTranslator::SetSurface(Vec2 sizeInPixels, float pixelsPerPoint) {
  size_ = sizeInPixels;
  pixelsPerPoint_ = pixelsPerPoint;
}

std::optional<InputEvent> InputTranslator::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return InputEvent{.kind = Kind::MouseMove, .position = ToScreen(event.motion.x, event.motion.y)};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto button = ToButton(event.button.button);
      if (!button) return std::nullopt;
      return InputEvent{.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                        .position = ToScreen(event.button.x, event.button.y),
                        .button = *button};
    }
    case SDL_MOUSEWHEEL: return InputEvent{.kind = Kind::Wheel, .wheel = {event.wheel.preciseX, event.wheel.preciseY}};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return TranslateFinger(event.tfinger);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(event.key);
    case SDL_TEXTINPUT: return InputEvent{.kind = Kind::Text, .text = event.text.text};
    case SDL_TEXTEDITING:
      return InputEvent{.kind = Kind::Composition, .text = event.edit.text, .cursor = std::max(event.edit.start, 0)};
    case SDL_TEXTEDITING_EXT: {
      InputEvent input{
          .kind = Kind::Composition, .text = event.editExt.text, .cursor = std::max(event.editExt.start, 0)};
      SDL_free(event.editExt.text);  // this event's text is the receiver's to free
      return input;
    }
    default: return std::nullopt;
  }
}

InputEvent InputTranslator::Cancel() {
  // Motion and release of a finger that was down are then ignored by TranslateFinger until it
  // touches again.
  fingers_.clear();
  return {.kind = Kind::Cancel};
}

// The same flip as in ToScreen, undone for a rectangle: its top edge in pixels becomes its y in
// points. With a height of 1440 and 2 pixels per point, y 200 and height 30 give (1440 - 200 - 30)
// / 2 = 605.
Rect InputTranslator::ToWindow(Rect pixels) const {
  return {pixels.x / pixelsPerPoint_, (size_.y - pixels.y - pixels.height) / pixelsPerPoint_,
          pixels.width / pixelsPerPoint_, pixels.height / pixelsPerPoint_};
}

// The middle of the point, so that the window's first and last rows both lie on the screen.
Vec2 InputTranslator::ToScreen(int x, int y) const {
  // With 720 rows at 2 pixels per point, row 0 lands at 1440 - 1 = 1439 and row 719 at 1440 - 1439
  // = 1.
  return {(static_cast<float>(x) + 0.5f) * pixelsPerPoint_, size_.y - (static_cast<float>(y) + 0.5f) * pixelsPerPoint_};
}

std::optional<InputEvent> InputTranslator::TranslateFinger(const SDL_TouchFingerEvent& finger) {
  // A touch pad moves the mouse; its fingers are not on the screen. Only a running video system knows the devices
  // (asking without one crashes), and an event made up in a test comes from no device.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    const SDL_TouchDeviceType device = SDL_GetTouchDeviceType(finger.touchId);
    if (device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
      return std::nullopt;
  }

  auto place = std::ranges::find(fingers_, finger.fingerId);
  if (place == fingers_.end()) {
    if (finger.type != SDL_FINGERDOWN) return std::nullopt;
    // The lowest free slot is reused, so numbers stay small: if fingers 0 and 1 are down and 0
    // lifts, the next touch becomes 0 while 1 keeps its number.
    place = std::ranges::find_if(fingers_, [](const auto& held) { return !held; });
    // Growing the list can move it, so the iterator is taken anew from emplace.
    if (place == fingers_.end()) place = fingers_.emplace(place);
    *place = finger.fingerId;
  }
  // The slot is emptied but not removed, so place still gives this finger's number below and the
  // other fingers keep theirs.
  if (finger.type == SDL_FINGERUP) place->reset();
  // SDL gives touch positions as fractions of the window from its top-left corner, so the scale in
  // points plays no part: y 0.25 on a height of 1440 becomes 1080.
  return InputEvent{.kind = finger.type == SDL_FINGERDOWN ? Kind::TouchDown
                            : finger.type == SDL_FINGERUP ? Kind::TouchUp
                                                          : Kind::TouchMove,
                    .position = {finger.x * size_.x, (1 - finger.y) * size_.y},
                    .fingerId = static_cast<int>(place - fingers_.begin())};
}

}  // namespace engine
