#pragma once

#include <optional>
#include <span>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// The screen's edges that a layer of controls keeps for itself, such as a HUD's bars and columns. Scene cameras keep
/// what they focus on inside the rest, the free area, so that no label they show needs to sit under a control.
/// Each list names the controls along one edge; a hidden control keeps nothing, and one that slides away keeps only
/// what is still on the screen.
class SafeArea : public Component {
  REFLECTED;

  List<Ref<Node>> top, bottom, left, right;

  /// In screen pixels, from each edge of the screen to the far side of the controls along it.
  Insets ScreenInsets() const;
  /// Of every enabled safe area together.
  static Insets Current();
  /// The part of the screen that no enabled safe area keeps, in screen pixels (y up).
  static Rect FreeRect();
  /// The screen rectangles of what every control of every enabled safe area draws now; one that draws nothing has none.
  static List<Rect> Controls();
  /// The same into a list kept by the caller, which grows only when there are more controls than it has room for.
  static void Controls(List<Rect>& into);
  /// The screen rectangle around what `node` and its shown children draw; none when they draw nothing.
  static std::optional<Rect> DrawnRect(const Ref<Node>& node);
  /// The shortest shift, in screen pixels, that takes a label clear of every obstacle while it stays by what it names
  /// (at most half its width sideways and two of its heights up or down) and whole on `screen`; none when no such
  /// shift exists. No shift for a label that lies clear already, on the screen or not.
  static std::optional<Vec2> ClearShift(const Rect& label, std::span<const Rect> obstacles, const Rect& screen);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
