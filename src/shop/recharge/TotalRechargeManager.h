#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_GetTotalChargePanel;
struct SC_GetTotalChargeReward;
}  // namespace proto

namespace game {

/// The recharge ladder of the event: what was recharged and each tier's state, as the last panel said.
class TotalRechargeManager : public BaseManager {
 public:
  /// The last panel; none before the first and after a request that got none.
  Ptr<SC_GetTotalChargePanel> chargeData;
  /// When it arrived, in milliseconds of the server clock: its `Time` counts from then.
  int64_t chargeDataArrival = 0;
  /// After a granted claim, with the stored panel.
  Event<const Ptr<SC_GetTotalChargePanel>&> OnRewardChange;
  /// After every panel request.
  Event<> OnRechangeChange;

  Task<Ptr<SC_GetTotalChargePanel>> GetTatolRechargePanel();
  /// None without a reply. A granted one marks the tier claimed in the stored panel.
  Task<Ptr<SC_GetTotalChargeReward>> GetTatolRechargeReward(int32_t id);
  /// What is left of the stored panel's period, counted from its arrival; 0 without a panel.
  int64_t RemainingMilliseconds() const;
};

}  // namespace game
