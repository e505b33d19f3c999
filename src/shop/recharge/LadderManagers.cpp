#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/shop/Funds.h"
#include "shop/recharge/CostRewardManager.h"
#include "shop/recharge/TotalRechargeManager.h"
#include "ui/helpers/Formats.h"

namespace game {

REGISTER_MANAGER(TotalRechargeManager);
REGISTER_MANAGER(CostRewardManager);

namespace {

constexpr int32_t kClaimed = -1;
constexpr int64_t kMillisecond = 1000;

// Marks the tier claimed in the stored panel, when there is one.
template <class Panel>
void MarkClaimed(const Ptr<Panel>& panel, int32_t id) {
  if (!panel) return;
  for (const auto& entry : panel->Rewards) {
    if (entry && entry->Id == id) {
      entry->State = kClaimed;
      return;
    }
  }
}

int64_t Remaining(int32_t seconds, int64_t arrival) {
  return std::max<int64_t>(0, seconds * kMillisecond - (UIUtils::ClientTimeMillisecond() - arrival));
}

}  // namespace

// ---- The recharge ladder

Task<Ptr<SC_GetTotalChargePanel>> TotalRechargeManager::GetTatolRechargePanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetTotalChargePanel{}, true).WithAwaiter<SC_GetTotalChargePanel>();
  chargeData = reply.Result;
  chargeDataArrival = UIUtils::ClientTimeMillisecond();
  OnRechangeChange.Raise();
  co_return chargeData;
}

Task<Ptr<SC_GetTotalChargeReward>> TotalRechargeManager::GetTatolRechargeReward(int32_t id) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GetTotalChargeReward{.Id = id}, true)
                         .WithAwaiter<SC_GetTotalChargeReward>();
  if (reply.Result && reply.Result->Result && chargeData) {
    MarkClaimed(chargeData, id);
    OnRewardChange.Raise(chargeData);
  }
  co_return reply.Result;
}

int64_t TotalRechargeManager::RemainingMilliseconds() const {
  return chargeData ? Remaining(chargeData->Time, chargeDataArrival) : 0;
}

// ---- The week's spending

Task<Ptr<SC_GetWeekCostPanel>> CostRewardManager::GetWeekCostPanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetWeekCostPanel{}, true).WithAwaiter<SC_GetWeekCostPanel>();
  costData = reply.Result;
  costDataArrival = UIUtils::ClientTimeMillisecond();
  OnCostChange.Raise();
  co_return costData;
}

Task<Ptr<SC_GetWeekCostReward>> CostRewardManager::GetWeekCostReward(int32_t id) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetWeekCostReward{.Id = id}, true).WithAwaiter<SC_GetWeekCostReward>();
  if (reply.Result && reply.Result->Result && costData) {
    MarkClaimed(costData, id);
    OnRewardChange.Raise(costData);
  }
  co_return reply.Result;
}

int64_t CostRewardManager::RemainingMilliseconds() const {
  return costData ? Remaining(costData->Time, costDataArrival) : 0;
}

}  // namespace game
