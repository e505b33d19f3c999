#include <cstdlib>

#include "config/records/StorePrice.h"
#include "platform/PlatformTest.h"
#include "platform/channels/SDKManager.h"
#include "platform/purchases/IAPStore.h"
#include "platform/purchases/LocalStore.h"
#include "platform/webapi/AccountAPIs.h"

namespace game {
namespace {

/// The paid shop's hand-off: it writes down what it is told.
class Handoff : public Object, public IIAPHandler {
 public:
  void OnPurchasing(bool purchasing) override {
    said.push_back(purchasing ? "purchasing" : "done");
    waiting = purchasing;
  }
  void OnPurchaseComplete(const ProductInfo& product) override { said.push_back("delivered " + product.ProductCode); }
  void OnPurchaseFailed(std::string_view reason) override { said.push_back("failed " + std::string(reason)); }
  int32_t GetServerIndex() override { return 3; }
  int32_t GetPlatformSource() override { return 1; }
  std::optional<ProductInfo> GetFakeProductInfo(std::string_view code) override {
    return ProductInfo{.ProductCode = std::string(code)};
  }

  List<std::string> said;
  bool waiting = false;
};

class Purchases : public test::PlatformTest {
 protected:
  Purchases() {
    LocalStore::Instance().prices = {{"gem_60", 1200}, {"gem_300", 5900}};
    LocalStore::Instance().region = "KR";
    handoff = New<Handoff>();
    // A signed-in player: the pay orders carry the user id.
    userId = SignInAsGuest()->UserId;
  }

  /// A store as the paid shop sets it up once per run.
  Ptr<IIAPStore> OpenStore() {
    const Ptr<IIAPStore> store = SDKManager::CreateIAPStore();
    store->SetIAPHandler(handoff);
    EXPECT_TRUE(Await(store->Init({{"gem_60"}, {"gem_300"}, {"not_in_store"}})));
    return store;
  }

  Ptr<Handoff> handoff;
  std::string userId;
};

TEST_F(Purchases, APurchaseIsVerifiedAndFinishedExactlyOnce) {
  const Ptr<IIAPStore> store = OpenStore();
  EXPECT_EQ(store->ReportStatus(), "Success 2");
  EXPECT_EQ(store->GetProductInfo("gem_60")->LocalizedPrice, 1200);
  EXPECT_EQ(store->GetProductInfo("not_in_store"), std::nullopt);

  store->InitPurchase("gem_60");
  Advance(1s);
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing", "delivered gem_60", "done"));
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 1u);
  EXPECT_EQ(web->Received("pay/reportPayOrder").size(), 1u);
  const auto order = LastData("pay/createPayOrder");
  EXPECT_EQ(order["userId"], userId);
  EXPECT_EQ(order["productUid"], "gem_60");
  EXPECT_EQ(order["payType"], "GOOGLE");
  EXPECT_EQ(order["serverIndex"], 3);
  const auto report = LastData("pay/reportPayOrder");
  EXPECT_EQ(report["receipt_data"], "");
  EXPECT_TRUE(nlohmann::json::parse(std::string(report["purchaseData"])).contains("purchaseToken"));
  EXPECT_NE(report["signture"], "");
  EXPECT_EQ(LocalStore::Instance().finished.size(), 1u);
  EXPECT_TRUE(LocalStore::Instance().Pending().empty());

  // The next run's initialisation delivers nothing again.
  OpenStore();
  Advance(1s);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 1u);
}

// A won price as each store region sells it: the tier under the next whole unit where prices have cents, whole
// amounts elsewhere, dollars for a region the store does not know.
TEST(LocalStorePrices, EachRegionPaysItsOwnCurrencyInPriceTiers) {
  const struct {
    std::string region;
    double won;
    double price;
    std::string code, text;
  } cases[] = {
      {"KR", 5900, 5900, "KRW", "₩5900"},  {"US", 1200, 0.99, "USD", "$0.99"}, {"US", 5900, 4.99, "USD", "$4.99"},
      {"US", 12000, 9.99, "USD", "$9.99"}, {"GB", 5900, 3.99, "GBP", "£3.99"}, {"DE", 2500, 1.99, "EUR", "€1.99"},
      {"JP", 1200, 150, "JPY", "¥150"},    {"ZZ", 2500, 1.99, "USD", "$1.99"},
  };
  for (const auto& each : cases) {
    const Purchasing::Product product = LocalStore::PriceIn(each.region, each.won);
    EXPECT_DOUBLE_EQ(product.localizedPrice, each.price) << each.region << " " << each.won;
    EXPECT_EQ(product.isoCurrencyCode, each.code) << each.region;
    EXPECT_EQ(product.localizedPriceString, each.text) << each.region << " " << each.won;
  }
}

