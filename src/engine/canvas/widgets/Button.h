#pragma once

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

/// Writing `onClick` on any element adds one.
///
/// What a press sets going belongs to it (`PressHold`): a request that its handlers send, at once or after a wait,
/// holds the button, which takes no press and looks as it does until each such request has ended.
class Button : public Selectable, public ClickHandler {
  REFLECTED;

  /// `onClick.Raise()` runs the handlers whatever the button's state.
  Event<> onClick;
  /// For a button whose presses are each wanted while the last one's request is out, such as one that repeats a
  /// step: it is not held.
  bool keepsTakingPresses = false;
  /// How many requests its presses have sent or tried to send (`PressHold::Sending`), at once or after a wait: also
  /// one that a lost line kept from going.
  uint64_t claimsMade = 0;

  /// Held for what its presses asked for: it takes no click and looks as it does.
  bool IsHeld() const;

  void OnPointerClick(PointerEvent& event) override;

  /// Told as each press that a button takes begins and, with `after` true, once its handlers have run: for what keeps
  /// what a press chose where the button stands (a window's page). One at a time; none stops it.
  using PressWatcher = void (*)(Button& button, bool after);
  static void WatchPresses(PressWatcher watcher);
  /// When it was last shown: a button shown after the last press where it stands has just come under the pointer.
  double ShownAt() const { return shownAt_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  double shownAt_ = 0;
};

}  // namespace engine
