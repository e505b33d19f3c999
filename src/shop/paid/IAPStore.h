#pragma once

#include <optional>

#include "common/Prelude.h"

namespace game {

/// What the store tells of one product, in the player's currency.
struct ProductInfo {
  std::string ProductCode;
  double LocalizedPrice = 0;
  std::string ISOCode;
  std::string LocalizedPriceString;
};

struct ProductRegister {
  enum class Type { Consumable = 0, Subscription = 1 };

  std::string ProductCode;
  Type ProductType = Type::Consumable;
};

/// What the store calls back during a purchase, on the main thread.
class IIAPHandler : public Object {
 public:
  virtual void OnPurchasing(bool isPurchasing) = 0;
  /// Paid, with a receipt; the store reports the receipt after this.
  virtual void OnPurchaseComplete(const ProductInfo& productInfo) = 0;
  /// The name of a failure reason, or a store's own text.
  virtual void OnPurchaseFailed(std::string_view reason) = 0;
  virtual int GetServerIndex() = 0;
  virtual std::string GetPlatformSource() = 0;
  /// For the simulated store; none for a code that nothing sells.
  virtual std::optional<ProductInfo> GetFakeProductInfo(std::string_view productCode) = 0;
};

/// The device's store, as the paid shop needs it.
class IAPStore : public Object {
 public:
  virtual std::string PayChannel() const = 0;
  /// True once the store can sell the products.
  virtual Task<bool> Init(List<ProductRegister> products, Ptr<IIAPHandler> handler) = 0;
  virtual std::optional<ProductInfo> GetProductInfo(std::string_view productCode) const = 0;
  virtual void InitPurchase(std::string productCode) = 0;
};

/// A store that sells what the handler describes and never takes money: purchases fail with "FakeIAPStore!". For
/// builds and tests without a device store.
class FakeIAPStore : public IAPStore {
 public:
  explicit FakeIAPStore(std::string payChannel = "GOOGLE");

  std::string PayChannel() const override;
  Task<bool> Init(List<ProductRegister> products, Ptr<IIAPHandler> handler) override;
  std::optional<ProductInfo> GetProductInfo(std::string_view productCode) const override;
  void InitPurchase(std::string productCode) override;

 private:
  std::string payChannel_;
  List<ProductRegister> products_;
  Ptr<IIAPHandler> handler_;
};

}  // namespace game
