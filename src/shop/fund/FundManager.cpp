/*
 * Fetches the fund's panel, claims its rewards and buys it, keeping the last panel as the state
 * that listeners draw.
 */
#include "shop/fund/FundManager.h"

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/shop/Funds.h"
#include "ui/helpers/Formats.h"

namespace game {

REGISTER_MANAGER(FundManager);

namespace {
constexpr int32_t kClaimed = -1;
}

Task<Ptr<SC_GetFundPanel>> FundManager::GetFundPanel() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GetFundPanel{}, true).WithAwaiter<SC_GetFundPanel>();
  fundData = reply.Result;
  fundDataArrival = UIUtils::ClientTimeMillisecond();
  co_return fundData;
}

Task<Ptr<SC_GetFundReward>> FundManager::GetFundReward(int32_t id) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetFundReward{.Id = id}, true).WithAwaiter<SC_GetFundReward>();
  // The panel is tested after the wait, since another request may have replaced it meanwhile. The
  // entry is changed in place, before the event, so listeners see the claim.
  if (reply.Result && reply.Result->Result && fundData) {
    for (const auto& entry : fundData->Rewards) {
      if (entry && entry->Id == id) {
        entry->State = kClaimed;
        break;
      }
    }
    OnRewardChange.Raise(fundData);
  }
  co_return reply.Result;
}

Task<Ptr<SC_BuyFund>> FundManager::BuyFund() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_BuyFund{}, true).WithAwaiter<SC_BuyFund>();
  co_return reply.Result;
}

int64_t FundManager::RemainingMilliseconds() const {
  if (!fundData) return 0;
  // With a Time of 60 seconds and 15000 ms since arrival, 60000 - 15000 = 45000 ms remain; past
  // the end it stays at 0.
  return std::max<int64_t>(0, fundData->Time * int64_t{1000} - (UIUtils::ClientTimeMillisecond() - fundDataArrival));
}

}  // namespace game
