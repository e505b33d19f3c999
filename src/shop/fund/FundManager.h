#pragma once

#include "network/BaseManager.h"

namespace proto {
struct SC_BuyFund;
struct SC_GetFundPanel;
struct SC_GetFundReward;
}  // namespace proto

namespace game {

/// The growth fund: whether it was bought, each milestone's state and the time left, as the last panel said.
class FundManager : public BaseManager {
 public:
  /// The last panel; none before the first and after a request that got none.
  Ptr<SC_GetFundPanel> fundData;
  /// When it arrived, in milliseconds of the server clock: its `Time` counts from then.
  int64_t fundDataArrival = 0;
  /// After a granted claim, with the stored panel.
  Event<const Ptr<SC_GetFundPanel>&> OnRewardChange;

  Task<Ptr<SC_GetFundPanel>> GetFundPanel();
  /// None without a reply. A granted one marks the milestone claimed in the stored panel.
  Task<Ptr<SC_GetFundReward>> GetFundReward(int32_t id);
  Task<Ptr<SC_BuyFund>> BuyFund();
  /// What is left of the stored panel's time, counted from its arrival; 0 without a panel.
  int64_t RemainingMilliseconds() const;
};

}  // namespace game
