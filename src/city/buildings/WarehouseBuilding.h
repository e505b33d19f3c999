#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The warehouse: its own function shows what the stores hold and protect.
class WarehouseBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
};

}  // namespace game
