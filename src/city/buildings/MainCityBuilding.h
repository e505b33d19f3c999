#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The town hall: its own functions post heroes to the city's buildings and show the empire at a glance.
class MainCityBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
  void FunctionBtnClick_4() override;
};

}  // namespace game
