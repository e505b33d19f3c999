#pragma once

#include <set>

#include "platform/purchases/PurchasingService.h"

namespace game {

enum class IAPStoreStatus { Uninit = 0, Initing = 1, Failed = 2, Success = 3 };
std::string_view ToString(IAPStoreStatus status);

enum class ProductType { Consumable = 0, Subscription = 1 };

struct ProductRegister {
  /// Also the product's id in the store.
  std::string ProductCode;
  game::ProductType ProductType = game::ProductType::Consumable;
};

struct ProductInfo {
  std::string ProductCode;
  double LocalizedPrice = 0;
  /// ISO 4217.
  std::string ISOCode;
  std::string LocalizedPriceString;
};

/// The paid shop's purchase hand-off.
class IIAPHandler {
 public:
  virtual ~IIAPHandler() = default;
  /// True while a purchase is under way; every true is followed by a false.
  virtual void OnPurchasing(bool purchasing) = 0;
  /// The store delivered this product, before it is verified.
  virtual void OnPurchaseComplete(const ProductInfo& product) = 0;
  virtual void OnPurchaseFailed(std::string_view reason) = 0;
  /// A paid purchase that no answer came to verify (the game's line or the pay server down): the store keeps it and
  /// verifies it again until an answer comes. Told once for each such purchase.
  virtual void OnPurchasePending() = 0;
  virtual int32_t GetServerIndex() = 0;
  virtual int32_t GetPlatformSource() = 0;
  /// For `FakeIAPStore`; none for a code that nothing sells.
  virtual std::optional<ProductInfo> GetFakeProductInfo(std::string_view productCode) = 0;
};

/// The game's purchase store.
class IIAPStore {
 public:
  virtual ~IIAPStore() = default;
  virtual std::string StoreName() const = 0;
  virtual std::string ReportStatus() const = 0;
  virtual std::string FailedReason() const = 0;
  /// The pay type sent to the platform.
  virtual std::string PayChannel() const = 0;
  virtual IAPStoreStatus Status() const = 0;
  virtual void SetIAPHandler(Ptr<IIAPHandler> handler) = 0;
  virtual Task<bool> Init(List<ProductRegister> products) = 0;
  /// None for a product that the store did not offer.
  virtual std::optional<ProductInfo> GetProductInfo(const std::string& productCode) = 0;
  virtual void InitPurchase(const std::string& productCode) = 0;
  /// The line is back: verifies again, once, each purchase whose verification got no answer, and each one being
  /// verified now as soon as it ends so. Until then such a purchase is also tried again on its own, less often each
  /// time, while its buyer plays.
  virtual void VerifyAgain() = 0;
};

/// What the platform needs to verify one delivered purchase.
struct IAPVerifyOrederFlow {
  struct Input {
    std::string ProductCode, PayChannel;
    int32_t ServerIndex = 0, PlatformSource = 0;
    /// The App Store's receipt; Google Play's purchase data and signature; never filled.
    std::string Receipt_data, PurchaseData, Signature, PurchaseId;
  };
  enum class Result { Verified, Refused, LineLost };
  /// Creates a pay order and reports the receipt; true when the report is accepted.
  static Task<bool> Start(Input input);
  /// As `Start`, telling a refusal from a request that no answer came to.
  static Task<Result> Run(Input input);
};

/// A store over the purchasing service. A delivered purchase stays pending until the platform has verified it, so one
/// that is not verified comes again after the next `Init`.
class OrloIAPStore : public Object, public IIAPStore, public Purchasing::IStoreListener {
 public:
  OrloIAPStore();

  std::string ReportStatus() const override;
  std::string FailedReason() const override;
  IAPStoreStatus Status() const override;
  void SetIAPHandler(Ptr<IIAPHandler> handler) override;
  Task<bool> Init(List<ProductRegister> products) override;
  std::optional<ProductInfo> GetProductInfo(const std::string& productCode) override;
  void InitPurchase(const std::string& productCode) override;
  void VerifyAgain() override;

  void OnInitializeFailed(Purchasing::InitializationFailureReason reason) override;
  Purchasing::ProcessingResult ProcessPurchase(const Purchasing::Product& product) override;
  void OnPurchaseFailed(const Purchasing::Product& product, Purchasing::PurchaseFailureReason reason) override;
  void OnInitialized(const List<Purchasing::Product>& products) override;

 protected:
  /// Fills the receipt's part of the input from the delivered product.
  virtual void PutVerifyData(IAPVerifyOrederFlow::Input& input, const Purchasing::Product& product) = 0;

 private:
  /// `again`: a retry, which no purchase start waits for.
  Task<> Verify(IAPVerifyOrederFlow::Input input, Purchasing::Product product, bool again);
  /// The wait before the next retry of a kept purchase: doubling from the first, up to the longest.
  static float RetryDelay(int retries);
  /// Verifies a kept purchase again after the delay unless something else has meanwhile: a later schedule, a return
  /// of the line, a verification, another account, or the store's end.
  static Task<> RetryLater(Ref<OrloIAPStore> store, std::string transaction, uint64_t schedule, float seconds);

  struct Kept {
    /// Whose purchase: only that account's session verifies it again.
    std::string userId;
    IAPVerifyOrederFlow::Input input;
    Purchasing::Product product;
    /// How many retries got no answer, and which scheduled retry may run.
    int retries = 0;
    uint64_t schedule = 0;
  };

  std::string _failedReason;
  IAPStoreStatus _status = IAPStoreStatus::Uninit;
  Ptr<IIAPHandler> _handler;
  std::map<std::string, ProductInfo> _productInfos;
  /// By transaction id: the purchases being verified now, one verification (so one pay order) at a time for each,
  /// and those whose verification the lost line ended, to verify again when it is back.
  std::set<std::string> verifying_;
  std::map<std::string, Kept> lineLost_;
  /// Being verified as the line came back: one that then ends for the lost line is verified again at once.
  std::set<std::string> backWhileVerifying_;
  uint64_t lastSchedule_ = 0;
};

class OrloIAPGoogleplayStore : public OrloIAPStore {
 public:
  std::string StoreName() const override;
  std::string PayChannel() const override;

 protected:
  void PutVerifyData(IAPVerifyOrederFlow::Input& input, const Purchasing::Product& product) override;
};

class OrloIAPAppleStore : public OrloIAPStore {
 public:
  std::string StoreName() const override;
  std::string PayChannel() const override;

 protected:
  void PutVerifyData(IAPVerifyOrederFlow::Input& input, const Purchasing::Product& product) override;
};

/// A store that contacts nothing: every purchase fails after a second.
class FakeIAPStore : public Object, public IIAPStore {
 public:
  /// "APPLE" stands for an iPhone build.
  explicit FakeIAPStore(std::string payChannel = "GOOGLE");

  std::string StoreName() const override;
  std::string ReportStatus() const override;
  std::string FailedReason() const override;
  std::string PayChannel() const override;
  IAPStoreStatus Status() const override;
  void SetIAPHandler(Ptr<IIAPHandler> handler) override;
  Task<bool> Init(List<ProductRegister> products) override;
  std::optional<ProductInfo> GetProductInfo(const std::string& productCode) override;
  void InitPurchase(const std::string& productCode) override;
  /// Verifies nothing: its purchases all fail.
  void VerifyAgain() override;

 private:
  Task<> Fail();

  std::string payChannel_;
  Ptr<IIAPHandler> _handler;
};

}  // namespace game
