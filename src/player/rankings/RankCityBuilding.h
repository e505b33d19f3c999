#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The board of honour in the city: tapping it opens the rankings at their first board.
class RankCityBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void BuildingClick() override;
};

}  // namespace game
