#pragma once

#include "city/ui/TipProgress.h"

namespace game {

/// The research under way, as the college's progress tip reads it.
class TipProgressScience : public ITipProgressBehavior {
 public:
  explicit TipProgressScience(Ref<CityBuildBase> cityBuild) : cityBuild(std::move(cityBuild)) {}

  int32_t FunctionId() override { return 5; }
  /// Whole seconds; 0 when nothing is researched.
  int32_t DataSource() override;
  /// The research window on the technology under way.
  void SpeedUpBtnClick() override;
  void OnTimeOver() override {}

 private:
  Ref<CityBuildBase> cityBuild;
};

}  // namespace game
