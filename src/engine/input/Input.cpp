/*
 * Turns posted device events into a state that polling code can read for one frame. Post only
 * appends to a queue; BeginFrame clears what belonged to the last frame, then applies events in
 * order until one would hide a change already made in this frame. The mouse's left button and the
 * fingers share one list of touches, and the list's first entry also moves the mouse position.
 * Text services are kept apart from this state and survive a Reset.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "engine/core/Error.h"
#include "engine/scene/Time.h"

namespace engine::Input {
namespace {

using Kind = InputEvent::Kind;

template <class Id, size_t N>
struct Switches {
  // `held` lasts across frames, while `pressed` and `released` record changes and last for one.
  // All three are indexed by the enum's value, so N must be larger than any id passed in.
  std::bitset<N> held, pressed, released;

  void Set(Id id, bool down) {
    const auto i = static_cast<size_t>(id);
    // A KeyDown for a key that is already held stops here, so key repeat adds no new press.
    if (held.test(i) == down) return;
    held.set(i, down);
    (down ? pressed : released).set(i);
  }
  bool Changed(Id id) const { return (pressed | released).test(static_cast<size_t>(id)); }
  void ReleaseAll() {
    released |= held;
    held.reset();
  }
  void NextFrame() {
    pressed.reset();
    released.reset();
  }
};

struct State {
  /// Events posted and not applied yet. A vector keeps its storage as events come and go, where a deque allocates
  /// a block every few events: a finger dragging posts one a frame.
  std::vector<InputEvent> queue;
  std::vector<Touch> touches;
  std::vector<InputEvent> typing;
  Switches<MouseButton, 3> buttons;
  Switches<Key, static_cast<size_t>(Key::Count)> keys;
  Vec2 mouse{};
  Vec2 wheel{};
  bool hasMouse = false;
  bool textEntry = false;
  std::string clipboard;
};

State state;
TextServices services;

bool IsOver(const Touch& touch) { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }
bool ChangedPhase(const Touch& touch) { return touch.phase == TouchPhase::Began || IsOver(touch); }

Touch* FindTouch(int fingerId) {
  auto found = std::ranges::find(state.touches, fingerId, &Touch::fingerId);
  return found == state.touches.end() ? nullptr : &*found;
}

bool ChangedPhase(int fingerId) {
  const Touch* touch = FindTouch(fingerId);
  return touch && ChangedPhase(*touch);
}

// Whether applying the event now would hide something that has already happened in this frame.
bool MustWait(const InputEvent& event) {
  // With a TouchDown and TouchUp of one finger queued together, the first frame applies the down
  // and the phase becomes Began, so the up waits. The next frame resets the phase to Stationary
  // and the up goes through. Keys do not wait: a down and an up in one frame set both `pressed`
  // and `released` and leave the key not held.
  switch (event.kind) {
    case Kind::MouseMove: return ChangedPhase(kMousePointer);
    case Kind::MouseDown:
    // Typing is delivered after the pointers are followed, so a press taken in the same frame
    // could move the focus first and send the earlier text to the wrong node.
    case Kind::MouseUp: return state.buttons.Changed(event.button) || !state.typing.empty();
    case Kind::TouchDown:
    case Kind::TouchUp: return ChangedPhase(event.fingerId) || !state.typing.empty();
    case Kind::TouchMove: return ChangedPhase(event.fingerId);
    case Kind::Cancel: return std::ranges::any_of(state.touches, [](const Touch& t) { return ChangedPhase(t); });
    default: return false;
  }
}

void Move(int fingerId, Vec2 position) {
  Touch* touch = FindTouch(fingerId);
  if (!touch || touch->position == position) return;
  // Moves add up within a frame: from x 10 to 14 and then to 20 gives a delta of 10.
  touch->delta += position - touch->position;
  touch->position = position;
  touch->phase = TouchPhase::Moved;
  if (touch == &state.touches.front()) state.mouse = position;
}

void Press(int fingerId, Vec2 position, double made) {
  if (FindTouch(fingerId)) return;
  state.touches.push_back({.fingerId = fingerId, .position = position, .time = made});
  // Later fingers are touches only; the first one alone presses the left button.
  if (state.touches.size() > 1) return;
  state.mouse = position;
  state.buttons.Set(MouseButton::Left, true);
}

void Release(int fingerId, Vec2 position, double made) {
  // Moving first puts the last stretch into the delta; Ended then replaces the Moved that this may
  // set.
  Move(fingerId, position);
  if (Touch* touch = FindTouch(fingerId)) {
    touch->phase = TouchPhase::Ended;
    touch->time = made;
  }
  // The button goes up with the last finger: with 0 and 1 down, lifting 0 leaves it held until 1
  // lifts too.
  if (std::ranges::all_of(state.touches, IsOver)) state.buttons.Set(MouseButton::Left, false);
}

void MoveMouse(Vec2 position) {
  state.hasMouse = true;
  state.mouse = position;
}

void Apply(InputEvent event) {
  // Never later than now: a stamp from another clock must not put a press in the future.
  const double made = event.time >= 0 ? std::min(event.time, Time::RealNow()) : Time::RealNow();
  switch (event.kind) {
    case Kind::MouseMove:
      MoveMouse(event.position);
      Move(kMousePointer, event.position);
      break;
    case Kind::MouseDown:
    case Kind::MouseUp:
      MoveMouse(event.position);
      if (event.button != MouseButton::Left) {
        state.buttons.Set(event.button, event.kind == Kind::MouseDown);
      } else {
        (event.kind == Kind::MouseDown ? Press : Release)(kMousePointer, event.position, made);
      }
      break;
    case Kind::Wheel: state.wheel += event.wheel; break;
    case Kind::TouchDown:
      state.hasMouse = false;
      Press(event.fingerId, event.position, made);
      break;
    case Kind::TouchMove: Move(event.fingerId, event.position); break;
    case Kind::TouchUp: Release(event.fingerId, event.position, made); break;
    case Kind::KeyDown:
      state.keys.Set(event.key, true);
      state.typing.push_back(std::move(event));
      break;
    case Kind::KeyUp: state.keys.Set(event.key, false); break;
    case Kind::Text:
    case Kind::Composition: state.typing.push_back(std::move(event)); break;
    case Kind::Cancel:
      // The touches stay listed for this frame so that whoever follows them sees Canceled; the
      // next BeginFrame removes them.
      for (Touch& touch : state.touches) touch.phase = TouchPhase::Canceled;
      state.buttons.ReleaseAll();
      state.keys.ReleaseAll();
      break;
  }
}

}  // namespace

void Post(InputEvent event) { state.queue.push_back(std::move(event)); }
bool HasPendingEvents() { return !state.queue.empty(); }

void BeginFrame() {
  // Finished touches have had their frame and go first, because the loop below overwrites the
  // phase that marks them.
  std::erase_if(state.touches, IsOver);
  for (Touch& touch : state.touches) {
    touch.phase = TouchPhase::Stationary;
    touch.delta = {};
  }
  state.typing.clear();
  state.buttons.NextFrame();
  state.keys.NextFrame();
  state.wheel = {};
  // An event that must wait for the next frame holds back those behind it. Applying one may post another; those
  // applied leave the queue even when one throws, so that none is applied twice.
  struct Applied {
    size_t count = 0;
    ~Applied() { state.queue.erase(state.queue.begin(), state.queue.begin() + static_cast<std::ptrdiff_t>(count)); }
  } applied;
  while (applied.count < state.queue.size() && !MustWait(state.queue[applied.count])) {
    // Counted before Apply can throw, and moved out because a Post in the meantime may reallocate
    // the queue.
    InputEvent event = std::move(state.queue[applied.count++]);
    Apply(std::move(event));
  }
}

void Reset() {
  // This must come first: the flag it checks is part of the state cleared next, and the platform
  // would not be told to stop.
  StopTextEntry();
  state = {};
}

int TouchCount() { return static_cast<int>(state.touches.size()); }
std::span<const Touch> Touches() { return state.touches; }

Touch GetTouch(int index) {
  if (index < 0 || index >= TouchCount()) throw IndexError("no touch " + std::to_string(index));
  return state.touches[index];
}

Vec2 MousePosition() { return state.mouse; }
bool HasMouse() { return state.hasMouse; }
bool IsHeld(MouseButton button) { return state.buttons.held.test(static_cast<size_t>(button)); }
bool WasPressed(MouseButton button) { return state.buttons.pressed.test(static_cast<size_t>(button)); }
bool WasReleased(MouseButton button) { return state.buttons.released.test(static_cast<size_t>(button)); }
Vec2 Wheel() { return state.wheel; }

bool IsHeld(Key key) { return state.keys.held.test(static_cast<size_t>(key)); }
bool WasPressed(Key key) { return state.keys.pressed.test(static_cast<size_t>(key)); }
bool WasReleased(Key key) { return state.keys.released.test(static_cast<size_t>(key)); }
// Only the press is hidden; IsHeld, WasReleased and the typing events still report the key.
void Consume(Key key) { state.keys.pressed.reset(static_cast<size_t>(key)); }
std::span<const InputEvent> TypingEvents() { return state.typing; }

void SetTextServices(TextServices newServices) { services = std::move(newServices); }

void StartTextEntry(Rect caret) {
  state.textEntry = true;
  if (services.setTextEntry) services.setTextEntry(true, caret);
}

void StopTextEntry() {
  if (std::exchange(state.textEntry, false) && services.setTextEntry) services.setTextEntry(false, {});
}

bool IsTextEntryActive() { return state.textEntry; }
std::string Clipboard() { return services.getClipboard ? services.getClipboard() : state.clipboard; }

void SetClipboard(const std::string& text) {
  if (services.setClipboard) {
    services.setClipboard(text);
  } else {
    state.clipboard = text;
  }
}

}  // namespace engine::Input
