#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// A training camp: its batch in training shows as its progress tip, and its own function opens its training window.
class SoldierCampBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void SetTipProgressBehavior() override;
  void FunctionBtnClick_3() override;
};

}  // namespace game
