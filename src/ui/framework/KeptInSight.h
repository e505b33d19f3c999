#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// Marks controls that a panel laid along the screen's edge over them, such as a story's band over a battle, must
/// leave in sight: the player is told of them while the panel stands.
class KeptInSight : public Component {
  REFLECTED;

  /// The screen rectangles of what every shown control kept in sight draws now.
  static void Rects(List<Rect>& into);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

/// Narrows the panel it sits on, from the end nearer to them, so that it stands clear of the controls kept in sight
/// that it would cover; a panel that would keep less than `MinShare` of its width stays whole. Its other placing is
/// the template's.
class StandsClearOfKeptInSight : public Component {
  REFLECTED;

  /// The least share of its own width that the narrowed panel keeps.
  float MinShare = 0.5f;
  /// The room left between the panel and a control, in the canvas's units.
  float Gap = 12;

 private:
  void OnLateUpdate() override;

  bool placed_ = false;
  Vec2 templateMin_{0}, templateMax_{0};
  List<Rect> kept_;
};

}  // namespace game