// What a store's charge counts toward the recharges: its worth in US cents at the rates that the prices are set by,
// whichever region paid it; nothing for a currency that no region pays in, and no overflow for a wild amount.
TEST(LocalStorePrices, AChargeCountsItsWorthInDollarCents) {
  const struct {
    std::string region;
    double won;
    int64_t cents;
  } charges[] = {{"US", 5900, 499}, {"KR", 5900, 472}, {"GB", 5900, 479}, {"DE", 2500, 199}, {"JP", 1200, 96}};
  for (const auto& each : charges) {
    const StorePrice price = StorePriceIn(each.region, each.won);
    EXPECT_EQ(StoreChargeInCents(price.currency, price.micros), each.cents) << each.region;
  }
  EXPECT_EQ(StoreChargeInCents("XYZ", 4'990'000), 0);
  EXPECT_EQ(StoreChargeInCents("USD", -1), 0);
  EXPECT_EQ(StoreChargeInCents("KRW", std::numeric_limits<int64_t>::max()), 737'869'762'948);
}

TEST(LocalStorePrices, TheDevicesRegionIsItsLocalesTerritory) {
  const char* kept = std::getenv("LC_ALL");
  const std::string saved = kept ? kept : "";
  for (const auto& [locale, region] : {std::pair{"en_GB.UTF-8", "GB"}, {"de_DE", "DE"}, {"C.UTF-8", "US"}}) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(LocalStore::DeviceRegion(), region) << locale;
  }
  if (kept) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST_F(Purchases, AnUnverifiedPurchaseComesBackAfterTheNextInit) {
  const Ptr<IIAPStore> store = OpenStore();
  ExpectError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gem_300 channel:GOOGLE");
  web->Refuse("pay/createPayOrder", 99);
  store->InitPurchase("gem_300");
  Advance(1s);
  EXPECT_FALSE(handoff->waiting);
  ASSERT_EQ(LocalStore::Instance().Pending().size(), 1u);

  // The report is refused next time; the purchase stays and is delivered once more after that.
  web->Restore("pay/createPayOrder");
  web->Refuse("pay/reportPayOrder", 98);
  OpenStore();
  Advance(1s);
  EXPECT_EQ(LocalStore::Instance().Pending().size(), 1u);
  web->Restore("pay/reportPayOrder");
  OpenStore();
  Advance(1s);
  EXPECT_TRUE(LocalStore::Instance().Pending().empty());
  EXPECT_EQ(LocalStore::Instance().finished.size(), 1u);
  // Each delivery made an order of its own.
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 3u);
  EXPECT_FALSE(handoff->waiting);
}

TEST_F(Purchases, AFailedPurchaseEndsTheWaitingAndSaysWhy) {
  const Ptr<IIAPStore> store = OpenStore();
  LocalStore::Instance().purchase = LocalStore::Outcome::Cancel;
  store->InitPurchase("gem_60");
  Frame(2);
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing", "done", "failed UserCancelled"));
  EXPECT_TRUE(web->Received("pay/createPayOrder").empty());
}

TEST_F(Purchases, ADamagedReceiptStaysOutOfTheLogAndIsStillReported) {
  const Ptr<IIAPStore> store = OpenStore();
  ExpectError("OrloIAPGoogleplayStore PutVerifyData::parse receipt error, channel:GOOGLE product:gem_60");
  LocalStore::Instance().nextReceipt = R"({"Payload":"{\"json\":\"secret-purchase-token\"")";
  store->InitPurchase("gem_60");
  Advance(1s);
  EXPECT_EQ(Logged("secret-purchase-token"), 0);
  EXPECT_EQ(LastData("pay/reportPayOrder")["purchaseData"], "");
  EXPECT_EQ(LocalStore::Instance().Pending().size(), 1u);
  EXPECT_FALSE(handoff->waiting);
}

TEST_F(Purchases, TheUnavailableStoreAndTheFakeOneFail) {
  LocalStore::Instance().available = false;
  ExpectError("OrloIAPStore::OnInitializeFailed PurchasingUnavailable");
  const Ptr<IIAPStore> store = SDKManager::CreateIAPStore();
  EXPECT_EQ(store->ReportStatus(), "Uninit 0");
  EXPECT_FALSE(Await(store->Init({{"gem_60"}})));
  EXPECT_EQ(store->Status(), IAPStoreStatus::Failed);
  EXPECT_EQ(store->FailedReason(), "PurchasingUnavailable");

  const Ptr<FakeIAPStore> fake = New<FakeIAPStore>();
  fake->SetIAPHandler(handoff);
  EXPECT_TRUE(Await(fake->Init({})));
  fake->InitPurchase("gem_60");
  Advance(500ms);
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing"));
  Advance(600ms);
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing", "done", "failed FakeIAPStore!"));
}

}  // namespace
}  // namespace game
