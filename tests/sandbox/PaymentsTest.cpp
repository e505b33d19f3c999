// A payment that the pay server accepts, across stops and faults: granted once, by its id, whatever stops between the
// pay server's file and the account's; a grant that cannot be made or kept is refused, leaves the account as it was
// and its order to be reported again. What the player is told (the report's answer, the goods and gold pushed to his
// client) is checked against what he finds at his next log-in.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <thread>

#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "network/ProtobufLocalDoc.h"
#include "protocol/player/Player.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/core/Goods.h"
#include "sandbox/web/WebServer.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::string_view kClient = "1001", kSecret = "hush-hush", kSalt = "qwertyuiop";
constexpr int kDelivered = 0, kNotDelivered = 97, kReportedAlready = 98;
// The gold offer: its first purchase brings its first goods, each later one its usual goods.
constexpr int64_t kFirstGoods = 120, kUsualGoods = 60;

class PaymentsTest : public test::SandboxTest {
 protected:
  PaymentsTest() {
    StartWeb();
    userId = Post("touristsRegister", Json::object()).value("userId", "");
    for (const int16_t id : {SC_BuyGoodsResult::kMsgId, SC_PlayerBaseInfo::kMsgId}) {
      game::ServerConnector::MsgDispatcher().On(MsgIdEnum{id}, {engine::kNoOwner, [this](IMessage message) {
                                                                  if (message.As<SC_BuyGoodsResult>()) ++goodsShown;
                                                                  const auto info = message.As<SC_PlayerBaseInfo>();
                                                                  if (info && info->Currency)
                                                                    goldShown = info->Currency->Gold;
                                                                }});
    }
    // A lord who has played before: his account is on file.
    EnterTheGame();
    Stop();
    Start();
    EnterTheGame();
    gold = Me().Count(kGold);
  }

  void StartWeb() {
    web.reset();
    web.emplace(WebServer::Options{
        .dataFolder = Folder() / "web",
        .clients = {{std::string(kClient), std::string(kSecret), std::string(kSalt)}},
        .paid = [this](const std::string& user, const std::string& payType, const std::string& product,
                       const std::string& payment, const std::string& currency, int64_t micros) {
          if (beforeGrant) beforeGrant();
          const bool granted = server->GrantPurchase(user, payType, product, payment, currency, micros);
          if (afterGrant) afterGrant();
          return granted;
        }});
    engine::Http::SetExtraTrustedCertificate(web->CertificatePem());
  }

  // Both servers stop at once: the game server saves what it holds, the pay server has saved after each answer.
  void Stop() {
    Await(Connection().Close());
    web.reset();
    server.reset();
  }
  void Start() {
    StartServer();
    StartWeb();
  }

  void EnterTheGame() {
    Connection().SetConnectInfo("127.0.0.1", server->Port(), {.UserId = userId, .Token = "hush"},
                                {engine::kNoOwner, [] {}});
    ASSERT_TRUE(Await(Connection().StartConnect()).IsSuccess());
    Frame(3);
  }

  Player& Me() { return server->CurrentPlayer(); }
  std::string AccountFile() const {
    return (Folder() / "accounts" / (game::EscapeFileName(userId) + ".json")).string();
  }
  std::string PayFile() const { return (Folder() / "web/platform.json").string(); }

  // As the client's web API sends it: signed, in its server's envelope, to the account server or the pay server.
  std::shared_ptr<engine::HttpOperation> Send(const std::string& path, const Json& data) {
    const bool account = path == "touristsRegister";
    const std::string version = account ? "1.0.1" : "1.0.0", text = data.dump();
    const std::string sign =
        engine::Crypto::Md5Hex(std::string(kClient) + text + version + std::string(kSalt) + std::string(kSecret));
    const std::string body = Json{
        {"clientId", std::string(kClient)},
        {"data", text},
        {"version", version},
        {"salt", std::string(kSalt)},
        {"sign", sign}}.dump();
    return engine::Http::Send({.url = web->Url() + (account ? "/account/" : "/pay/") + path,
                               .method = engine::HttpRequest::Method::Post,
                               .headers = {{"Content-Type", "application/json"}},
                               .body = engine::ToBytes(body)});
  }
  Json AnswerOf(const std::shared_ptr<engine::HttpOperation>& sent) {
    RunUntil([&] { return sent->IsDone(); });
    return Json::parse(sent->BodyText(), nullptr, false);
  }
  Json Post(const std::string& path, const Json& data) { return AnswerOf(Send(path, data)); }

