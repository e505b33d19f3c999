#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The college: its own function opens the research window.
class CityBuildScience : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
};

}  // namespace game
