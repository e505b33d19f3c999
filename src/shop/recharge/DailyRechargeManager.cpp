/*
 * Requests go to the game server and resume when the matching answer type arrives. The panel
 * request only hands its reply back: the stored panel and its event change solely in the handler
 * that AddListener registers, so a panel nobody asked for is kept in the same way.
 */
#include "shop/recharge/DailyRechargeManager.h"

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/shop/Recharge.h"

namespace game {

REGISTER_MANAGER(DailyRechargeManager);

namespace {
constexpr int32_t kGranted = 1;
}

void DailyRechargeManager::AddListener(MessageDispatcher& d) {
  BaseManager::AddListener(d);
  d.On<SC_OpenDailyRechargePanel>(this, &DailyRechargeManager::OnDailyPanel);
}

void DailyRechargeManager::OnDailyPanel(const Ptr<SC_OpenDailyRechargePanel>& panel) {
  dailyData = panel;
  OnDailyPanelChange.Raise();
}

Task<Ptr<SC_OpenDailyRechargePanel>> DailyRechargeManager::GetDailyPanel() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_OpenDailyRechargePanel{}, true)
                         .WithAwaiter<SC_OpenDailyRechargePanel>();
  co_return reply.Result;
}

Task<bool> DailyRechargeManager::GetDailyReward(int32_t id) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GetDailyRechargeReward{.Id = id}, true)
                         .WithAwaiter<SC_GetDailyRechargeReward>();
  // A missing reply counts as a refusal, so the caller can't tell the two apart.
  co_return reply.Result&& reply.Result->Result == kGranted;
}

}  // namespace game
