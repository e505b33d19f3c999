#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// The watchtower: a fire burns on it while an attack warning is held.
class CityBuildWarningTower : public CityBuildBase {
  REFLECTED;

 public:
  /// The alarm; optional.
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
