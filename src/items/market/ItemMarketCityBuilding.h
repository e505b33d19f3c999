#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The city's market: its first and third buttons open the shops.
class ItemMarketCityBuilding : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_1() override;
  void FunctionBtnClick_3() override;
  std::optional<std::string> GetThisLevelDetail() override;
};

}  // namespace game
