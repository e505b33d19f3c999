#pragma once

#include "city/speedup/ISpeedUpMenuLogic.h"

namespace game {

class CityBuildBase;

/// The upgrade of one city building, read from the building's record at each call.
class BuildingUpLevelSpeedUpMenu : public ISpeedUpMenuLogic {
 public:
  explicit BuildingUpLevelSpeedUpMenu(Ref<CityBuildBase> cityBuildBase);

  Ref<CityBuildBase> cityBuildBase;

  float TotalTime() override;
  int32_t RemainingTime() override;
  std::string ProductName() override;
  std::string ProductNum() override { return {}; }
  int32_t SpeedUpNeedGold() override { return 0; }
  void TimeOverCallBack() override {}
  Task<bool> SpeedUp(int32_t propId, int32_t num) override;
  void FreeSpeedUp() override;
  Task<bool> Cancel() override;
  /// The building's current state: 2 while it upgrades.
  int32_t FuncitonID() override;

  /// Opens the speed-up window for the building's upgrade.
  static void OpenFor(Ref<CityBuildBase> building);

 private:
  int32_t BuildingId() const;
  Task<> SendFreeSpeedUp(int32_t id);
};

}  // namespace game
