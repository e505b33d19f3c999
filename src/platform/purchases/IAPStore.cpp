/*
 * Sells products through the device's purchasing service and has the pay server verify each
 * purchase before the service is told that it is finished. A purchase runs from `InitPurchase` to
 * the service, back through `ProcessPurchase`, and on to `Verify`, which creates an order and
 * reports the proof of payment. When the network fails, the purchase is kept in `lineLost_` and
 * tried again by a timer or by `VerifyAgain`. `verifying_` keeps those two from starting a second
 * attempt on a transaction under way. The Google and Apple stores differ in their names and in how
 * they take the proof from the receipt; the fake store only acts out a failure.
 */
#include "platform/purchases/IAPStore.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/Device.h"
#include "engine/tasks/Waits.h"
#include "platform/channels/SDKManager.h"
#include "platform/webapi/LoginServerAPIs.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Empty while logged out. Besides naming the buyer of an order, it is compared with the user kept
// beside an unverified purchase.
std::string SignedInUser() {
  const Ptr<AccountInfo> account = SDKManager::AccountInfo();
  return account ? account->UserId : "";
}

// The receipt's "Payload", a JSON text itself.
Json PayloadOf(const std::string& receipt) {
  // Throws a `Json::exception` when the receipt is not JSON or has no "Payload"; both
  // `PutVerifyData` methods catch it.
  const Json outer = Json::parse(receipt);
  return outer.at("Payload");
}

}  // namespace

// The status number picks the name, so the names must stay in the order of the enum.
std::string_view ToString(IAPStoreStatus status) {
  constexpr std::array<std::string_view, 4> kNames = {"Uninit", "Initing", "Failed", "Success"};
  return kNames[static_cast<size_t>(status)];
}

// ---- Verification

Task<bool> IAPVerifyOrederFlow::Start(Input input) { co_return co_await Run(std::move(input)) == Result::Verified; }

// Two requests in order: the first creates an order, the second reports the proof under that
// order's `order_uid`. A network failure in either gives `LineLost`, which can be tried again;
// another failure gives `Refused`. Each run creates a new order, a retry included.
Task<IAPVerifyOrederFlow::Result> IAPVerifyOrederFlow::Run(Input input) {
  const Ptr<CreatePayOrderOutput> order =
      co_await PlatformInterface::CreatePayOrder(SignedInUser(), input.ProductCode, input.PayChannel, input.ServerIndex,
                                                 input.PlatformSource, Device::Info().name);
  if (!PlatformInterface::IsSuccess(*order)) {
    Log::Error("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:{} channel:{}", input.ProductCode,
               input.PayChannel);
    co_return PlatformInterface::HasNetworkIssue(*order) ? Result::LineLost : Result::Refused;
  }
  const Ptr<EmptyOutput> report = co_await PlatformInterface::ReportPayOrder(
      order->order_uid, input.PayChannel, input.Receipt_data, input.PurchaseData, input.Signature, input.PurchaseId);
  const bool accepted = PlatformInterface::IsSuccess(*report);
  Log::Info("IAPVerifyOrederFlow::Report Result {} ProductCode:{}", accepted, input.ProductCode);
  if (accepted) co_return Result::Verified;
  co_return PlatformInterface::HasNetworkIssue(*report) ? Result::LineLost : Result::Refused;
}

// ---- The store

OrloIAPStore::OrloIAPStore() = default;

// For example "Success 3" when three products are known.
std::string OrloIAPStore::ReportStatus() const { return fmt::format("{} {}", ToString(_status), _productInfos.size()); }
std::string OrloIAPStore::FailedReason() const { return _failedReason; }
IAPStoreStatus OrloIAPStore::Status() const { return _status; }
void OrloIAPStore::SetIAPHandler(Ptr<IIAPHandler> handler) { _handler = std::move(handler); }

