/*
 * Serves two reward ladders, total recharge and the week's spending, through the same helpers. A
 * panel request replaces the stored panel together with its arrival time and then raises the
 * change event; a granted claim edits that stored panel in place. The time left is computed on
 * demand from the panel and its arrival, so the two must change together.
 */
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

// Keeps a panel request's outcome, none included, with the time it came, and says that it came.
template <class Panel>
void StorePanel(Ptr<Panel>& stored, int64_t& arrival, Event<>& changed, Ptr<Panel> reply) {
  // Both values are set before the event, as a listener may ask for the remaining time at once. A
  // missing reply clears the panel, and the time left then reads 0.
  stored = std::move(reply);
  arrival = UIUtils::ClientTimeMillisecond();
  changed.Raise();
}

// A granted claim marks the tier claimed in the stored panel, when there is one, and says so with the panel.
template <class Panel, class Reward>
void StoreClaim(const Ptr<Panel>& panel, Event<const Ptr<Panel>&>& changed, const Ptr<Reward>& reply, int32_t id) {
  if (!reply || !reply->Result || !panel) return;
  for (const auto& entry : panel->Rewards) {
    if (entry && entry->Id == id) {
      entry->State = kClaimed;
      break;
    }
  }
  // Raised for a granted claim even when no entry carries the id.
  changed.Raise(panel);
}

int64_t Remaining(int32_t seconds, int64_t arrival) {
  // The panel counts in seconds, the clock in milliseconds: 90 seconds that arrived 30000 ms ago
  // leave 90000 - 30000 = 60000. kMillisecond is 64 bits wide, so the product can't overflow an
  // int32_t; past the end the result stays 0.
  return std::max<int64_t>(0, seconds * kMillisecond - (UIUtils::ClientTimeMillisecond() - arrival));
}

}  // namespace

// ---- The recharge ladder

Task<Ptr<SC_GetTotalChargePanel>> TotalRechargeManager::GetTatolRechargePanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetTotalChargePanel{}, true).WithAwaiter<SC_GetTotalChargePanel>();
  StorePanel(chargeData, chargeDataArrival, OnRechangeChange, reply.Result);
  co_return chargeData;
}

Task<Ptr<SC_GetTotalChargeReward>> TotalRechargeManager::GetTatolRechargeReward(int32_t id) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GetTotalChargeReward{.Id = id}, true)
                         .WithAwaiter<SC_GetTotalChargeReward>();
  StoreClaim(chargeData, OnRewardChange, reply.Result, id);
  co_return reply.Result;
}

int64_t TotalRechargeManager::RemainingMilliseconds() const {
  return chargeData ? Remaining(chargeData->Time, chargeDataArrival) : 0;
}

// ---- The week's spending

Task<Ptr<SC_GetWeekCostPanel>> CostRewardManager::GetWeekCostPanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetWeekCostPanel{}, true).WithAwaiter<SC_GetWeekCostPanel>();
  StorePanel(costData, costDataArrival, OnCostChange, reply.Result);
  co_return costData;
}

Task<Ptr<SC_GetWeekCostReward>> CostRewardManager::GetWeekCostReward(int32_t id) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetWeekCostReward{.Id = id}, true).WithAwaiter<SC_GetWeekCostReward>();
  StoreClaim(costData, OnRewardChange, reply.Result, id);
  co_return reply.Result;
}

int64_t CostRewardManager::RemainingMilliseconds() const {
  return costData ? Remaining(costData->Time, costDataArrival) : 0;
}

}  // namespace game
