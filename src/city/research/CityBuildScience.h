#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The college: its own function opens the research window, and its progress tip shows the research under way.
class CityBuildScience : public CityBuildBase {
  REFLECTED;

 public:
  void SetTipProgressBehavior() override;
  void FunctionBtnClick_3() override;
};

}  // namespace game
