#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class SpriteAnimation;

/// Switches between numbered sprite effects, of which the world map's city markers show one at a time.
class CityEffectCtrl : public Component {
  REFLECTED;

 public:
  /// Numbered from 1 in this order.
  List<Ref<SpriteAnimation>> animation;

  /// Shows and plays effect `effectId` and stops and hides the others; 0, or a number past the list, hides all.
  void InitEffect(int effectId);
};

}  // namespace game
