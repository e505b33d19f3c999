#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The guild hall of the city: its function button enters the guild, or the join window without one.
class CityBuildGang : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;
};

}  // namespace game
