#pragma once

#include "city/speedup/ISpeedUpMenuLogic.h"
#include "city/speedup/SpeedUpWindow.h"

namespace proto {
struct SC_PushArmyOne;
}

namespace game {

/// One march of the player's as the speed-up window sees it. It keeps its own copy of the march, so that the time
/// left falls with the clock whatever the map shows meanwhile.
class ArmySpeedUpMenu : public ISpeedUpMenuLogic {
 public:
  /// Below this many seconds left a speed-up is not worth sending.
  static constexpr int kLeastSeconds = 10;
  static constexpr int kTownFunction = 23, kMarchFunction = 18;

  explicit ArmySpeedUpMenu(const SC_PushArmyOne& moveArmy);

  Ptr<SC_PushArmyOne> armyData;
  /// Real seconds since start-up when `armyData` was last set.
  double timeFlag = 0;

  float TotalTime() override;
  int32_t RemainingTime() override;
  std::string ProductName() override;
  std::string ProductNum() override { return {}; }
  int32_t SpeedUpNeedGold() override { return 0; }
  void TimeOverCallBack() override {}
  Task<bool> SpeedUp(int32_t propId, int32_t num) override;
  void FreeSpeedUp() override {}
  Task<bool> Cancel() override;
  int32_t FuncitonID() override;
  bool TakesSpeedUps() override;
};

/// The speed-up window of a march, with where the march goes.
class ArmySpeedUpWindow : public SpeedUpWindow {
  REFLECTED;

 public:
  Ref<Text> targetName, targetPos, fightVal;

  void Show(Ptr<ISpeedUpMenuLogic> menu, const std::string& target, const std::string& position,
            const std::string& fight);
  void OnClick_OpenDescription();
  void OnClick_CloseWindow();
};

}  // namespace game
