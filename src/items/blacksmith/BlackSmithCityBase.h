#pragma once

#include "city/buildings/CityBuildBase.h"
#include "city/ui/TipProgress.h"

namespace game {

/// The smithy in the city: its forge and its shop, and the bar of the piece in the making over it.
class BlackSmithCityBase : public CityBuildBase {
  REFLECTED;

 public:
  void SetTipProgressBehavior() override;
  void FunctionBtnClick_1() override;
  void FunctionBtnClick_2() override;
  void FunctionBtnClick_3() override;
  std::optional<std::string> GetThisLevelDetail() override;
};

/// The making job as the smithy's progress bar reads it.
class BlackSmithTipProgressBehavior : public ITipProgressBehavior {
 public:
  Ref<BlackSmithCityBase> CityBase;

  int32_t FunctionId() override;
  /// With no job in progress the making ends and 0 comes back.
  int32_t DataSource() override;
  void OnTimeOver() override;
  void SpeedUpBtnClick() override;
};

}  // namespace game
