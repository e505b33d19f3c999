#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The hall of honours: it has no ring, and a tap opens the honours window.
class CityBuildAchievement : public CityBuildBase {
  REFLECTED;

 public:
  void BuildingClick() override;
};

}  // namespace game
