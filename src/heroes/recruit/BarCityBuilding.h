#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The tavern: its own functions are the card draws and the hero party.
class BarCityBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
  void FunctionBtnClick_4() override;
};

}  // namespace game
