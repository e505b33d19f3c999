/*
 * Holds the last month card state from the server and passes it on. A push is stored and raised
 * through push_callback; a requested state is stored and returned to the caller, who draws it.
 */
#include "shop/recharge/MonthCardManager.h"

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/shop/Recharge.h"

namespace game {

REGISTER_MANAGER(MonthCardManager);

namespace {
constexpr int32_t kClaimable = 1;
}

void MonthCardManager::AddListener(MessageDispatcher& d) {
  d.On<SC_FreshMonthCardInfo>(this, &MonthCardManager::RefreshViewUI);
}

void MonthCardManager::RefreshViewUI(const Ptr<SC_FreshMonthCardInfo>& message) {
  data = message;
  push_callback.Raise(message);
}

Task<Ptr<SC_FreshMonthCardInfo>> MonthCardManager::Send_GetMonthCardInfo() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_MonthCardInfo{}).WithAwaiter<SC_FreshMonthCardInfo>();
  // Without a result the former state stays, though the caller gets null.
  if (reply.Result) data = reply.Result;
  co_return reply.Result;
}

void MonthCardManager::Send_GetReward(int32_t day) { ServerConnector::SendToGameSvr(CS_GetMonthCardDaily{.Day = day}); }

std::optional<bool> MonthCardManager::HasClaimableDay() const {
  if (!data) return std::nullopt;
  // Null days are skipped, and an empty list gives false.
  return std::ranges::any_of(data->Day, [](const auto& day) { return day && day->State == kClaimable; });
}

}  // namespace game
