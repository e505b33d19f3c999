/*
 * Stands in for a device store by keeping the registered products and asking the handler for their
 * prices, while every purchase ends in failure.
 */
#include "shop/paid/IAPStore.h"

namespace game {

FakeIAPStore::FakeIAPStore(std::string payChannel) : payChannel_(std::move(payChannel)) {}

std::string FakeIAPStore::PayChannel() const { return payChannel_; }

Task<bool> FakeIAPStore::Init(List<ProductRegister> products, Ptr<IIAPHandler> handler) {
  products_ = std::move(products);
  handler_ = std::move(handler);
  co_return true;
}

std::optional<ProductInfo> FakeIAPStore::GetProductInfo(std::string_view productCode) const {
  // A code must be registered through Init first, so before that call there is no product to tell
  // of.
  const bool registered = std::ranges::any_of(
      products_, [&](const ProductRegister& product) { return product.ProductCode == productCode; });
  if (!registered || !handler_) return std::nullopt;
  return handler_->GetFakeProductInfo(productCode);
}

void FakeIAPStore::InitPurchase(std::string /*productCode*/) {
  if (!handler_) return;
  // Switched on and off again before the failure, so the handler has ended its waiting state when
  // the reason arrives.
  handler_->OnPurchasing(true);
  handler_->OnPurchasing(false);
  handler_->OnPurchaseFailed("FakeIAPStore!");
}

}  // namespace game
