#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// One animated bonus line: its description and value, flying from its start to its end as it fades.
class EffectChangeItem : public Component {
  REFLECTED;

 public:
  Ref<Image> background;
  Ref<Text> desc, value;
  Color color{1, 1, 1, 1};
  Vec3 start{0}, end{0};
  /// Its delay after the play began, in seconds.
  float stay = 0;
  /// How far up `EffectChangeAnimation::KeepClearOf` moved its path, in its parent's units.
  float shift = 0;
  /// Kept out of sight by `KeepClearOf` until it finds room; its play is paused meanwhile, for `waited` seconds so far.
  bool waiting = false;
  float waited = 0;
  /// Not yet shown, and held back with its play paused while an earlier line waits, so that the lines show in the
  /// order they were sent. A held line's wait is not counted against it.
  bool held = false;
  /// Shown at least once.
  bool appeared = false;

  void Init(std::string_view description, std::string_view amount, Color lineColor, Vec3 from, Vec3 to);
  void InitBuff(std::string_view description, Color lineColor, Vec3 from, Vec3 to);
  void UpdateAnimation(float posRate, float scaleRate, float alphaRate);
};

/// The lines of bonuses gained and lost, one after the other, when an army's bonuses change.
class EffectChangeAnimation : public Component {
  REFLECTED;

 public:
  Curve posCurve, scaleCurve, alphaCurve;
  Color addColor{0.4f, 0.85f, 0.25f, 1}, removeColor{0.8f, 0.2f, 0.2f, 1};
  /// Seconds between two lines, and that each line takes.
  float stay = 0.15f;
  float duration = 1.6f;
  Vec3 startPoint{0}, endPoint{0, 120, 0};
  /// The line template, kept hidden.
  Ref<EffectChangeItem> item;
  List<Ref<EffectChangeItem>> effects;
  List<Ref<EffectChangeItem>> removes;

  /// Each text is "description_value_kind"; the kind "Add" shows a gained bonus, anything else a lost one.
  void Play(List<std::string> contents);
  void Recycle(Ref<EffectChangeItem> line);
  bool IsPlaying() const { return !effects.empty(); }
  /// Moves the lines of the play up or down, by the least amount, so that each keeps clear of the `taken` screen
  /// rectangles and inside `room`: all together where the rest of every line's way fits, else one by one, each clear
  /// of the lines placed before it, along the rest of its way or, where that finds no room, where it stands. A line
  /// with no clear place waits out of sight, its play paused, until one opens; one that waits too long is dropped. The
  /// lines after a waiting one that have not shown yet wait with it, so that the lines show in the order sent.
  void KeepClearOf(const List<Rect>& taken, const Rect& room);

 private:
  void OnUpdate() override;
  /// The screen rectangle of the line at its full size with its path moved up by `shift` from its own: where it stands,
  /// and with `ahead` the whole way from there to its end.
  Rect ScreenRectOf(EffectChangeItem& line, float shift, bool ahead);
  static void MoveTo(EffectChangeItem& line, float shift);

  Ref<EffectChangeItem> Take();
  double _time = 0;
  /// When the lines last moved on, from which a waiting line's pause is counted.
  double _lastUpdate = 0;
  List<Ref<EffectChangeItem>> pool_;
};

namespace UIUtils {
/// Plays an army's bonuses as gained lines: its formation bonus, then the bonds and traits of its heroes.
void ShowEffectChange(const Ref<EffectChangeAnimation>& animation, const List<int>& heroes, const List<int>& soldiers);
}  // namespace UIUtils

}  // namespace game
