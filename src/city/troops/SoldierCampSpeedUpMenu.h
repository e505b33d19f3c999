#pragma once

#include "city/speedup/ISpeedUpMenuLogic.h"

namespace game {

class SoldierCamp;

/// The running batch of one training camp, for the speed-up window; read from the camp's record at each call.
class SoldierCampSpeedUpMenu : public ISpeedUpMenuLogic {
 public:
  explicit SoldierCampSpeedUpMenu(int32_t soldierCampId);

  Ptr<SoldierCamp> _soldierCamp;
  std::string soldierName;
  int32_t num = 0;

  /// The batch's duration without bonuses.
  float TotalTime() override;
  int32_t RemainingTime() override;
  std::string ProductName() override;
  std::string ProductNum() override;
  int32_t SpeedUpNeedGold() override { return 0; }
  void TimeOverCallBack() override {}
  Task<bool> SpeedUp(int32_t propId, int32_t count) override;
  /// Training has no free finish.
  void FreeSpeedUp() override {}
  Task<bool> Cancel() override;
  int32_t FuncitonID() override { return 4; }

  /// Opens the speed-up window for the camp on that land.
  static void OpenFor(int32_t soldierCampId);
};

}  // namespace game
