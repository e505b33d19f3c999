#pragma once

#include "city/research/ScienceBlockData.h"
#include "city/speedup/ISpeedUpMenuLogic.h"
#include "config/Fwd.h"

namespace game {

/// The research under way, for the speed-up window. The completion is told true once when the research is done, and
/// false after a cancel or a speed-up that leaves it running.
class ScienceSpeedUpMenu : public ISpeedUpMenuLogic {
 public:
  ScienceSpeedUpMenu(Ptr<ScienceBlockData> item, Callback<void(bool)> complete);

  Ptr<ScienceBlockData> scienceData;
  Maybe<const ScienceLevelDefine> nextLevelDefine;
  Callback<void(bool)> complete;

  float TotalTime() override;
  int32_t RemainingTime() override;
  std::string ProductName() override;
  std::string ProductNum() override;
  int32_t SpeedUpNeedGold() override { return RemainingTime(); }
  void TimeOverCallBack() override;
  Task<bool> SpeedUp(int32_t propId, int32_t num) override;
  void FreeSpeedUp() override;
  Task<bool> Cancel() override;
  int32_t FuncitonID() override { return 5; }
};

}  // namespace game
