#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_OpenDailyRechargePanel;
}

namespace game {

/// The daily recharge event: what was recharged today and each day's tier, as the server last sent them.
class DailyRechargeManager : public BaseManager {
 public:
  /// None until the first panel; each one replaces it whole.
  Ptr<SC_OpenDailyRechargePanel> dailyData;
  /// After every panel, asked for or not.
  Event<> OnDailyPanelChange;

  void OnDailyPanel(const Ptr<SC_OpenDailyRechargePanel>& panel);
  /// None when no panel came.
  Task<Ptr<SC_OpenDailyRechargePanel>> GetDailyPanel();
  /// Whether the tier's reward was granted.
  Task<bool> GetDailyReward(int32_t id);

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
