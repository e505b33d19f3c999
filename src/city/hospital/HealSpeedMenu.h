#pragma once

#include "city/speedup/ISpeedUpMenuLogic.h"
#include "city/ui/TipProgress.h"

namespace game {

/// The running healing, for the speed-up window. It reads the hospital's record at each call; healing cannot be
/// cancelled, so the window closes instead of calling `Cancel`.
class HealSpeedMenu : public ISpeedUpMenuLogic {
 public:
  /// The seconds that were left when the hospital's state was stored.
  float TotalTime() override;
  /// On the device clock: below 0 once the time has passed before the server's end message.
  int32_t RemainingTime() override;
  std::string ProductName() override;
  std::string ProductNum() override { return {}; }
  int32_t SpeedUpNeedGold() override { return 5; }
  void TimeOverCallBack() override;
  Task<bool> SpeedUp(int32_t propId, int32_t num) override;
  void FreeSpeedUp() override {}
  Task<bool> Cancel() override;
  int32_t FuncitonID() override { return 12; }

  /// Opens the speed-up window for the healing.
  static void Open();
};

/// The healing as the hospital's progress tip reads it.
class HospitalTipProgressBehavior : public ITipProgressBehavior {
 public:
  int32_t FunctionId() override { return 12; }
  /// 0 without a stored state.
  int32_t DataSource() override;
  void SpeedUpBtnClick() override { HealSpeedMenu::Open(); }
  void OnTimeOver() override {}
};

}  // namespace game
