#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The watchtower: a fire burns on it while a march is coming at the city; its own function opens the watchtower.
class CityBuildWarningTower : public CityBuildBase {
  REFLECTED;

 public:
  Ref<Node> fireEffect;

  void Locking() override;
  void Unlocking() override;
  void FunctionBtnClick_3() override;
  void WarningEffect();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
