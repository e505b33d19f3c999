#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_GetWeekCostPanel;
struct SC_GetWeekCostReward;
}  // namespace proto

namespace game {

/// The week's spending ladder: what was spent this week and each tier's state, as the last panel said.
class CostRewardManager : public BaseManager {
 public:
  /// The last panel; none before the first and after a request that got none.
  Ptr<SC_GetWeekCostPanel> costData;
  /// When it arrived, in milliseconds of the server clock: its `Time` counts from then.
  int64_t costDataArrival = 0;
  /// After a granted claim, with the stored panel.
  Event<const Ptr<SC_GetWeekCostPanel>&> OnRewardChange;
  /// After every panel request.
  Event<> OnCostChange;

  Task<Ptr<SC_GetWeekCostPanel>> GetWeekCostPanel();
  /// None without a reply. A granted one marks the tier claimed in the stored panel.
  Task<Ptr<SC_GetWeekCostReward>> GetWeekCostReward(int32_t id);
  int64_t RemainingMilliseconds() const;
};

}  // namespace game