  Json OrderData() const {
    return {{"userId", userId}, {"productUid", "gold_60"}, {"payType", "GOOGLE"}, {"serverIndex", 1}};
  }
  std::string Order() { return Post("pay/createPayOrder", OrderData()).value("order_uid", ""); }
  // The store's receipt of the payment with that id, reported for the order; the answer's code.
  int Report(const std::string& order, const std::string& payment, const Json& charged = Json::object()) {
    Json purchase = {{"productId", "gold_60"}, {"orderId", payment}, {"purchaseToken", "token-" + payment}};
    purchase.update(charged);
    const Json answer = Post(
        "pay/reportPayOrder",
        {{"order_uid", order}, {"payType", "GOOGLE"}, {"purchaseData", purchase.dump()}, {"signture", "c2lnbmVk"}});
    Frame(3);
    return answer.value("retCode", -1);
  }

  std::optional<WebServer> web;
  std::function<void()> beforeGrant, afterGrant;  // On the pay server's thread, around the game server's grant.
  std::string userId;
  int64_t gold = 0;       // Before any purchase.
  int goodsShown = 0;     // The purchases' goods that the client was told of.
  int64_t goldShown = 0;  // The gold that the client was told of last.
};

// The account's file cannot be read when the receipt comes: "not delivered", and the order stays to be reported again.
TEST_F(PaymentsTest, AReceiptForAnAccountThatCannotBeReadIsRefusedAndGrantedOnceItCanBe) {
  const std::string order = Order();
  Stop();
  const std::string kept = engine::Files::ReadAllText(AccountFile());
  engine::Files::WriteAllText(AccountFile(), kept.substr(0, kept.size() / 2));
  Start();
  ExpectError("Opening a sandbox account for the web side");
  EXPECT_EQ(Report(order, "GPA.1"), kNotDelivered);

  engine::Files::WriteAllText(AccountFile(), kept);
  EXPECT_EQ(Report(order, "GPA.1"), kDelivered);
  EXPECT_EQ(Report(order, "GPA.1"), kReportedAlready);
  EnterTheGame();
  EXPECT_EQ(Me().Count(kGold), gold + kFirstGoods);
  EXPECT_EQ(goldShown, gold + kFirstGoods);
}

// The game server has saved the grant and the pay server stops before it saves its mark: the client, never answered,
// reports the receipt again, and the payment grants nothing more.
TEST_F(PaymentsTest, APaymentGrantedBeforeAStopThatLostThePayServersMarkIsNotGrantedAgain) {
  const std::string order = Order();
  std::string payFileBeforeTheMark;
  afterGrant = [&] { payFileBeforeTheMark = engine::Files::ReadAllText(PayFile()); };
  EXPECT_EQ(Report(order, "GPA.2"), kDelivered);
  afterGrant = nullptr;
  EXPECT_EQ(goodsShown, 1);
  Stop();
  engine::Files::WriteAllText(PayFile(), payFileBeforeTheMark);
  Start();
  EnterTheGame();

  EXPECT_EQ(Report(order, "GPA.2"), kDelivered);
  EXPECT_EQ(goodsShown, 1) << "no goods told of twice";
  EXPECT_EQ(Me().Count(kGold), gold + kFirstGoods);
  EXPECT_EQ(Report(order, "GPA.2"), kReportedAlready);
  Stop();
  Start();
  EnterTheGame();
  EXPECT_EQ(Me().Count(kGold), gold + kFirstGoods);
  EXPECT_EQ(goldShown, gold + kFirstGoods);
}

// No save can be made (the accounts' folder gone and a file in its place, which refuses every write as a full disk
// does): each grant is refused, nothing of it reaches the client, and no later save keeps it.
TEST_F(PaymentsTest, AGrantWhoseSaveFailsIsRefusedAndLeavesTheAccountAsItWas) {
  const std::string first = Order(), second = Order();
  const fs::path folder = Folder() / "accounts", aside = Folder() / "accounts.aside";
  fs::rename(folder, aside);
  engine::Files::WriteAllText(folder.string(), "");
  AllowError("The sandbox could not save the account");
  EXPECT_EQ(Report(first, "GPA.3"), kNotDelivered);
  EXPECT_EQ(Report(second, "GPA.4"), kNotDelivered);
  EXPECT_EQ(Report(first, "GPA.3"), kNotDelivered);
  EXPECT_EQ(goodsShown, 0);
  EXPECT_EQ(goldShown, gold);
  EXPECT_EQ(Me().Count(kGold), gold);

  // Room again: the next save, the stop's, keeps none of the refused grants.
  fs::remove(folder);
  fs::rename(aside, folder);
  Stop();
  Start();
  EnterTheGame();
  EXPECT_EQ(Me().Count(kGold), gold);
  EXPECT_EQ(Report(first, "GPA.3"), kDelivered);
  EXPECT_EQ(Report(second, "GPA.4"), kDelivered);
  EXPECT_EQ(goodsShown, 2);
  EXPECT_EQ(goldShown, gold + kFirstGoods + kUsualGoods);
  Stop();
  Start();
  EnterTheGame();
  EXPECT_EQ(Me().Count(kGold), gold + kFirstGoods + kUsualGoods);
}

