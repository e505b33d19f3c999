#pragma once

#include "city/buildings/CityBuildBase.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

/// The city wall: a gate house in front of the city and the wall behind it, and its own function opens the defence.
class WallOfCity : public CityBuildBase {
  REFLECTED;

 public:
  /// The back piece, drawn behind the city.
  Ref<SpriteRenderer> backPic;

  /// The base's refresh, then the back piece of the level, or of the highest lower level that has one.
  void Refresh() override;
  void FunctionBtnClick_3() override;
};

}  // namespace game
