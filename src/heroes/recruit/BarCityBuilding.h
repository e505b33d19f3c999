#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The tavern: its own function is the card draws.
class BarCityBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
};

}  // namespace game
