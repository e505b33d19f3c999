#include "engine/canvas/widgets/Button.h"

#include "engine/canvas/widgets/PressHold.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

COMPONENT(Button, Selectable, FIELDS(onClick, keepsTakingPresses));
static const ImpliedComponent implied("Button", {"onClick"});

namespace {
Button::PressWatcher pressWatcher = nullptr;
}  // namespace

void Button::WatchPresses(PressWatcher watcher) { pressWatcher = watcher; }

bool Button::IsHeld() const { return PressHold::Holds(*this); }

void Button::OnEnable() {
  Selectable::OnEnable();
  shownAt_ = Time::RealNow();
}

void Button::OnDisable() {
  Selectable::OnDisable();
  PressHold::Went(*this);
}

void Button::OnPointerClick(PointerEvent& event) {
  // Judged as of when the tap was made: a busy frame may take the second tap of a double tap after the first one's
  // answer, although it was made while that was still out.
  if (!IsUsable() || !PressHold::WhyRefused(*this, event.position, event.time).empty()) return;
  const PressScope press(PressHold::Take(*this, event.position, event.time));
  // Read once: a handler may set another.
  const PressWatcher watcher = pressWatcher;
  if (watcher) watcher(*this, false);
  onClick.Raise();
  if (watcher) watcher(*this, true);
}

}  // namespace engine
