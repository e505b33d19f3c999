/*
 * Sells products within the process: Initialize prices the registered products, InitiatePurchase
 * fails or charges one, and ConfirmPendingPurchase ends a delivered one. Calls to the listener are
 * posted to the frame loop, so the caller has returned before it hears back. A charged purchase
 * enters pending_ and the kept file before delivery and leaves both only through
 * ConfirmPendingPurchase; until then each successful initialisation delivers it again. Initialize
 * rebuilds known_ and charged_ together, under the same keys, so a purchase needs an Initialize
 * first.
 */
#include "platform/purchases/LocalStore.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "config/records/StorePrice.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/scene/FrameLoop.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

Resettable<LocalStore> store;

std::string KeptFile() { return Folders::PersistentData() + "/local-store.json"; }

}  // namespace

// Only the three price fields are filled; the product has no id, transaction or receipt.
Purchasing::Product LocalStore::PriceIn(const std::string& region, double won) {
  const StorePrice price = StorePriceIn(region, won);
  return {.localizedPrice = price.Amount(), .isoCurrencyCode = price.currency, .localizedPriceString = price.text};
}

std::string LocalStore::DeviceRegion() {
  for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the next name is tried.
    if (!value || !*value) continue;
    // language_TERRITORY.codeset@modifier
    const std::string_view locale(value);
    // "en_GB.UTF-8" has its underscore at 2 and gives "GB"; "es_419" gives "41", which is not two
    // capitals, and so ends as "US".
    const size_t underscore = locale.find('_');
    if (underscore != std::string_view::npos && locale.size() >= underscore + 3) {
      const std::string_view territory = locale.substr(underscore + 1, 2);
      if (std::ranges::all_of(territory, [](char c) { return c >= 'A' && c <= 'Z'; })) return std::string(territory);
    }
    // The first variable that is set decides alone: with LC_ALL "C" and LANG "ko_KR" the region is
    // "US", not "KR".
    break;
  }
  return "US";
}

