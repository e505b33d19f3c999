#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The drill ground in the city: its level sets the formation bonuses; its ring opens the army guide and the
/// soldiers' promotion.
class DrillGroundOfCity : public CityBuildBase {
  REFLECTED;

 public:
  /// The guide's page on the army, when the loaded update offers it.
  void FunctionBtnClick_3() override;
  /// The soldiers' promotion.
  void FunctionBtnClick_4() override;
};

}  // namespace game
