#pragma once

#include <concepts>
#include <optional>

#include "engine/input/Input.h"
#include "support/EngineTest.h"

namespace test {

/// Where a gesture happens: a path for `Find`, a node, or a point in screen pixels. A node may be an interface element
/// or a scene object with a collider.
struct Spot {
  template <std::convertible_to<std::string_view> Path>
  Spot(const Path& nodePath) : path(nodePath) {}
  Spot(engine::Ref<engine::Node> target) : node(target) {}
  Spot(engine::Vec2 screenPoint) : point(screenPoint) {}

  std::string path;
  engine::Ref<engine::Node> node;
  std::optional<engine::Vec2> point;
};

/// Acts as a player does, through the input queue and hit testing. Each gesture runs the frames it needs. One aimed at
/// a node that cannot be reached throws, saying what is in the way, which ends the test.
class ScreenTest : public EngineTest {
 public:
  /// Scrolls the target into view first, where a scroll rect can. A control that is not interactable fails too.
  void Tap(const Spot& spot);
  void LongPress(const Spot& spot, Seconds span = 1s);
  /// Taps the point where the spot is now once, and again after each gap, wherever the gap brings what: the second
  /// tap of a player's double tap lands where the first did.
  void QuickTaps(const Spot& spot, std::vector<Seconds> gaps);
  /// The same on a client too busy to keep up, whose frames each take `frame`: the taps all come during one frame,
  /// each stamped with when it was made, and are taken one event a frame after it.
  void QuickTaps(const Spot& spot, std::vector<Seconds> gaps, Seconds frame);
  /// Whether what `WhyNotTappable` says is a button's hold, which ends by itself.
  static bool IsAHold(std::string_view obstacle);
  /// Why a tap on the node would not work; empty when it would.
  std::string WhyNotTappable(const Spot& spot);
  bool CanTap(const Spot& spot) { return WhyNotTappable(spot).empty(); }
  /// Why a press at the middle of the node would not come to it were those layers not there, as a layer that takes
  /// every press and hands on those in its hole; empty when it would. What lies over it is named.
  std::string WhyNotReachableThrough(const Spot& spot, const std::vector<engine::Ref<engine::Node>>& layers);

  /// The mouse, step by step.
  void Press(const Spot& spot);
  void MoveTo(const Spot& spot);
  void Release();

  /// By an offset in screen pixels, y up. It rests before letting go, so nothing coasts.
  void Drag(const Spot& from, engine::Vec2 offset);
  /// Lets go at full speed.
  void Flick(const Spot& from, engine::Vec2 offset);
  void DragTo(const Spot& from, const Spot& to);
  /// Positive notches turn it away from the user, which scrolls towards the top.
  void Wheel(const Spot& spot, float notches);
  /// Two fingers around the spot, from one distance apart to another, in pixels.
  void Pinch(const Spot& spot, float fromDistance, float toDistance);

  /// Presses and releases it.
  void Key(engine::Key key, engine::KeyModifiers modifiers = {});
  /// Into whatever has the focus.
  void Type(std::string_view text);
  /// Taps the field and replaces what it holds.
  void Type(const Spot& field, std::string_view text);
  /// Text that the input method has not committed yet.
  void Compose(std::string_view text);

  /// The middle of the node on the screen, covered or not.
  engine::Vec2 CenterOf(const Spot& spot);
  /// Brings what lies at that point off the screen into view, as a player would by panning the scene; false where
  /// nothing can be panned. A gesture at something off the screen tries this first.
  virtual bool PanToward(engine::Vec2 /*point*/) { return false; }
  /// Posts the event and runs frames until it has been taken.
  void Send(engine::InputEvent event);

 protected:
  /// Before each press, wheel turn, key or typing that a gesture sends: the event, and the spot of the tap that it
  /// begins when the gesture is a `Tap`.
  virtual void Gesturing(const engine::InputEvent& /*event*/, const Spot* /*tap*/) {}

 private:
  struct Aim {
    engine::Vec2 point{0};
    std::string obstacle;
  };

  engine::Ref<engine::Node> NodeOf(const Spot& spot) const;
  Aim AimAt(const Spot& spot, bool needsUsable);
  engine::Vec2 Reach(const Spot& spot, bool needsUsable);
  void Sweep(engine::Vec2 offset);

  const Spot* tapping_ = nullptr;
};

}  // namespace test
