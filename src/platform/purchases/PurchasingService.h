#pragma once

#include "common/Prelude.h"

namespace game {

/// The store's in-app purchasing service, as the purchase store sees it.
namespace Purchasing {

enum class ProductType { Consumable, Subscription };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  /// The product's id in each store, by store name.
  std::map<std::string, std::string> storeIds;
};

struct Product {
  std::string storeSpecificId;
  double localizedPrice = 0;
  std::string isoCurrencyCode, localizedPriceString;
  std::string transactionId;
  /// Empty when the product has no receipt.
  std::string receipt;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
std::string_view ToString(InitializationFailureReason reason);
std::string_view ToString(PurchaseFailureReason reason);

enum class ProcessingResult { Complete, Pending };

/// What the service calls back, on the main thread.
class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(const List<Product>& products) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  /// Also for a purchase left unfinished by an earlier run, after each initialisation.
  virtual ProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class IPurchasingService {
 public:
  virtual ~IPurchasingService() = default;
  virtual void Initialize(Ptr<IStoreListener> listener, const List<ProductDefinition>& products,
                          const std::string& storeName) = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  /// Finishes a purchase that was answered as pending.
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

/// The service in force: a local stand-in unless a port installs the real one.
IPurchasingService& Service();

}  // namespace Purchasing
}  // namespace game