Task<bool> OrloIAPStore::Init(List<ProductRegister> products) {
  // Set before `Initialize`, because the listener may answer during that call; set later, it would
  // overwrite the answer and the loop below would not end.
  _status = IAPStoreStatus::Initing;
  List<Purchasing::ProductDefinition> definitions;
  for (const ProductRegister& product : products) {
    // Whatever is not a subscription is registered as a consumable. The product code also serves
    // as the store's own id, which is why later lookups by `storeSpecificId` find it.
    definitions.push_back({.id = product.ProductCode,
                           .type = product.ProductType == ProductType::Subscription
                                       ? Purchasing::ProductType::Subscription
                                       : Purchasing::ProductType::Consumable,
                           .storeIds = {{StoreName(), product.ProductCode}}});
  }
  // This pointer shares ownership of the whole store but points at its listener part, so the store
  // lives for as long as the service holds the listener. The store must itself be owned by a
  // shared pointer.
  const std::shared_ptr<Purchasing::IStoreListener> listener(shared_from_this(),
                                                             static_cast<Purchasing::IStoreListener*>(this));
  Purchasing::Service().Initialize(listener, definitions, StoreName());
  while (_status == IAPStoreStatus::Initing) co_await NextFrame();
  co_return _status == IAPStoreStatus::Success;
}

std::optional<ProductInfo> OrloIAPStore::GetProductInfo(const std::string& productCode) {
  // The map is filled by `OnInitialized`, so nothing is found before the service has started.
  const auto found = _productInfos.find(productCode);
  if (found == _productInfos.end()) return std::nullopt;
  return found->second;
}

void OrloIAPStore::InitPurchase(const std::string& productCode) {
  Log::Info("OrloIAPStore start purchase:{}", productCode);
  // The hand-off hears of the start first, so that a purchase that fails at once still ends its waiting.
  if (_handler) _handler->OnPurchasing(true);
  Purchasing::Service().InitiatePurchase(productCode);
}

void OrloIAPStore::OnInitialized(const List<Purchasing::Product>& products) {
  _status = IAPStoreStatus::Success;
  Log::Info("OrloIAPStore::OnInitialized controller:{} extensions:{}", "PurchasingService", "Extensions");
  for (const Purchasing::Product& product : products) {
    _productInfos[product.storeSpecificId] = {product.storeSpecificId, product.localizedPrice, product.isoCurrencyCode,
                                              product.localizedPriceString};
  }
}

void OrloIAPStore::OnInitializeFailed(Purchasing::InitializationFailureReason reason) {
  _status = IAPStoreStatus::Failed;
  _failedReason = std::string(Purchasing::ToString(reason));
  Log::Error("OrloIAPStore::OnInitializeFailed {}", _failedReason);
}

// The answer is `Pending` on each path: the service is not to close the purchase yet. Only
// `Verify` closes it, after the pay server has accepted the proof.
Purchasing::ProcessingResult OrloIAPStore::ProcessPurchase(const Purchasing::Product& product) {
  Log::Info("OrloIAPStore::ProcessPurchase transactionID:{}", product.transactionId);
  // Without a receipt there is nothing to verify; the waiting that `InitPurchase` raised is ended
  // here, since `Verify` will not run.
  if (product.receipt.empty()) {
    Log::Error("ProcessPurchase::product has no receipt! payChannel:{} productId:{} transactionId:{}", PayChannel(),
               product.storeSpecificId, product.transactionId);
    if (_handler) _handler->OnPurchasing(false);
    return Purchasing::ProcessingResult::Pending;
  }
  // A product that the store did not list still goes to verification under its own id.
  const ProductInfo info =
      GetProductInfo(product.storeSpecificId).value_or(ProductInfo{.ProductCode = product.storeSpecificId});
  if (_handler) _handler->OnPurchaseComplete(info);
  // Server index and platform source are read now and stay in the input, so a later retry reports
  // the values of the time of purchase.
  IAPVerifyOrederFlow::Input input{.ProductCode = info.ProductCode,
                                   .PayChannel = PayChannel(),
                                   .ServerIndex = _handler ? _handler->GetServerIndex() : 0,
                                   .PlatformSource = _handler ? _handler->GetPlatformSource() : 0};
  PutVerifyData(input, product);
  // Not awaited: the service gets its answer while the verification may still be waiting for the
  // pay server.
  Verify(std::move(input), product, false);
  return Purchasing::ProcessingResult::Pending;
}

