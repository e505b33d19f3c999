/*
 * Fetches the account's limits record, leads the player through identity binding and notices, and
 * judges purchases by the record. The handler, the switch and the last record are shared state:
 * `Refresh` replaces the record, and the checks read it without asking the server. The purchase
 * checks are therefore as fresh as the last successful `Refresh`.
 */
#include "platform/minors/AntiAddictController.h"

#include "platform/channels/SDKManager.h"

namespace game {
namespace {

struct State {
  Ptr<IAntiAddictHandler> handler;
  bool enabled = false;
  std::optional<GetAntiInfoRecords::AntiInfo> info;
};
Resettable<State> state;

// A missing handler shows only when a dialog is due, as a `StateError` thrown into the running
// flow.
IAntiAddictHandler& Handler() {
  if (!state->handler) throw StateError("AntiAddictController: set AntiAddictHandler before use!");
  return *state->handler;
}

// Null when there is no record or it has no pay part. The pointer leads into the shared record, so
// it must not be kept across a wait in which `Refresh` may replace that record.
const GetAntiInfoRecords::AntiPayInfo* PayInfo() {
  return state->info && state->info->antiPayInfo ? &*state->info->antiPayInfo : nullptr;
}

}  // namespace

Task<Ptr<GetAntiInfoOutput>> PlatformInterface::GetAntiInfo(std::string userId) {
  co_return co_await PlatformAPIDetail::Call<game::GetAntiInfo>({std::move(userId)});
}

Task<Ptr<EmptyOutput>> PlatformInterface::AntiBindIdCard(std::string userId, std::string idCard, std::string realName) {
  co_return co_await PlatformAPIDetail::Call<game::AntiBindIdCard>(
      {std::move(userId), std::move(idCard), std::move(realName)});
}

bool AntiAddictController::Enabled() { return state->enabled; }
void AntiAddictController::SetEnabled(bool enabled) { state->enabled = enabled; }
void AntiAddictController::SetAntiAddictHandler(Ptr<IAntiAddictHandler> handler) {
  state->handler = std::move(handler);
}
Ptr<IAntiAddictHandler> AntiAddictController::AntiAddictHandler() { return state->handler; }
const std::optional<GetAntiInfoRecords::AntiInfo>& AntiAddictController::ZorvAntiInfo() { return state->info; }

std::string AntiAddictController::UserId() {
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  return account ? account->UserId : "";
}

Task<> AntiAddictController::Refresh() {
  if (!Enabled()) co_return;
  const Ptr<GetAntiInfoOutput> reply = co_await PlatformInterface::GetAntiInfo(UserId());
  // A failed request leaves the previous record and the switch untouched.
  if (!PlatformInterface::IsSuccess(*reply)) {
    Log::Error("AntiAddictRefreshFailed!");
    co_return;
  }
  // A successful reply without a record stores an empty one: identity then counts as unbound and
  // the pay part as missing.
  state->info = reply->antiInfo.value_or(GetAntiInfoRecords::AntiInfo{});
  if (state->info->antiUnderageInfo && state->info->antiUnderageInfo->underageEnable == 0) {
    state->enabled = false;
    Log::Info("StartAntiAddictFlow:Enabled = false, from remote setting!");
  }
}

Task<bool> AntiAddictController::StartAntiAddictFlow() {
  if (!Enabled()) co_return true;
  co_await Refresh();
  // What follows runs whatever the refresh did to the switch.
  if (!HasBindIdCard() && !SDKManager::SDKChannel().IsGuestAccount()) {
    // Repeats until the server accepts the identity or the player cancels; the tip is shown for
    // acceptance and refusal alike.
    while (true) {
      Log::Info("StartAntiAddictFlow:StartBindIdCard");
      const BindIdCardResult result = co_await Handler().StartBindIdCard();
      if (result.CancelBind) co_return false;
      const Ptr<EmptyOutput> reply =
          co_await PlatformInterface::AntiBindIdCard(UserId(), result.IdCard, result.RealName);
      Handler().ShowBindCardTip(*reply);
      if (PlatformInterface::IsSuccess(*reply)) break;
    }
    // The binding is read from the record, so it has to be fetched again before the check below
    // can see it.
    co_await Refresh();
  }
  if (HasBindIdCard()) {
    if (HasUnderageEffect()) {
      Log::Info("StartAntiAddictFlow:身份为未成年");
      co_await Handler().ShowAntiAddictEffectBox();
    } else {
      Log::Info("StartAntiAddictFlow:身份为成年人");
    }
    co_return true;
  }
  Log::Info("StartAntiAddictFlow:身份为游客");
  co_await Handler().ShowAntiAddictTouristBox();
  co_return true;
}

bool AntiAddictController::HasBindIdCard() {
  return state->info && state->info->antiUnderageInfo && state->info->antiUnderageInfo->isBindIdCard == 1;
}

// A missing pay part counts as a minor. With the switch on, flag 4 gives false and flag 3 gives
// true.
bool AntiAddictController::HasUnderageEffect() { return Enabled() && (!PayInfo() || PayInfo()->payAgeFlag != 4); }

Task<bool> AntiAddictController::AntiBindIdCard(std::string idCard, std::string realName) {
  const Ptr<EmptyOutput> reply = co_await PlatformInterface::AntiBindIdCard(UserId(), idCard, realName);
  co_return PlatformInterface::IsSuccess(*reply);
}

AntiAddictController::RetCode AntiAddictController::CanPurchase() {
  if (!Enabled()) return RetCode::Success;
  // Only a `canPay` of exactly 1 allows purchases; a missing pay part refuses them.
  return PayInfo() && PayInfo()->canPay == 1 ? RetCode::Success : RetCode::CantPurchase;
}

AntiAddictController::RetCode AntiAddictController::CanPurchaseThisItem(float rmb) {
  if (const RetCode may = CanPurchase(); may != RetCode::Success) return may;
  const GetAntiInfoRecords::AntiPayInfo* pay = PayInfo();
  if (!pay || pay->payLock != 1) return RetCode::Success;
  // The single limit is tested before the monthly one. With `singlePay` 50, `paySum` 180 and
  // `limitPay` 200, a purchase of 20 passes (180 + 20 = 200), 21 exceeds the month, and 51 reports
  // the single limit although it breaks both.
  if (pay->singlePay < rmb) return RetCode::BeyondSinglePurchaseLimit;
  if (pay->paySum + rmb > pay->limitPay) return RetCode::BeyondMonthPurchaseLimit;
  return RetCode::Success;
}

}  // namespace game
