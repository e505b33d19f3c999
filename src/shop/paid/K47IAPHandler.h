#pragma once

#include "platform/purchases/IAPStore.h"

namespace game {

/// The paid shop's side of a store purchase: the waiting view, failure tips, the revenue report and remembering a
/// bought time-limited offer. The goods come later, from the server.
class K47IAPHandler : public Object, public IIAPHandler {
 public:
  /// The store's failure reasons, in the order of their tips.
  static constexpr std::string_view kFailureReasons[] = {
      "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
      "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};
  static constexpr int kFirstFailureText = 15009;
  static constexpr int kPendingText = 15010;

  void OnPurchasing(bool isPurchasing) override;
  void OnPurchaseComplete(const ProductInfo& productInfo) override;
  void OnPurchaseFailed(std::string_view reason) override;
  /// The tip of a purchase still being processed, the store's own for a pending purchase.
  void OnPurchasePending() override;
  int GetServerIndex() override;
  int32_t GetPlatformSource() override;
  std::optional<ProductInfo> GetFakeProductInfo(std::string_view productCode) override;

  /// The text of a failure reason's tip; none for a reason that is not the store's.
  static std::optional<int> FailureText(std::string_view reason);
};

}  // namespace game