void OrloIAPStore::VerifyAgain() {
  // Attempts under way are marked, not doubled. If a marked one then ends with a lost line,
  // `Verify` tries again at once instead of waiting for the timer.
  backWhileVerifying_.insert(verifying_.begin(), verifying_.end());
  // Over a copy: each verification that ends at once changes the map.
  for (auto [transaction, kept] : std::map<std::string, Kept>(lineLost_)) {
    // An order is created for whoever is signed in, so a purchase kept for another user must wait
    // until that user is back.
    if (verifying_.contains(transaction) || kept.userId != SignedInUser()) continue;
    Log::Info("OrloIAPStore verifies again transactionID:{}", transaction);
    Verify(std::move(kept.input), std::move(kept.product), true);
  }
}

// Runs one attempt and settles its outcome: verified is confirmed to the service, a lost line is
// kept for a retry, and refused is neither. `again` is true for retries.
Task<> OrloIAPStore::Verify(IAPVerifyOrederFlow::Input input, Purchasing::Product product, bool again) {
  // Taken before the first wait: the player may change accounts during it, and the purchase
  // belongs to the user who was signed in at the start.
  const std::string transaction = product.transactionId, userId = SignedInUser();
  verifying_.insert(transaction);
  // Stays `Refused` when the attempt throws, so an exception neither confirms the purchase nor
  // schedules a retry.
  auto result = IAPVerifyOrederFlow::Result::Refused;
  try {
    result = co_await IAPVerifyOrederFlow::Run(input);
  } catch (const std::exception& error) {
    Log::Error("The purchase {} could not be verified: {}", transaction, error.what());
  }
  verifying_.erase(transaction);
  // The entry of an earlier loss stays in the map during the attempt and is read here for its
  // retry count, then removed whatever the result. The first loss is kept with 0 retries, the next
  // with 1.
  const auto before = lineLost_.find(transaction);
  const bool toldBefore = before != lineLost_.end();
  const int retries = toldBefore ? before->second.retries + 1 : 0;
  if (toldBefore) lineLost_.erase(before);
  const bool backMeanwhile = backWhileVerifying_.erase(transaction) > 0;
  if (result == IAPVerifyOrederFlow::Result::Verified) Purchasing::Service().ConfirmPendingPurchase(product);
  // Only a purchase start raised the waiting; a retry runs behind the player's back.
  if (!again && _handler) _handler->OnPurchasing(false);
  // Paid and not refused: kept to verify again, and the player hears that it is on its way. The game's line may stay
  // up while the pay server alone is silent, so a retry is not left to the line's return.
  if (result == IAPVerifyOrederFlow::Result::LineLost) {
    // A number for this entry alone, by which an older timer notices that it is out of date. Say
    // timer 1 is waiting when `VerifyAgain` tries and loses the line: the entry now carries 2, and
    // timer 1 ends without doing anything.
    const uint64_t schedule = ++lastSchedule_;
    lineLost_[transaction] = {userId, std::move(input), std::move(product), retries, schedule};
    if (!toldBefore && _handler) _handler->OnPurchasePending();
    if (backMeanwhile && userId == SignedInUser()) {
      const Kept kept = lineLost_.at(transaction);
      Log::Info("OrloIAPStore verifies again transactionID:{}", transaction);
      Verify(kept.input, kept.product, true);
    } else {
      RetryLater(this, transaction, schedule, RetryDelay(retries));
    }
  }
}

// Doubles from 15 seconds up to a limit of 300: retries 0 to 4 give 15, 30, 60, 120 and 240, and 5
// would give 480 but is cut to 300. Bounding the exponent at 8 keeps the power small however many
// retries there were.
float OrloIAPStore::RetryDelay(int retries) {
  constexpr float kFirst = 15, kLongest = 300;
  return std::min(kFirst * std::exp2(static_cast<float>(std::min(retries, 8))), kLongest);
}

Task<> OrloIAPStore::RetryLater(Ref<OrloIAPStore> store, std::string transaction, uint64_t schedule, float seconds) {
  co_await WaitRealSeconds(seconds, store);
  // The store may have gone during the wait, so it is tested before its maps are touched.
  if (!store) co_return;
  const auto kept = store->lineLost_.find(transaction);
  // The timer gives up when the purchase is settled, rescheduled, being verified or another
  // user's. In the last case the entry stays, and `VerifyAgain` can take it up once its user is
  // signed in.
  if (kept == store->lineLost_.end() || kept->second.schedule != schedule || store->verifying_.contains(transaction) ||
      kept->second.userId != SignedInUser()) {
    co_return;
  }
  Log::Info("OrloIAPStore verifies again transactionID:{} after {}s", transaction, seconds);
  store->Verify(kept->second.input, kept->second.product, true);
}

