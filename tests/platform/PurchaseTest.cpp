#include <cstdlib>
#include <thread>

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
  void OnPurchasePending() override { said.push_back("pending"); }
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

  /// The web server lets go of what it held; no time passes meanwhile, as none passes while a server works.
  bool HeldRequestsLand() {
    for (int wait = 0; wait < 1000 && web->HeldRequests() > 0; ++wait) std::this_thread::sleep_for(5ms);
    return web->HeldRequests() == 0;
  }

  /// An order sent reaches the web server; no time passes meanwhile, while an earlier order stands held there.
  bool OrdersReach(size_t count) {
    for (int wait = 0; wait < 1000 && web->Received("pay/createPayOrder").size() < count; ++wait) {
      std::this_thread::sleep_for(5ms);
    }
    return web->Received("pay/createPayOrder").size() == count;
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

// What a store's charge counts toward the recharges: the dollar price of the product's tier when it is what the
// product's store region asks for it, whichever region paid it, so that the cheapest offer reaches the $0.99 tier
// everywhere; nothing for a charge that is not the product's price in its currency, with no overflow for a wild amount.
TEST(LocalStorePrices, AChargeCountsTheDollarPriceOfItsTier) {
  const struct {
    std::string region;
    double won;
    int64_t cents;
  } tiers[] = {{"US", 1200, 99}, {"US", 5900, 499}, {"KR", 1200, 99}, {"KR", 19000, 1599},
               {"JP", 1200, 99}, {"JP", 5900, 499}, {"GB", 1200, 99}, {"GB", 5900, 499},
               {"DE", 1200, 99}, {"DE", 2500, 199}, {"BR", 1200, 99}, {"FR", 12000, 999}};
  for (const auto& each : tiers) {
    const StorePrice price = StorePriceIn(each.region, each.won);
    EXPECT_EQ(StoreChargeInCents(each.won, price.currency, price.micros), each.cents)
        << each.region << " " << price.text;
  }
  const struct {
    std::string currency;
    int64_t micros;
    double won;
  } strangers[] = {{"KRW", 1'200'000'000, 5900},  // another product's price
                   {"KRW", 5'899'000'000, 5900},  // not the tier's amount
                   {"USD", 990'000, 5900},        // the dollar price of another product
                   {"JPY", 1'200'000'000, 1200},  // the won price named in yen
                   {"EUR", 4'990'000, 1200},      // a dearer product's price
                   {"XYZ", 990'000, 1200},        // a currency that no region pays in
                   {"", 0, 1200},                 // no charge named
                   {"USD", -1, 1200},             // an amount below nothing
                   {"USD", 990'000, 0},           // a product listed at nothing
                   {"KRW", std::numeric_limits<int64_t>::max(), 1200}};
  for (const auto& each : strangers) {
    EXPECT_EQ(StoreChargeInCents(each.won, each.currency, each.micros), std::nullopt)
        << each.currency << " " << each.micros << " for " << each.won;
  }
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

// A purchase whose pay order the lost line kept unanswered is kept, the player told once, and verified again when the
// line comes back: one verification at a time, so no second order while one is out, and the order that lands late
// verifies it. The first order, which landed after its wait gave up, stays unreported; a refusal waits for the next
// run.
TEST_F(Purchases, APurchaseTheLineKeptFromVerifyingIsVerifiedOnceTheLineIsBack) {
  const Ptr<IIAPStore> store = OpenStore();
  ExpectError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gem_60 channel:GOOGLE");
  web->Withhold("pay/createPayOrder");
  store->InitPurchase("gem_60");
  Advance(11s);
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing", "delivered gem_60", "done", "pending"));
  EXPECT_FALSE(handoff->waiting);
  ASSERT_EQ(LocalStore::Instance().Pending().size(), 1u);

  // The line is back: the held order lands, its answer to nobody. Back again while the retry's order is still out,
  // which adds no order; the retry verifies the purchase.
  web->Restore("pay/createPayOrder");
  ASSERT_TRUE(HeldRequestsLand());
  store->VerifyAgain();
  store->VerifyAgain();
  ASSERT_TRUE(RunUntil([] { return LocalStore::Instance().Pending().empty(); }, 5s));
  Advance(1s);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 2u);
  EXPECT_EQ(web->Received("pay/reportPayOrder").size(), 1u);
  EXPECT_EQ(LocalStore::Instance().finished.size(), 1u);
  // The retry runs behind the player's back: no waiting, and nothing more said.
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing", "delivered gem_60", "done", "pending"));
  EXPECT_FALSE(handoff->waiting);
  store->VerifyAgain();
  OpenStore();
  Advance(1s);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 2u);

  // A refusal is not the line's: nothing is tried again before the next run.
  ExpectError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gem_300 channel:GOOGLE");
  web->Refuse("pay/createPayOrder", 99);
  store->InitPurchase("gem_300");
  Advance(1s);
  web->Restore("pay/createPayOrder");
  store->VerifyAgain();
  Advance(1s);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 3u);
  EXPECT_EQ(LocalStore::Instance().Pending().size(), 1u);
  EXPECT_EQ(std::ranges::count(handoff->said, "pending"), 1);
}

// A kept purchase is verified again only in its buyer's session: signed out, the line's return tries nothing.
TEST_F(Purchases, AKeptPurchaseIsVerifiedAgainOnlyForItsBuyer) {
  const Ptr<IIAPStore> store = OpenStore();
  ExpectError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gem_60 channel:GOOGLE");
  web->AnswerRaw("pay/createPayOrder", 503, "");
  store->InitPurchase("gem_60");
  Advance(1s);
  ASSERT_EQ(web->Received("pay/createPayOrder").size(), 1u);
  web->Restore("pay/createPayOrder");
  Await(SDKManager::Logout());
  store->VerifyAgain();
  Advance(1s);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 1u);
  EXPECT_EQ(SignInAsGuest()->UserId, userId);
  store->VerifyAgain();
  Advance(1s);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 2u);
  EXPECT_EQ(LastData("pay/createPayOrder")["userId"], userId);
  EXPECT_TRUE(LocalStore::Instance().Pending().empty());
}

// The pay server alone is silent while the game's line stays up: the kept purchase is tried again on its own, at 15 s,
// then 30 s, then 60 s after each try gets no answer, one order per try and never two at once; the try after the pay
// server answers again verifies it, once, and nothing is tried after. Signed out, a due try sends nothing.
TEST_F(Purchases, APurchaseThePayServerLeftUnansweredIsTriedAgainLessOftenUntilItIsVerified) {
  const Ptr<IIAPStore> store = OpenStore();
  ExpectError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gem_60 channel:GOOGLE");
  web->Withhold("pay/createPayOrder");
  store->InitPurchase("gem_60");
  const auto orders = [&] { return web->Received("pay/createPayOrder").size(); };
  const auto triesEnded = [&] { return Logged("CreatePayOrder failed! productCode:gem_60"); };
  ASSERT_TRUE(RunUntil([&] { return triesEnded() == 1; }, 15s));
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing", "delivered gem_60", "done", "pending"));
  // Each try's order stands unanswered to its time-out, and the next waits twice as long as the last.
  for (const auto [wait, tries] : {std::pair{15s, 2u}, {30s, 3u}, {60s, 4u}}) {
    SCOPED_TRACE(wait.count());
    Advance(wait - 1s);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(orders(), tries - 1);
    Advance(2s);
    ASSERT_TRUE(OrdersReach(tries));
    ASSERT_TRUE(RunUntil([&] { return triesEnded() == int(tries); }, 15s));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(orders(), tries);
  }
  EXPECT_EQ(LocalStore::Instance().Pending().size(), 1u);
  web->Restore("pay/createPayOrder");
  ASSERT_TRUE(HeldRequestsLand());
  Advance(119s);
  EXPECT_EQ(orders(), 4u);
  ASSERT_TRUE(RunUntil([] { return LocalStore::Instance().Pending().empty(); }, 5s));
  EXPECT_EQ(orders(), 5u);
  EXPECT_EQ(web->Received("pay/reportPayOrder").size(), 1u);
  EXPECT_EQ(LocalStore::Instance().finished.size(), 1u);
  Advance(10min);
  EXPECT_EQ(orders(), 5u);
  EXPECT_THAT(handoff->said, testing::ElementsAre("purchasing", "delivered gem_60", "done", "pending"));
  EXPECT_FALSE(handoff->waiting);

  // Signed out when a try is due: nothing is sent, and nothing more until the buyer's line comes back.
  ExpectError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gem_300 channel:GOOGLE");
  web->AnswerRaw("pay/createPayOrder", 503, "");
  store->InitPurchase("gem_300");
  Advance(1s);
  ASSERT_EQ(orders(), 6u);
  web->Restore("pay/createPayOrder");
  Await(SDKManager::Logout());
  Advance(10min);
  EXPECT_EQ(orders(), 6u);
  EXPECT_EQ(SignInAsGuest()->UserId, userId);
  store->VerifyAgain();
  ASSERT_TRUE(RunUntil([] { return LocalStore::Instance().Pending().empty(); }, 5s));
  EXPECT_EQ(orders(), 7u);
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
