#pragma once

#include <functional>

#include "platform/purchases/PurchasingService.h"

namespace game {

/// A stand-in for the store's purchasing service. It knows the products that a store offers and prices them in the
/// currency of the player's store region, as a store does; it asks on its own sheet before it takes payment, and
/// keeps every purchase that was not finished in a file of the persistent data folder, so that it is delivered again
/// after the next initialisation, also in another run. Google Play receipts are JSON with "Payload", which holds
/// "json" (the purchase data, which names the amount charged as "priceAmountMicros" in
/// "priceCurrencyCode") and "signature".
class LocalStore : public Purchasing::IPurchasingService {
 public:
  enum class Outcome { Succeed, Cancel, Unavailable, Silent };
  /// The store's question before it charges: the product, with its price, and the answer, true to pay.
  using Sheet = std::function<void(const Purchasing::Product& product, std::function<void(bool pay)> answer)>;

  /// A won price as a store of `region` (two capital letters) sells it: its price tier's amount, currency code and
  /// text. A region that the store does not know pays in dollars.
  static Purchasing::Product PriceIn(const std::string& region, double won);
  /// The store region of the device: the territory of its locale ("en_GB.UTF-8" is "GB"), or "US" without one.
  static std::string DeviceRegion();

  /// The stand-in in force, for tests and the developer console.
  static LocalStore& Instance();

  LocalStore();

  void Initialize(Ptr<Purchasing::IStoreListener> listener, const List<Purchasing::ProductDefinition>& products,
                  const std::string& storeName) override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const Purchasing::Product& product) override;

  /// What the next purchase does; `Unavailable` also fails the next initialisation.
  Outcome purchase = Outcome::Succeed;
  bool available = true;
  /// Prices in won, by product id; a registered product that is not here is unknown to the store.
  std::map<std::string, double> prices;
  /// The player's store region, which chooses the currency; read at each initialisation.
  std::string region = DeviceRegion();
  /// Shown before each purchase; without one the payment is taken at once.
  Sheet sheet;
  /// Whether the sheet waits for its answer: like a store's own sheet, it then takes the back key first.
  std::function<bool()> sheetWaits;
  /// The receipt of the next purchase in place of a proper one, such as a damaged one.
  std::optional<std::string> nextReceipt;
  /// Purchases taken and not yet finished, oldest first.
  const List<Purchasing::Product>& Pending() const { return pending_; }
  /// Transaction ids of the purchases finished so far.
  List<std::string> finished;

 private:
  void Keep();
  Purchasing::Product Receipted(const std::string& productId);
  /// Takes the payment and hands the purchase to the listener.
  void Pay(const std::string& productId);

  Ptr<Purchasing::IStoreListener> listener_;
  std::string storeName_;
  std::map<std::string, Purchasing::Product> known_;
  /// What each product is charged, in millionths of its currency, as its receipt says.
  std::map<std::string, int64_t> charged_;
  List<Purchasing::Product> pending_;
  int nextTransaction_ = 1;
};

}  // namespace game
