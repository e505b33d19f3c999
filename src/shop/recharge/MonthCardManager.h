#pragma once

#include <optional>

#include "network/BaseManager.h"

namespace proto {
struct SC_FreshMonthCardInfo;
}

namespace game {

/// The month card's days and their claims, as the server last sent them.
class MonthCardManager : public BaseManager {
 public:
  /// None until the first state arrives.
  Ptr<SC_FreshMonthCardInfo> data;
  /// After each state, pushed or asked for.
  Event<const Ptr<SC_FreshMonthCardInfo>&> push_callback;

  void RefreshViewUI(const Ptr<SC_FreshMonthCardInfo>& message);
  /// None when no state came.
  Task<Ptr<SC_FreshMonthCardInfo>> Send_GetMonthCardInfo();
  /// The new state arrives as a push.
  void Send_GetReward(int32_t day);
  /// Some day can be claimed; none before the first state.
  std::optional<bool> HasClaimableDay() const;

 protected:
  void AddListener(MessageDispatcher& d) override;
};

}  // namespace game