std::string_view Purchasing::ToString(InitializationFailureReason reason) {
  // The names are indexed by the enum's value, so they must keep its order and grow with it; the
  // index is not checked.
  constexpr std::array<std::string_view, 3> kNames = {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
  return kNames[static_cast<size_t>(reason)];
}

std::string_view Purchasing::ToString(PurchaseFailureReason reason) {
  // Same order as the enum: UserCancelled is 4 and picks the fifth name.
  constexpr std::array<std::string_view, 8> kNames = {
      "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
      "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};
  return kNames[static_cast<size_t>(reason)];
}

// The same object as Instance(), so an outcome, price or sheet set there governs the purchases
// made through the service.
Purchasing::IPurchasingService& Purchasing::Service() { return *store; }
LocalStore& LocalStore::Instance() { return *store; }

LocalStore::LocalStore() {
  if (!Files::Exists(KeptFile())) return;
  try {
    // A file that does not parse is logged and the store starts with nothing pending; a missing
    // key falls back to its default instead.
    const Json kept = Json::parse(Files::ReadAllText(KeptFile()));
    nextTransaction_ = kept.value("nextTransaction", 1);
    for (const Json& each : kept.value("pending", Json::array())) {
      pending_.push_back({.storeSpecificId = each.value("id", ""),
                          .transactionId = each.value("transaction", ""),
                          .receipt = each.value("receipt", "")});
    }
  } catch (const std::exception& error) {
    Log::Error("The local store's unfinished purchases cannot be read: {}", error.what());
  }
}

void LocalStore::Initialize(Ptr<Purchasing::IStoreListener> listener,
                            const List<Purchasing::ProductDefinition>& products, const std::string& storeName) {
  listener_ = listener;
  storeName_ = storeName;
  known_.clear();
  charged_.clear();
  List<Purchasing::Product> offered;
  for (const Purchasing::ProductDefinition& definition : products) {
    // The id for this store wins over the general one. It keys prices, known_ and charged_, so
    // InitiatePurchase must be given this id too.
    const auto id = definition.storeIds.contains(storeName) ? definition.storeIds.at(storeName) : definition.id;
    const auto price = prices.find(id);
    // A product without a price is not offered, and buying it later fails as ProductUnavailable.
    if (price == prices.end()) continue;
    const StorePrice charged = StorePriceIn(region, price->second);
    Purchasing::Product product{.storeSpecificId = id,
                                .localizedPrice = charged.Amount(),
                                .isoCurrencyCode = charged.currency,
                                .localizedPriceString = charged.text};
    charged_[id] = charged.micros;
    known_[id] = product;
    offered.push_back(product);
  }
  // The listener gets no answer at all, though the products are already known.
  if (purchase == Outcome::Silent) return;
  // Whether the start succeeds is settled now; changing available before the posted call runs does
  // not alter it.
  FrameLoop::Post([this, listener, offered, ok = available && !offered.empty(), empty = offered.empty()] {
    if (!ok) {
      // An unavailable store reports PurchasingUnavailable even when it also has nothing to offer.
      listener->OnInitializeFailed(empty && available ? Purchasing::InitializationFailureReason::NoProductsAvailable
                                                      : Purchasing::InitializationFailureReason::PurchasingUnavailable);
      return;
    }
    // Comes before the deliveries below, so the listener has its product list when they arrive.
    // Their loop walks a copy, because confirming a purchase erases it from pending_.
    listener->OnInitialized(offered);
    // What an earlier run left unfinished comes again.
    for (Purchasing::Product product : List<Purchasing::Product>(pending_)) {
      // The kept file holds no prices, so they are taken from the current offer; a product no
      // longer offered keeps a price of 0.
      if (known_.contains(product.storeSpecificId)) {
        const Purchasing::Product& info = known_[product.storeSpecificId];
        product.localizedPrice = info.localizedPrice;
        product.isoCurrencyCode = info.isoCurrencyCode;
        product.localizedPriceString = info.localizedPriceString;
      }
      // On Pending the purchase stays in the list until the listener confirms it.
      if (listener->ProcessPurchase(product) == Purchasing::ProcessingResult::Complete) ConfirmPendingPurchase(product);
    }
  });
}

void LocalStore::InitiatePurchase(const std::string& productId) {
  const Ptr<Purchasing::IStoreListener> listener = listener_;
  if (!listener) return;
  const Outcome outcome = purchase;
  if (outcome == Outcome::Silent) return;
  // An unknown product fails as ProductUnavailable whatever the outcome is set to; after that
  // Unavailable and Cancel choose the reason.
  if (outcome != Outcome::Succeed || !known_.contains(productId)) {
    Purchasing::Product product = known_.contains(productId) ? known_[productId] : Purchasing::Product{productId};
    const auto reason = !known_.contains(productId)       ? Purchasing::PurchaseFailureReason::ProductUnavailable
                        : outcome == Outcome::Unavailable ? Purchasing::PurchaseFailureReason::PurchasingUnavailable
                                                          : Purchasing::PurchaseFailureReason::UserCancelled;
    FrameLoop::Post([listener, product, reason] { listener->OnPurchaseFailed(product, reason); });
    return;
  }
  if (!sheet) return Pay(productId);
  // Only the sheet's answer charges; a cancel fails the purchase as the player's own.
  sheet(known_[productId], [this, listener, productId](bool pay) {
    // If another listener was initialised while the sheet was open, nothing is charged and the
    // listener that asked is told of a cancel.
    if (pay && listener_ == listener) return Pay(productId);
    const Purchasing::Product product = known_.contains(productId) ? known_[productId] : Purchasing::Product{productId};
    FrameLoop::Post(
        [listener, product] { listener->OnPurchaseFailed(product, Purchasing::PurchaseFailureReason::UserCancelled); });
  });
}

void LocalStore::Pay(const std::string& productId) {
  const Ptr<Purchasing::IStoreListener> listener = listener_;
  if (!listener || !known_.contains(productId)) return;
  const Purchasing::Product product = Receipted(productId);
  pending_.push_back(product);
  // Written before the delivery is posted, so a run that ends in between still has the purchase,
  // and the next run does not reuse its transaction number.
  Keep();
  FrameLoop::Post([this, listener, product] {
    if (listener->ProcessPurchase(product) == Purchasing::ProcessingResult::Complete) ConfirmPendingPurchase(product);
  });
}

void LocalStore::ConfirmPendingPurchase(const Purchasing::Product& product) {
  // Matched by transaction id alone. Confirming twice, or confirming an unknown id, changes
  // nothing and adds nothing to finished.
  const auto found = std::ranges::find(pending_, product.transactionId, &Purchasing::Product::transactionId);
  if (found == pending_.end()) return;
  pending_.erase(found);
  finished.push_back(product.transactionId);
  Keep();
}

void LocalStore::Keep() {
  // The whole file is rewritten each time, with the next number as well as the purchases, so that
  // ids stay distinct across runs.
  Json kept = {{"nextTransaction", nextTransaction_}, {"pending", Json::array()}};
  for (const Purchasing::Product& product : pending_) {
    kept["pending"].push_back(
        {{"id", product.storeSpecificId}, {"transaction", product.transactionId}, {"receipt", product.receipt}});
  }
  Files::WriteAllText(KeptFile(), kept.dump());
}

Purchasing::Product LocalStore::Receipted(const std::string& productId) {
  Purchasing::Product product = known_[productId];
  // Padded to four digits: 1 gives "GPA.LOCAL-0001", and 12345 keeps all five digits.
  product.transactionId = fmt::format("GPA.LOCAL-{:04}", nextTransaction_++);
  const Json purchaseData = {{"orderId", product.transactionId},
                             {"packageName", "org.example.sample"},
                             {"productId", productId},
                             {"purchaseState", 0},
                             {"purchaseToken", "local-" + product.transactionId},
                             {"priceCurrencyCode", product.isoCurrencyCode},
                             {"priceAmountMicros", charged_.at(productId)}};
  // The purchase data is JSON text inside the payload, itself JSON text inside the receipt, so a
  // reader parses three times. The signature is the same for each purchase.
  const Json payload = {{"json", purchaseData.dump()}, {"signature", "c2lnbmVkIGxvY2FsbHk="}};
  product.receipt =
      Json{{"Store", storeName_}, {"TransactionID", product.transactionId}, {"Payload", payload.dump()}}.dump();
  // Used once: the exchange empties nextReceipt, so the following purchase gets a built receipt
  // again. The transaction id is still the one made above.
  if (nextReceipt) product.receipt = *std::exchange(nextReceipt, std::nullopt);
  return product;
}

}  // namespace game