void OrloIAPStore::OnPurchaseFailed(const Purchasing::Product& /*product*/, Purchasing::PurchaseFailureReason reason) {
  Log::Warning("OrloIAPStore::OnPurchaseFailed PurchaseFailureReason:{}", Purchasing::ToString(reason));
  if (_handler) {
    // The waiting ends before the failure is told, in the same order as in the fake store.
    _handler->OnPurchasing(false);
    _handler->OnPurchaseFailed(std::string(Purchasing::ToString(reason)));
  }
}

std::string OrloIAPGoogleplayStore::StoreName() const { return "GooglePlay"; }
std::string OrloIAPGoogleplayStore::PayChannel() const { return "GOOGLE"; }

void OrloIAPGoogleplayStore::PutVerifyData(IAPVerifyOrederFlow::Input& input, const Purchasing::Product& product) {
  try {
    // The payload is again JSON inside a string, so it is parsed a second time to reach
    // "signature" and "json". If either is missing, both fields are emptied, so that no signature
    // goes out without its data; the verification still runs.
    const Json payload = Json::parse(PayloadOf(product.receipt).get<std::string>());
    input.Signature = payload.at("signature").get<std::string>();
    input.PurchaseData = payload.at("json").get<std::string>();
  } catch (const Json::exception& error) {
    // The receipt itself is the player's proof of payment: it stays out of the log.
    input.Signature.clear();
    input.PurchaseData.clear();
    Log::Error("{} OrloIAPGoogleplayStore PutVerifyData::parse receipt error, channel:{} product:{}", error.what(),
               PayChannel(), product.storeSpecificId);
  }
}

std::string OrloIAPAppleStore::StoreName() const { return "AppleAppStore"; }
std::string OrloIAPAppleStore::PayChannel() const { return "APPLE"; }

void OrloIAPAppleStore::PutVerifyData(IAPVerifyOrederFlow::Input& input, const Purchasing::Product& product) {
  try {
    // Here the payload string is itself the proof and needs no second parse. A broken receipt
    // leaves the field empty, and the purchase still goes to verification.
    input.Receipt_data = PayloadOf(product.receipt).get<std::string>();
  } catch (const Json::exception& error) {
    input.Receipt_data.clear();
    Log::Error("{} OrloIAPAppleStore PutVerifyData::parse receipt error, channel:{} product:{}", error.what(),
               PayChannel(), product.storeSpecificId);
  }
}

// ---- The store that contacts nothing

FakeIAPStore::FakeIAPStore(std::string payChannel) : payChannel_(std::move(payChannel)) {}

std::string FakeIAPStore::StoreName() const { return "FakeIAPStore"; }
std::string FakeIAPStore::ReportStatus() const { return ""; }
std::string FakeIAPStore::FailedReason() const { return ""; }
std::string FakeIAPStore::PayChannel() const { return payChannel_; }
IAPStoreStatus FakeIAPStore::Status() const { return IAPStoreStatus::Success; }
void FakeIAPStore::SetIAPHandler(Ptr<IIAPHandler> handler) { _handler = std::move(handler); }

Task<bool> FakeIAPStore::Init(List<ProductRegister> /*products*/) {
  // Start-up takes one second and succeeds whatever the product list holds.
  co_await WaitRealSeconds(1);
  co_return true;
}

std::optional<ProductInfo> FakeIAPStore::GetProductInfo(const std::string& productCode) {
  // Product details come from the handler, so without one no product is known.
  if (!_handler) return std::nullopt;
  return _handler->GetFakeProductInfo(productCode);
}

// Returns before the failure is reported: `Fail` is not awaited and goes on for a second.
void FakeIAPStore::InitPurchase(const std::string& /*productCode*/) { Fail(); }
// Nothing to do, as this store keeps no unverified purchases.
void FakeIAPStore::VerifyAgain() {}

Task<> FakeIAPStore::Fail() {
  if (_handler) _handler->OnPurchasing(true);
  co_await WaitRealSeconds(1);
  // Tested again because `SetIAPHandler` may have changed the handler during the wait.
  if (_handler) {
    _handler->OnPurchasing(false);
    _handler->OnPurchaseFailed("FakeIAPStore!");
  }
}

}  // namespace game
