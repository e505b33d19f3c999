#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/PressContext.h"

namespace engine {

class Button;
class Node;

/// Something that a press of a button asked for, a request as a rule, and that the button waits for: while one is
/// open, the button takes no press. It ends when told or when it goes, so whoever keeps it ends the hold.
class PressClaim {
 public:
  PressClaim(Ref<Button> button, uint64_t press, std::string what);
  ~PressClaim();
  PressClaim(const PressClaim&) = delete;
  PressClaim& operator=(const PressClaim&) = delete;

  void End();
  bool IsOpen() const { return open_; }
  const std::string& What() const { return what_; }
  Ref<Button> Owner() const { return button_; }
  uint64_t Press() const { return press_; }

 private:
  Ref<Button> button_;
  uint64_t press_;
  std::string what_;
  bool open_ = true;
};

/// A press holds its own button until what it asked for has ended, and a control takes no press for a moment after it
/// has come under the place of the last press, moved there or changed what it reads: a quick second tap so lands on
/// nothing, rather than on the control that took the first one's place.
namespace PressHold {

/// How long a button still takes no press after its last claim ended, and a control that took the place of the last
/// press's: long enough for a double tap, and for the player to see what the window shows now.
inline constexpr double kSettleSeconds = 0.5;

/// Claims the button of the press at work for `what`; none outside a press.
Ptr<PressClaim> Claim(std::string what);
/// The press at work sends a request, or tries to where the line is down: its button counts it (`claimsMade`).
void Sending();
/// Why the button would take no press at that screen point made at that time (on the frame clock; none: now), however
/// late it is taken; empty when it would.
std::string WhyRefused(const Button& button, Vec2 screenPoint, std::optional<double> madeAt = std::nullopt);
/// Whether the button holds for claims of its own, or in the moment after they ended.
bool Holds(const Button& button);
/// Whether something that a press of the button asked for is still open.
bool AwaitsAnswer(const Button& button);
/// Why a tap at that screen point on the scene behind the windows (the map, the city) would land on nothing now: it
/// comes where the last press was, within that press's moment, so it is the second tap of a double tap whose first
/// took its button away; empty when the scene may take it.
std::string WhyRefusedBeneath(Vec2 screenPoint, std::optional<double> madeAt = std::nullopt);
/// Why a press at that screen point would land on nothing now, whatever control lies there: the button of the last
/// press has gone from under that point (its window closed or hid) within that press's moment, so that what lies
/// there was uncovered under the finger of a double tap. Empty when it may take the press.
std::string WhyUncovered(Vec2 screenPoint, std::optional<double> madeAt = std::nullopt);
/// Tells that the button is no longer shown (hidden, or going with its window).
void Went(const Button& button);
/// The window under that root has closed (gone to a pool, or away): each press of a button in it is over. What it
/// asked for holds the button no more, and what its flows send from now on is no press's: a box shown again from a pool
/// takes presses as a new one does, and a scene that such a press led into asks on its own behalf.
void EndPressesIn(const Node& window);
/// The button takes a press at that point: what its handlers set going belongs to the press returned.
/// A press made at a time when the rule said no is told as a breach, however late it is taken.
PressContext Take(Button& button, Vec2 screenPoint, std::optional<double> madeAt = std::nullopt);

/// What broke the rule since the last call: a button that sent while an earlier request of its own was out, or a
/// press taken by a control that had just come under the pointer. Each names the button and both requests.
std::vector<std::string> TakeBreaches();

}  // namespace PressHold
}  // namespace engine
