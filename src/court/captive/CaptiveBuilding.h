#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The prison: its own function opens the captives' window.
class CaptiveBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
};

}  // namespace game
