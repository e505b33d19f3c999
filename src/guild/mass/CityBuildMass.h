#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The rally building of the city: one function button opens the guild battle list, another asks for the armies
/// that defend the walls, whose answer comes as a push.
class CityBuildMass : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
  void FunctionBtnClick_4() override;
};

}  // namespace game