// While the grant runs the pay server's lock is free, and another request, answered meanwhile, saves the pay server's
// file. A stop at that moment keeps both files as they are then: the order must not be marked in them, so that the
// client, never answered, reports it again and is granted.
TEST_F(PaymentsTest, AStopWhileTheGrantRunsLeavesTheOrderToBeReportedAgain) {
  const std::string order = Order();
  web->Withhold("pay/createPayOrder");
  const auto other = Send("pay/createPayOrder", OrderData());
  ASSERT_TRUE(RunUntil([&] { return web->HeldRequests() == 1; }));
  std::string payFileThen, accountFileThen;
  beforeGrant = [&] {
    web->Restore("pay/createPayOrder");
    const auto saved = [&] { return engine::Files::ReadAllText(PayFile()).contains("ORD000002"); };
    for (int wait = 0; wait < 2000 && !saved(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    payFileThen = engine::Files::ReadAllText(PayFile());
    accountFileThen = engine::Files::ReadAllText(AccountFile());
  };
  EXPECT_EQ(Report(order, "GPA.5"), kDelivered);
  beforeGrant = nullptr;
  EXPECT_EQ(AnswerOf(other).value("order_uid", ""), "ORD000002");
  ASSERT_TRUE(payFileThen.contains("ORD000002")) << "the other request was answered during the grant";
  Stop();
  engine::Files::WriteAllText(PayFile(), payFileThen);
  engine::Files::WriteAllText(AccountFile(), accountFileThen);
  Start();
  EnterTheGame();
  EXPECT_EQ(Me().Count(kGold), gold);

  EXPECT_EQ(Report(order, "GPA.5"), kDelivered);
  EXPECT_EQ(Me().Count(kGold), gold + kFirstGoods);
  EXPECT_EQ(goldShown, gold + kFirstGoods);
}

// The charge that a receipt names counts toward the recharges as the dollar price of the product's tier when it is
// what the product's store region asks (₩1,200 and ¥150 are the $0.99 tier, which reaches the first recharge's first
// tier); a charge that is no price of the product counts nothing, with an error logged, and its goods are still given.
TEST_F(PaymentsTest, AReceiptsChargeCountsTheDollarPriceOfItsTierWhenItIsTheProductsPrice) {
  const struct {
    std::string currency;
    int64_t micros, cents;
  } charges[] = {{"KRW", 1'200'000'000, 99}, {"JPY", 150'000'000, 99}, {"USD", 990'000, 99},
                 {"KRW", 1'000'000'000, 0},  {"JPY", 120'000'000, 0},  {"USD", 4'990'000, 0}};
  int paid = 0;
  for (const auto& each : charges) {
    if (each.cents == 0) ExpectError("is no price that the store asks for gold_60");
    const std::string payment = "GPA." + std::to_string(++paid);
    EXPECT_EQ(Report(Order(), payment, {{"priceCurrencyCode", each.currency}, {"priceAmountMicros", each.micros}}),
              kDelivered)
        << payment;
    EXPECT_EQ(goodsShown, paid) << payment;
  }
  EXPECT_EQ(Me().Count(kGold), gold + kFirstGoods + (paid - 1) * kUsualGoods);
  EXPECT_EQ(Logged("is no price that the store asks for gold_60"), 3);
  const auto first = Ask<SC_OpenFirstPayPannel>(CS_OpenFirstPayPannel{});
  ASSERT_TRUE(first);
  EXPECT_EQ(std::lround(first->Rmb * 100), 3 * 99);
  EXPECT_EQ(first->RewardIndex, 1);
  const auto claim = Ask<SC_GetFirstPayReward>(CS_GetFirstPayReward{});
  ASSERT_TRUE(claim);
  EXPECT_TRUE(claim->Success);
}

}  // namespace
}  // namespace sandbox
