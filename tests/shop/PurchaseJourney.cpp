// A purchase from the city through the store, the pay order and the receipt report to the goods, as a player pays.

#include <thread>

#include <nlohmann/json.hpp>

#include "city/hud/MainCityWindow.h"
#include "city/hud/MyCityResView.h"
#include "city/queues/FuncQueueManager.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/core/ScopeExit.h"
#include "engine/io/Clock.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "network/ServerConnector.h"
#include "platform/channels/SDKManager.h"
#include "platform/minors/AntiAddictController.h"
#include "platform/purchases/LocalStore.h"
#include "platform/webapi/LoginServerAPIs.h"
#include "platform/webapi/PlatformInterface.h"
#include "player/PlayerManager.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/app/Session.h"
#include "protocol/city/Queues.h"
#include "protocol/player/Privileges.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/core/Goods.h"
#include "sandbox/core/Player.h"
#include "sandbox/core/Prelude.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Heroes.h"
#include "shop/paid/RmbShopManager.h"
#include "shop/paid/RmbShopWindow.h"
#include "shop/recharge/FirstRechargeWindow.h"
#include "shop/recharge/MonthCardManager.h"
#include "shop/recharge/MonthCardView.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/LineDrop.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {
namespace {

using Json = nlohmann::json;

constexpr int kMonthCardPage = 92;

class PurchaseJourney : public test::GameClientTest {
 protected:
  int64_t Gold() { return server->CurrentPlayer().Count(sandbox::kGold); }
  static bool GoodsShown() {
    const Ref<ItemsGainWindow> shown = UIManager::Instance().FindWindow<ItemsGainWindow>();
    return shown && shown->node->ActiveInHierarchy();
  }
  /// The icons of the goods window once they have all grown in.
  int GoodsIcons() {
    const Ref<ItemsGainWindow> shown = UIManager::Instance().FindWindow<ItemsGainWindow>();
    if (!shown || !RunUntil([&] { return shown->CanCloseWindow(); })) return -1;
    return shown->ItemShowViews().Count();
  }
  /// Opens the shop from the city and taps the first gold card: its sheet is up. `gold` is the lord's gold then, and
  /// `goods` what the card brings (twice on a first purchase).
  void OpenTheFirstGoldCard(int64_t& gold, int64_t& goods) {
    Tap("MainCityWindow/Paid/shop/button/icon");
    ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
    const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
    ASSERT_TRUE(Comes("The cards", [&] { return shop->GoldItemParent->ChildCount() == 3; }));
    gold = Gold();
    goods = Shows("Double gold on the first purchase: 60") ? 120 : 60;
    Tap(shop->GoldItemParent->Child(0)->Find("buy"));
    ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/buy"); }));
  }
  /// The pay server, withheld, answers again; the store's own retry delivers the goods and ends the purchase.
  void ThePayServerAnswersAgain() {
    web->Restore("pay/createPayOrder");
    for (int wait = 0; wait < 1000 && web->HeldRequests() > 0; ++wait) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(web->HeldRequests(), 0);
    ASSERT_TRUE(Comes("The goods", GoodsShown, 30s));
    ASSERT_TRUE(Comes("The purchase finished", [] { return LocalStore::Instance().Pending().empty(); }));
  }
  /// The store's sheet names the price, and Buy pays it.
  void PayOnTheSheet() {
    ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/buy"); }));
    Tap("StoreSheetWindow/buy");
  }
  static Ptr<VipInfo> Vip() {
    const auto& info = GameDocument::Instance()->PlayerManager->VipInfo;
    return info ? info->VipInfo : nullptr;
  }
  /// The store's receipt of the reported purchase, as the store would deliver it once more.
  std::string LastReceipt() const {
    const Json report = Json::parse(web->Received("pay/reportPayOrder").back());
    const Json payload = {{"json", report["purchaseData"]}, {"signature", report["signture"]}};
    return Json{{"Store", "GooglePlay"}, {"Payload", payload.dump()}}.dump();
  }
  template <class Reply>
  Ptr<Reply> Ask(const auto& request) {
    const auto asked = ServerConnector::SendToGameSvr(request, true).template WithAwaiter<Reply>(true);
    if (!RunUntil([&] { return !asked.IsPending(); })) return nullptr;
    const auto reply = asked.Result();
    return reply.IsSuccess() ? reply.Result : nullptr;
  }
  /// Plays into the city, $4.99 paid, and opens the first recharge on its first tier, claimable. The stand-in's first
  /// tier pays its gold alone here (until the test ends): the sample's other goods unlock features, whose notice would
  /// cover the window or take the player back to the city. The features that a minute of play unlocks are announced
  /// first.
  void OpenTheFirstRechargeOnItsFirstTier() {
    PayRewardDefine& tier = *sandbox::Rows<PayRewardDefine>().at(0);
    restoreFirstTier_ = [&tier, kept = tier.RewardId] { tier.RewardId = kept; };
    tier.RewardId = "10:300";
    ASSERT_TRUE(PlayIntoTheCity("Ann"));
    ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
    Advance(60s);
    DismissUnlockNotices();
    server->RunCommand("pay 2");  // the first two tiers are reached
    Advance(1s);
    if (GoodsShown()) UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
    Frame(3);
    Tap("MainCityWindow/Paid/firstPay/button/icon");
    ASSERT_TRUE(Comes("The first tier claimable", [&] {
      const Ref<FirstRechargeWindow> shown = UIManager::Instance().FindWindow<FirstRechargeWindow>();
      return shown && shown->State() == FirstRechargeWindow::StateClaimable;
    }));
    EXPECT_EQ(TextOf("FirstRechargeWindow/title"), "First Recharge");
  }
  ~PurchaseJourney() override {
    if (restoreFirstTier_) restoreFirstTier_();
  }
  std::function<void()> restoreFirstTier_;
  /// The names of the shown tabs whose label is not in the group's colour for its state.
  static List<std::string> TabsColouredWrong(const Ref<UIToggleGroup>& group) {
    List<std::string> wrong;
    for (const Ref<UIToggleItem>& item : group->lists) {
      const Color expected = item->toggle->IsOn() ? group->SelectColor : group->NormalColor;
      if (item->node->ActiveInHierarchy() && item->txt->GetColor() != expected) wrong.push_back(item->node->Name());
    }
    return wrong;
  }
};

TEST_F(PurchaseJourney, AnOfferPaidInTheStoreGrantsItsGoodsOnceEvenWhenItsReceiptComesBack) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  const int64_t gold = Gold();

  // The first purchase of the gold offer brings its first goods.
  RmbShopManager::StartPurchase(1);
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The goods", GoodsShown));
  EXPECT_EQ(Gold(), gold + 120);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 1u);
  UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  Frame(3);

  // The same payment delivered again makes an order of its own, is finished in the store, and grants nothing.
  LocalStore::Instance().nextReceipt = LastReceipt();
  RmbShopManager::StartPurchase(1);
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The second report", [&] { return web->Received("pay/reportPayOrder").size() == 2; }));
  Advance(2s);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 2u);
  EXPECT_TRUE(LocalStore::Instance().Pending().empty());
  EXPECT_EQ(Gold(), gold + 120);
  EXPECT_FALSE(GoodsShown());

  // A new payment is granted again, now with the offer's usual goods; no receipt reached any log.
  RmbShopManager::StartPurchase(1);
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The goods again", GoodsShown));
  EXPECT_EQ(Gold(), gold + 180);
  // The store finishes it once the report is answered, which may be after the goods came.
  EXPECT_TRUE(Comes("The purchase finished", [] { return LocalStore::Instance().Pending().empty(); }));
  EXPECT_EQ(Logged("purchaseToken"), 0);
  EXPECT_EQ(Logged("c2lnbmVk"), 0);  // the signature

  // Straight to the pay server: an order reported twice, or with another product's purchase, grants nothing.
  const Json report = Json::parse(web->Received("pay/reportPayOrder").back());
  const std::string reported = report["order_uid"];
  const auto reportOrder = [&](const std::string& order) {
    const auto task =
        PlatformInterface::ReportPayOrder(order, "GOOGLE", "", report["purchaseData"], report["signture"], "");
    RunUntil([&] { return !task.IsPending(); });
    return PlatformInterface::IsSuccess(*task.Result());
  };
  EXPECT_FALSE(reportOrder(reported));
  const auto ordering =
      PlatformInterface::CreatePayOrder(SDKManager::AccountInfo()->UserId, "gold_300", "GOOGLE", 1, 0, "phone");
  RunUntil([&] { return !ordering.IsPending(); });
  EXPECT_FALSE(reportOrder(ordering.Result()->order_uid));
  Advance(1s);
  EXPECT_EQ(Gold(), gold + 180);
}

TEST_F(PurchaseJourney, TheShopOpensFromTheCityAndAGoldOfferIsBoughtFromItsCard) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  Picture("CityWithShop");
  const int asked = server->Received<CS_GetRmbShopInfo>().Count();
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The request", [&] { return server->Received<CS_GetRmbShopInfo>().Count() > asked; }));
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  // It stands over the city's window, which stays as it was below it.
  EXPECT_TRUE(UIManager::Instance().FindWindow<MainCityWindow>()->node->ActiveSelf());
  // Gold first, richest offer first, each with the store's price and the first purchase's bonus.
  ASSERT_EQ(shop->GoldItemParent->ChildCount(), 3);
  EXPECT_TRUE(Shows("60 Gold"));
  EXPECT_TRUE(Shows("Double gold on the first purchase: 60"));
  // Cards that fit stand in the middle of their well, under the centred tabs.
  EXPECT_NEAR(CenterOf(shop->GoldItemParent).x, CenterOf(shop->ScrollRect->node).x, 1);
  // The tabs' labels agree from the start: the chosen one's colour, and every other tab's the same plain one.
  EXPECT_EQ(TabsColouredWrong(shop->MyToggleGroup), List<std::string>{});
  Picture("RmbShopWindow");

  const int64_t gold = Gold();
  const Ref<Node> card = shop->GoldItemParent->Child(0);
  ASSERT_EQ(card->Get<GoldRmbShopItem>()->NameText->Value(), "60 Gold");
  Tap(card->Find("buy"));
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The goods", GoodsShown));
  EXPECT_EQ(Gold(), gold + 120);
  UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  // The refreshed counts take the bonus off the bought offer.
  ASSERT_TRUE(Comes("The bonus gone", [&] { return !Shows("Double gold on the first purchase: 60"); }));

  // The other kinds: packs at the second tab, the flash offers with their labels and count-downs, the cards.
  shop->ShowGiftPackage();
  Frame(2);
  EXPECT_EQ(shop->CurType, RmbShopManager::TypeNormal);
  EXPECT_TRUE(Shows("Warlord's Chest"));
  {
    // The usual price is written in the currency of the price beside it.
    ASSERT_GT(shop->ItemParent->ChildCount(), 0);
    const auto pack = shop->ItemParent->Child(0)->Get<NormalRmbShopItem>();
    ASSERT_TRUE(pack);
    const std::string price = pack->BuyMoneyText->Value();
    const std::string currency = price.substr(0, price.find_first_of("0123456789"));
    ASSERT_FALSE(currency.empty()) << price;
    EXPECT_TRUE(pack->OldPriceText->Value().starts_with(currency)) << pack->OldPriceText->Value();
    // The worth is a plain number, with no unit beside it.
    EXPECT_EQ(pack->GoodsValueText->Value(), "3000");
    EXPECT_FALSE(pack->GoodsValueText->node->Parent()->GetInChildren<Image>());
  }
  Picture("RmbShopWindowPacks");
  Tap("RmbShopWindow/tabs/limited");
  Frame(2);
  EXPECT_TRUE(Shows("Builder's Bundle"));
  EXPECT_TRUE(Shows("Limit: 3"));
  Picture("RmbShopWindowLimited");
  // Sold out while shown: the tab goes, and the shop falls back to gold.
  for (int i = 0; i < 3; ++i) server->RunCommand("pay 21");
  ASSERT_TRUE(Comes("The limited tab gone", [&] { return !shop->Type2Label->ActiveSelf(); }));
  EXPECT_EQ(shop->CurType, RmbShopManager::TypeGold);
  EXPECT_EQ(shop->GoldItemParent->ChildCount(), 3);
  for (int i = 0; i < 3 && GoodsShown(); ++i) {
    UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
    Frame(2);
  }
  Tap("RmbShopWindow/tabs/flash");
  Frame(2);
  EXPECT_EQ(shop->ItemParent->ChildCount(), 3);
  EXPECT_TRUE(Shows("Weekend Offers"));
  EXPECT_EQ(TabsColouredWrong(shop->MyToggleGroup), List<std::string>{});
  EXPECT_EQ(TabsColouredWrong(shop->Type1PageToggle), List<std::string>{});
  Picture("RmbShopWindowFlash");
  Tap("RmbShopWindow/tabs/cards");
  Frame(2);
  EXPECT_TRUE(Shows("Royal Month Card"));
  Picture("RmbShopWindowCards");
}

// The line drops as the player pays for gold in the shop. Either the pay server hears the pay order but its answer
// never comes back, and the client gives up on it after the line came back; or the order cannot be sent at all. The
// player is told that the purchase is on its way, the store verifies it again once the line is back, and the gold comes
// once, with no second order while the first is out. The shop then shows what it shows opened afresh, and the next
// start delivers nothing.
TEST_F(PurchaseJourney, GoldBoughtWhileTheLineIsDownComesOnceTheLineIsBack) {
  constexpr std::string_view kPending = "A purchase is still being processed. It is delivered once it is confirmed.";
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  AllowError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gold_60");
  for (const bool answerLost : {true, false}) {
    SCOPED_TRACE(answerLost ? "the order's answer lost" : "the order not sent");
    const size_t orders = web->Received("pay/createPayOrder").size();
    const size_t reports = web->Received("pay/reportPayOrder").size();
    Tap("MainCityWindow/Paid/shop/button/icon");
    ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
    const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
    ASSERT_TRUE(Comes("The cards", [&] { return shop->GoldItemParent->ChildCount() == 3; }));
    const int64_t gold = Gold();
    const int64_t goods = Shows("Double gold on the first purchase: 60") ? 120 : 60;
    Tap(shop->GoldItemParent->Child(0)->Find("buy"));
    ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/buy"); }));

    // The line drops while the store's own sheet asks, and Buy is tapped.
    server->SetReachable(false);
    server->DropConnections();
    if (answerLost) {
      web->Withhold("pay/createPayOrder");
    } else {
      web->AnswerRaw("pay/createPayOrder", 503, "");
    }
    Tap("StoreSheetWindow/buy");
    if (answerLost) {
      // The line comes back while the order is out: no second order; the order's wait then gives up.
      ASSERT_TRUE(RunUntil([&] { return web->HeldRequests() == 1; }, 5s));
      Advance(2s);
      LineBack();
      EXPECT_EQ(web->Received("pay/createPayOrder").size(), orders + 1);
    }
    ASSERT_TRUE(RunUntil([&] { return Shows(kPending); }, 15s)) << AllTexts();
    Picture("RmbShopWindowPurchasePending");
    EXPECT_EQ(UICanvasRoot::Instance()->WaitingView->IsWaiting() & static_cast<int>(WaitingView::WaitType::Purchase),
              0);
    EXPECT_EQ(Gold(), gold);

    // The pay server answers again: the held order lands, its answer to nobody, and the store's second try verifies.
    web->Restore("pay/createPayOrder");
    // No time passes while the web server lets go of what it held, as none passes while a server works.
    for (int wait = 0; wait < 1000 && web->HeldRequests() > 0; ++wait) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(web->HeldRequests(), 0);
    if (!answerLost) LineBack();
    ASSERT_TRUE(Comes("The goods", GoodsShown));
    ASSERT_TRUE(Comes("The purchase finished", [] { return LocalStore::Instance().Pending().empty(); }));
    EXPECT_EQ(Gold(), gold + goods);
    EXPECT_EQ(web->Received("pay/createPayOrder").size(), orders + 2);
    EXPECT_EQ(web->Received("pay/reportPayOrder").size(), reports + 1);
    ASSERT_TRUE(Comes("The goods grown in",
                      [] { return UIManager::Instance().FindWindow<ItemsGainWindow>()->CanCloseWindow(); }));
    Tap("ItemsGainWindow/_backGround");
    ASSERT_TRUE(Comes("The goods closed", [] { return !GoodsShown(); }));
    EXPECT_EQ(TopAgainstAfresh(), "");
    Picture("RmbShopWindowAfterTheLine");
    UIManager::Instance().BackToWindow<MainCityWindow>();
    Frame(3);
    EXPECT_TRUE(Shows(std::to_string(gold + goods))) << "the HUD's gold";
  }

  // The next start delivers nothing more.
  const int64_t gold = Gold();
  const size_t orders = web->Received("pay/createPayOrder").size();
  StartAgain();
  ASSERT_TRUE(Comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The server list", [&] { return CanTap("ServerWindow/startBtn"); }));
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(Comes("The city", [&] { return InTheCity(); }, 30s));
  Advance(3s);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), orders);
  EXPECT_FALSE(GoodsShown());
}

// The line drops and comes back while the store's sheet asks: the sign-in again and the city's re-read leave the
// question open, and Buy then pays once.
TEST_F(PurchaseJourney, TheStoresSheetOutlastsADroppedLineAndItsBuyThenPaysOnce) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  int64_t gold = 0, goods = 0;
  OpenTheFirstGoldCard(gold, goods);
  const int started = Logged("OrloIAPStore start purchase:gold_60");

  server->SetReachable(false);
  server->DropConnections();
  auto& connection = ServerConnector::GameSvrConnector();
  ASSERT_TRUE(RunUntil([&] { return connection.ServerState() == ServerState::WaitForReconnect; }, 20s));
  Advance(2s);
  LineBack();
  EXPECT_EQ(Logged("UserCancelled"), 0);
  ASSERT_TRUE(CanTap("StoreSheetWindow/buy")) << WhyNotTappable("StoreSheetWindow/buy");
  Picture("StoreSheetAfterTheLine");
  Tap("StoreSheetWindow/buy");
  ASSERT_TRUE(Comes("The goods", GoodsShown, 30s)) << AllTexts();
  ASSERT_TRUE(Comes("The purchase finished", [] { return LocalStore::Instance().Pending().empty(); }));
  EXPECT_EQ(Gold(), gold + goods);
  EXPECT_EQ(Logged("OrloIAPStore start purchase:gold_60"), started);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 1u);
  Advance(3s);
  EXPECT_EQ(Gold(), gold + goods);
  EXPECT_EQ(UICanvasRoot::Instance()->WaitingView->IsWaiting(), 0);
}

// The pay server alone stalls while the game's line stays up: the order's wait gives up, the player is told the
// purchase is on its way, and the store tries again on its own once the pay server answers: the goods come once, in the
// same session, and nothing more comes later or at the next start.
TEST_F(PurchaseJourney, GoldBoughtWhileOnlyThePayServerIsSilentComesOnceWithoutANewLogIn) {
  constexpr std::string_view kPending = "A purchase is still being processed. It is delivered once it is confirmed.";
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  AllowError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gold_60");
  const int logins = server->Received<CS_Login>().Count();
  int64_t gold = 0, goods = 0;
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstGoldCard(gold, goods));

  web->Withhold("pay/createPayOrder");
  Tap("StoreSheetWindow/buy");
  ASSERT_TRUE(RunUntil([&] { return web->HeldRequests() == 1; }, 5s));
  ASSERT_TRUE(RunUntil([&] { return Shows(kPending); }, 15s)) << AllTexts();
  Picture("RmbShopWindowPayServerSilent");
  EXPECT_EQ(UICanvasRoot::Instance()->WaitingView->IsWaiting() & static_cast<int>(WaitingView::WaitType::Purchase), 0);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 1u);

  // The pay server answers again: its late answer to the first order goes to nobody, and the store's own retry
  // verifies the purchase while the player goes on playing.
  ASSERT_NO_FATAL_FAILURE(ThePayServerAnswersAgain());
  EXPECT_EQ(Gold(), gold + goods);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 2u);
  EXPECT_EQ(web->Received("pay/reportPayOrder").size(), 1u);
  EXPECT_EQ(server->Received<CS_Login>().Count(), logins) << "delivered in the same session";
  ASSERT_TRUE(Comes("The goods grown in",
                    [] { return UIManager::Instance().FindWindow<ItemsGainWindow>()->CanCloseWindow(); }));
  Tap("ItemsGainWindow/_backGround");
  ASSERT_TRUE(Comes("The goods closed", [] { return !GoodsShown(); }));
  EXPECT_EQ(TopAgainstAfresh(), "");

  // Nothing more is tried or given, later or at the next start.
  Advance(10min);
  EXPECT_EQ(Gold(), gold + goods);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 2u);
  StartAgain();
  ASSERT_TRUE(Comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The server list", [&] { return CanTap("ServerWindow/startBtn"); }));
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(Comes("The city", [&] { return InTheCity(); }, 30s));
  Advance(3s);
  EXPECT_EQ(Gold(), gold + goods);
  EXPECT_EQ(web->Received("pay/createPayOrder").size(), 2u);
  EXPECT_FALSE(GoodsShown());
}

// A purchase that the store keeps to verify again holds no button of the shop: once the player is told it is on its
// way, one tap of Back closes the shop, and the goods come once when the pay server answers, over the city.
TEST_F(PurchaseJourney, BackClosesTheShopOnOneTapWhileAPurchaseIsStillBeingProcessedAndItsGoodsComeOnce) {
  constexpr std::string_view kPending = "A purchase is still being processed. It is delivered once it is confirmed.";
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  AllowError("IAPVerifyOrederFlow::CreatePayOrder failed! productCode:gold_60");
  int64_t gold = 0, goods = 0;
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstGoldCard(gold, goods));
  web->Withhold("pay/createPayOrder");
  Tap("StoreSheetWindow/buy");
  ASSERT_TRUE(RunUntil([&] { return Shows(kPending); }, 15s)) << AllTexts();
  EXPECT_FALSE(LocalStore::Instance().Pending().empty());

  // One press, taken as it comes, with no wait for a hold to end.
  QuickTaps("RmbShopWindow/mainRoot/header/close", {});
  Frame(3);
  EXPECT_FALSE(IsShown("RmbShopWindow"));
  EXPECT_EQ(Gold(), gold);

  ASSERT_NO_FATAL_FAILURE(ThePayServerAnswersAgain());
  EXPECT_EQ(Gold(), gold + goods);
  EXPECT_EQ(web->Received("pay/reportPayOrder").size(), 1u);
  Advance(1min);
  EXPECT_EQ(Gold(), gold + goods);
}

// Packs sold out before the shop is first opened have no tab there.
TEST_F(PurchaseJourney, AShopOpenedAfterItsPacksSoldOutOffersNoTabForThem) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  for (int i = 0; i < 3; ++i) server->RunCommand("pay 21");
  ASSERT_TRUE(
      Comes("Sold out", [] { return !GameDocument::Instance()->RmbShopManager->HasTypeTypeCountLimitedItem(); }));
  Advance(2s);
  for (int i = 0; i < 3 && GoodsShown(); ++i) {
    UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
    Frame(2);
  }
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  ASSERT_TRUE(shop);
  EXPECT_FALSE(shop->Type2Label->ActiveSelf());
  EXPECT_TRUE(shop->MyToggleGroup->node->ActiveInHierarchy());
}

TEST_F(PurchaseJourney, TheShopOpenedInTheSecondAnOfferRunsOutReplacesItOnce) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  int expiries = 0;
  TimeLimitedRmbShopItem::OnOneItemExpired().Add(kNoOwner, [&] { ++expiries; });

  // Early in a second, the flash offers are opened while the first of them has lived exactly its day.
  const auto nowMs = [] { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); };
  Advance(std::chrono::milliseconds(1000 - nowMs() % 1000 + 20));
  const int64_t now = nowMs() / 1000;
  RmbShopClientCache cache;
  for (const auto& [offer, stamp] : {std::pair{31, now - 86'400}, {32, now}, {33, now}}) {
    cache.Items.push_back(New<RmbShopClientCacheItem>(
        RmbShopClientCacheItem{.LabelId = 1, .ShopItemId = offer, .TimeStampInSec = stamp}));
  }
  ProtobufLocalDoc::Save(cache);
  const auto stored = [] {
    List<int32_t> ids;
    for (const auto& item : ProtobufLocalDoc::Load<RmbShopClientCache>()->Items) ids.push_back(item->ShopItemId);
    return ids;
  };
  Tap("RmbShopWindow/tabs/flash");
  ASSERT_EQ(nowMs() / 1000, now) << "the tap took the clock into the next second";
  EXPECT_EQ(stored(), (List<int32_t>{31, 32, 33}));  // still shown in its last second
  EXPECT_EQ(expiries, 0);

  // A card ends it at most once an interval until the second has passed (not once a frame, and not in a loop within
  // one), and then another offer takes its card.
  Advance(2s);
  EXPECT_GE(expiries, 1);
  EXPECT_LE(expiries, 5);
  // The draw may take the offer that ran out again, as a fresh offer of the later second: what must be gone is the
  // offer as it was stored, and the two still in their day keep their places.
  const auto kept = ProtobufLocalDoc::Load<RmbShopClientCache>()->Items;
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0]->ShopItemId, 32);
  EXPECT_EQ(kept[0]->TimeStampInSec, now);
  EXPECT_EQ(kept[1]->ShopItemId, 33);
  EXPECT_EQ(kept[1]->TimeStampInSec, now);
  EXPECT_GT(kept[2]->TimeStampInSec, now);
  EXPECT_NE(kept[2]->ShopItemId, 32);
  EXPECT_NE(kept[2]->ShopItemId, 33);
  EXPECT_EQ(shop->ItemParent->ChildCount(), 3);
  for (int i = 0; i < shop->ItemParent->ChildCount(); ++i) {
    const auto card = shop->ItemParent->Child(i)->Get<TimeLimitedRmbShopItem>();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->TimeText->Value().empty()) << i;
  }
  Picture("RmbShopWindowFlashRenewed");
}

// A player whose store account is British: the shop's cards price in pounds, and a purchase asks on the store's
// sheet with that price before anything is charged; Cancel charges nothing, Buy pays and brings the gold.
TEST_F(PurchaseJourney, TheStorePricesInItsRegionsCurrencyAndChargesOnlyAfterItsSheet) {
  LocalStore::Instance().region = "GB";
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  const Ref<Node> card = shop->GoldItemParent->Child(0);
  EXPECT_EQ(card->Get<GoldRmbShopItem>()->BuyMoneyText->Value(), "£0.99");
  const int64_t gold = Gold();

  Tap(card->Find("buy"));
  ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/cancel"); }));
  EXPECT_EQ(TextOf("StoreSheetWindow/product"), "60 Gold");
  EXPECT_EQ(TextOf("StoreSheetWindow/price"), "£0.99");
  Picture("StoreSheetWindow");
  AllowError("UserCancelled");
  Tap("StoreSheetWindow/cancel");
  Advance(2s);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(web->Received("pay/createPayOrder").empty());
  EXPECT_TRUE(LocalStore::Instance().Pending().empty());

  Tap(card->Find("buy"));
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The goods", GoodsShown));
  EXPECT_EQ(Gold(), gold + 120);
}

// The price that the shop's card shows is what the store charges and what its receipt names, and the recharges count
// that charge as the dollar price of its tier, the unit that the recharge tiers are set in: the cheapest offer,
// ₩1,200 in Korea, counts $0.99 as it does in the United States, and so reaches the first recharge's first tier.
struct ChargedIn {
  std::string region, card, product, shown, currency;
  int64_t micros, countedCents;
};
void PrintTo(const ChargedIn& charged, std::ostream* out) { *out << charged.region; }

class ChargeJourney : public PurchaseJourney, public testing::WithParamInterface<ChargedIn> {};

TEST_P(ChargeJourney, TheShownPriceIsChargedAndCountedTowardTheRecharges) {
  const ChargedIn& want = GetParam();
  LocalStore::Instance().region = want.region;
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  Ref<Node> card;
  for (const Ref<Node>& each : shop->GoldItemParent->Children()) {
    if (each->Get<GoldRmbShopItem>()->NameText->Value() == want.card) card = each;
  }
  ASSERT_TRUE(card);
  EXPECT_EQ(card->Get<GoldRmbShopItem>()->BuyMoneyText->Value(), want.shown);

  Tap(card->Find("buy"));
  ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/buy"); }));
  EXPECT_EQ(TextOf("StoreSheetWindow/price"), want.shown);
  Tap("StoreSheetWindow/buy");
  ASSERT_TRUE(Comes("The goods", GoodsShown));
  const Json report = Json::parse(web->Received("pay/reportPayOrder").back());
  const Json purchase = Json::parse(report["purchaseData"].get<std::string>());
  EXPECT_EQ(purchase.value("productId", ""), want.product);
  EXPECT_EQ(purchase.value("priceCurrencyCode", ""), want.currency);
  EXPECT_EQ(purchase.value("priceAmountMicros", int64_t{0}), want.micros);

  const auto first = Ask<SC_OpenFirstPayPannel>(CS_OpenFirstPayPannel{});
  ASSERT_TRUE(first);
  EXPECT_EQ(std::lround(first->Rmb * 100), want.countedCents);
  const auto ladder = Ask<SC_GetTotalChargePanel>(CS_GetTotalChargePanel{});
  ASSERT_TRUE(ladder);
  EXPECT_EQ(std::lround(ladder->Num * 100), want.countedCents);
  const auto daily = Ask<SC_OpenDailyRechargePanel>(CS_OpenDailyRechargePanel{});
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->NowRecharge, want.countedCents / 100);
  // The first tier that the first recharge's window promises for $0.99 is paid for, and given.
  EXPECT_EQ(first->RewardIndex, 1);
  const auto claim = Ask<SC_GetFirstPayReward>(CS_GetFirstPayReward{});
  ASSERT_TRUE(claim);
  EXPECT_TRUE(claim->Success);
}

INSTANTIATE_TEST_SUITE_P(Regions, ChargeJourney,
                         testing::Values(ChargedIn{"US", "300 Gold", "gold_300", "$4.99", "USD", 4'990'000, 499},
                                         ChargedIn{"KR", "60 Gold", "gold_60", "₩1200", "KRW", 1'200'000'000, 99}),
                         [](const auto& info) { return info.param.region; });

// With the minors' spending control on, a price in another currency than the yuan skips its check and goes straight
// to the store's sheet; the log says which way the check went.
TEST_F(PurchaseJourney, TheMinorsControlLetsAPriceInAnotherCurrencyStraightToTheStore) {
  LocalStore::Instance().region = "GB";
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  AntiAddictController::SetEnabled(true);
  Tap(shop->GoldItemParent->Child(0)->Find("buy"));
  ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/cancel"); }));
  AntiAddictController::SetEnabled(false);
  EXPECT_EQ(Logged("StartPurchase 防沉迷验证开始 configId:"), 1);
  EXPECT_EQ(Logged("StartPurchase 防沉迷验证取消，不使用人民币支付"), 1);
  AllowError("UserCancelled");
  Tap("StoreSheetWindow/cancel");
  Advance(2s);
  EXPECT_TRUE(web->Received("pay/createPayOrder").empty());
}

// The store's sheet lies over the game and its waiting mask. A window that opens by itself over it (a notice's pop-up,
// the lord's level-up) leaves the sheet on top to be answered; one that hides the window below (a link followed to a
// full-screen window) pushes the sheet aside, which answers it no: hidden, it could never be answered, and the window
// that came would stand under the purchase's waiting mask with nothing to tap.
TEST_F(PurchaseJourney, AWindowThatOpensOverTheStoresSheetLeavesItAnswerableOrCancelsIt) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  AllowError("UserCancelled");

  RmbShopManager::StartPurchase(1);
  ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/buy"); }));
  server->RunCommand("grant 17:200000");
  ASSERT_TRUE(RunUntil([&] { return IsShown("PlayerLevelUpWindow"); }, 10s));
  ASSERT_TRUE(CanTap("StoreSheetWindow/cancel")) << WhyNotTappable("StoreSheetWindow/cancel");
  Tap("StoreSheetWindow/cancel");
  Advance(2s);
  EXPECT_EQ(root->WaitingView->IsWaiting(), 0);
  ASSERT_TRUE(CanTap("PlayerLevelUpWindow/ok")) << WhyNotTappable("PlayerLevelUpWindow/ok");
  Tap("PlayerLevelUpWindow/ok");
  Advance(6s);

  const int64_t gold = Gold();
  RmbShopManager::StartPurchase(1);
  ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/buy"); }));
  UIManager::Instance().OpenWindow<PlayerVipWindow>(kFullScreen);
  ASSERT_TRUE(Comes("The window over the sheet", [&] { return IsShown("PlayerVipWindow"); }));
  Advance(2s);
  EXPECT_FALSE(IsShown("StoreSheetWindow"));
  EXPECT_EQ(root->WaitingView->IsWaiting(), 0);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(web->Received("pay/createPayOrder").empty());
  // Back under it, the question it answered no is over: the sheet has gone, and no Buy is left that pays nothing.
  UIManager::Instance().FindWindow<PlayerVipWindow>()->FinishWindow();
  Advance(1s);
  EXPECT_FALSE(IsShown("StoreSheetWindow")) << "a sheet whose purchase is over";
  EXPECT_FALSE(CanTap("StoreSheetWindow/buy"));
}

// A link followed while the store's sheet asks opens a full-screen window over the shop and keeps what is below it:
// the sheet, which keeps its place above the game, is still drawn over it and answers, and its no takes the
// purchase's wait down with it.
TEST_F(PurchaseJourney, AFullScreenWindowALinkOpensUnderTheStoresSheetLeavesTheSheetToBeAnswered) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  AllowError("UserCancelled");
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  ASSERT_GT(shop->GoldItemParent->ChildCount(), 0);
  const int64_t gold = Gold();
  Tap(shop->GoldItemParent->Child(0)->Find("buy"));
  ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/buy"); }));

  UIUtils::QuestsQuickOpen(Split(TableLoader::GlobalConfig().GameFailGoto2, ','));
  ASSERT_TRUE(Comes("The drill ground", [&] { return IsShown("DrillGroundWindow"); }));
  Advance(2s);
  ASSERT_TRUE(CanTap("StoreSheetWindow/cancel")) << WhyNotTappable("StoreSheetWindow/cancel");
  Picture("StoreSheetOverAFullScreenWindow");
  Tap("StoreSheetWindow/cancel");
  Advance(2s);
  EXPECT_FALSE(IsShown("StoreSheetWindow"));
  EXPECT_EQ(UICanvasRoot::Instance()->WaitingView->IsWaiting(), 0);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(web->Received("pay/createPayOrder").empty());
  ASSERT_TRUE(CanTap("DrillGroundWindow/mainRoot/header/close"))
      << WhyNotTappable("DrillGroundWindow/mainRoot/header/close");
}

// The back key while the store's sheet asks answers the sheet, as the store's own on a phone takes it first: the
// purchase is cancelled, nothing is charged, and no quit question waits under it. With nothing else up the key asks
// whether to leave.
TEST_F(PurchaseJourney, TheBackKeyCancelsTheStoresSheetAndAsksNothingElse) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  AllowError("UserCancelled");
  const int64_t gold = Gold();
  RmbShopManager::StartPurchase(1);
  ASSERT_TRUE(Comes("The store's sheet", [&] { return CanTap("StoreSheetWindow/cancel"); }));
  Key(engine::Key::Escape);
  Advance(2s);
  EXPECT_FALSE(IsShown("StoreSheetWindow"));
  EXPECT_FALSE(UIManager::Instance().FindWindow<MsgWindow>()) << AllTexts();
  EXPECT_FALSE(Shows("Leave the game?"));
  EXPECT_EQ(root->WaitingView->IsWaiting(), 0);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(web->Received("pay/createPayOrder").empty());
  EXPECT_TRUE(LocalStore::Instance().Pending().empty());
  Picture("BackKeyOverTheStoresSheet");

  Key(engine::Key::Escape);
  ASSERT_TRUE(Comes("The quit question", [&] { return IsShown("MsgWindow/CancelBtn"); }));
  EXPECT_TRUE(Shows("Leave the game?"));
  Tap("MsgWindow/CancelBtn");
}

TEST_F(PurchaseJourney, TheFirstRechargeLeadsToThePacksAndIsClaimedOnceTheyArePaid) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  EXPECT_EQ(TextOf("MainCityWindow/Paid/firstPay/button/label"), "First Recharge");
  Picture("CityWithFirstPay");
  Tap("MainCityWindow/Paid/firstPay/button/icon");
  ASSERT_TRUE(Comes("The first recharge", [&] { return IsShown("FirstRechargeWindow"); }));
  const Ref<FirstRechargeWindow> window = UIManager::Instance().FindWindow<FirstRechargeWindow>();
  // Opened as the other packs' buttons open theirs: no mask, and the HUD still shown below.
  EXPECT_FALSE(window->maskLayer);
  EXPECT_TRUE(IsShown("MainCityWindow"));
  EXPECT_EQ(window->State(), FirstRechargeWindow::StateBelow);
  EXPECT_EQ(window->data.gridCount->ItemUsed.Count(), 5);
  EXPECT_TRUE(window->data.scroll->horizontal);  // more than four goods scroll
  EXPECT_EQ(TextOf("FirstRechargeWindow/charge"), "Recharge");
  EXPECT_EQ(TextOf("FirstRechargeWindow/title"), "First Recharge");
  // The tier asks in the dollars of the store, whose price its first pack carries.
  EXPECT_EQ(TextOf("FirstRechargeWindow/asks"), "Recharge $0.99 in all to earn these rewards.");
  Picture("FirstRechargeWindow");

  // Below the threshold the button leads to the packs; one bought there, the window comes back claimable.
  Tap("FirstRechargeWindow/charge");
  ASSERT_TRUE(Comes("The packs", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  EXPECT_EQ(shop->CurType, RmbShopManager::TypeNormal);
  EXPECT_EQ(shop->ItemParent->Child(0)->Get<NormalRmbShopItem>()->BuyMoneyText->Value(), "$4.99");
  Tap(shop->ItemParent->Child(0)->FindDeep("buy"));
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The goods", GoodsShown));
  EXPECT_EQ(GoodsIcons(), 2);  // the pack's gold and food: it has no goods of its own for a first purchase
  UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  Frame(3);
  shop->FinishWindow();
  ASSERT_TRUE(Comes("The tier claimable", [&] {
    const Ref<FirstRechargeWindow> shown = UIManager::Instance().FindWindow<FirstRechargeWindow>();
    return shown && shown->State() == FirstRechargeWindow::StateClaimable;
  }));
  EXPECT_EQ(TextOf("FirstRechargeWindow/charge"), "Claim");
  Picture("FirstRechargeWindowClaimable");

  const int64_t gold = Gold();
  Tap("FirstRechargeWindow/charge");
  ASSERT_TRUE(Comes("The button's next tier",
                    [&] { return TextOf("MainCityWindow/Paid/firstPay/button/label") == "Second Recharge"; }));
  EXPECT_EQ(Gold(), gold + 300);

  // The next tier's window is titled as its button and says what that tier asks, not the first's words.
  if (IsShown("FirstRechargeWindow")) UIManager::Instance().FindWindow<FirstRechargeWindow>()->FinishWindow();
  Frame(3);
  Tap("MainCityWindow/Paid/firstPay/button/icon");
  ASSERT_TRUE(Comes("The second tier", [&] { return IsShown("FirstRechargeWindow"); }));
  EXPECT_EQ(TextOf("FirstRechargeWindow/title"), "Second Recharge");
  EXPECT_EQ(TextOf("FirstRechargeWindow/asks"), "Recharge $4.99 in all to earn these rewards.");
  Picture("FirstRechargeWindowSecondTier");
}

// A claim whose answer went with the line is paid once; the window back on the line shows the tier after it, and its
// next claim pays that tier and no other.
TEST_F(PurchaseJourney, AFirstRechargeClaimLostWithTheLineShowsTheNextTierAndTheNextClaimPaysThatTier) {
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstRechargeOnItsFirstTier());
  const int64_t gold = Gold();

  server->Withhold<CS_GetFirstPayReward>();
  Tap("FirstRechargeWindow/charge");
  Advance(9s);  // past the claim's time-out
  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server, {.asItDrops = [&] {
    server->Restore<CS_GetFirstPayReward>();
    ASSERT_TRUE(server->Receive(server->Received<CS_GetFirstPayReward>().back()));
  }}));
  Advance(3s);
  EXPECT_EQ(Gold(), gold + 300);
  EXPECT_EQ(TextOf("MainCityWindow/Paid/firstPay/button/label"), "Second Recharge");
  // Answered once the line was back, the claim closed the window as a claim in time does; opened again, it shows
  // the second tier, and its claim pays that tier once.
  EXPECT_FALSE(IsShown("FirstRechargeWindow"));
  Tap("MainCityWindow/Paid/firstPay/button/icon");
  ASSERT_TRUE(Comes("The second tier", [&] { return IsShown("FirstRechargeWindow"); }));
  EXPECT_EQ(TextOf("FirstRechargeWindow/title"), "Second Recharge");
  Tap("FirstRechargeWindow/charge");
  ASSERT_TRUE(Comes("The button's third tier",
                    [&] { return TextOf("MainCityWindow/Paid/firstPay/button/label") != "Second Recharge"; }));
  Advance(2s);
  EXPECT_EQ(Gold(), gold + 300 + 800);
}

// A tier claimed while the window is open (a claim whose answer its press no longer awaited) moves the window on to
// the next tier; until it has read that tier, its Claim sends nothing, since the claim is paid as the current tier.
TEST_F(PurchaseJourney, AFirstRechargeWindowWhoseTierWasClaimedUnderItShowsTheNextAndClaimsOnlyWhatItShows) {
  ASSERT_NO_FATAL_FAILURE(OpenTheFirstRechargeOnItsFirstTier());
  const int64_t gold = Gold();

  // The first tier is paid with the window's re-read held back past its time-out: its Claim then reads the tier
  // again instead of claiming, and pays nothing.
  server->Withhold<CS_OpenFirstPayPannel>();
  const auto claim = GameDocument::Instance()->RmbShopManager->GetFirstPayReward();
  ASSERT_TRUE(Comes("The first tier paid", [&] { return !claim.IsPending(); }));
  Frame(3);
  EXPECT_EQ(Gold(), gold + 300);
  Advance(9s);
  const int claims = server->Received<CS_GetFirstPayReward>().Count();
  const int reads = server->Received<CS_OpenFirstPayPannel>().Count();
  Tap("FirstRechargeWindow/charge");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_OpenFirstPayPannel>().Count(), reads + 1);
  EXPECT_EQ(server->Received<CS_GetFirstPayReward>().Count(), claims);
  EXPECT_EQ(Gold(), gold + 300);

  // The tier read, the window shows the second as a fresh opening does, and its Claim pays that one.
  server->Restore<CS_OpenFirstPayPannel>();
  ASSERT_TRUE(server->Receive(server->Received<CS_OpenFirstPayPannel>().back()));
  ASSERT_TRUE(Comes("The second tier", [&] { return TextOf("FirstRechargeWindow/title") == "Second Recharge"; }));
  EXPECT_EQ(TopAgainstAfresh([] { FirstRechargeWindow::Open(); }), "");
  Tap("FirstRechargeWindow/charge");
  ASSERT_TRUE(Comes("The second tier paid", [&] { return Gold() == gold + 300 + 800; }));
  Advance(2s);
  EXPECT_EQ(Gold(), gold + 300 + 800);
}

TEST_F(PurchaseJourney, AMonthCardBoughtInTheShopHasItsFirstDayClaimedOnItsPage) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  // The gold counter's add button opens the shop over the city.
  const auto counters = UIManager::Instance().FindWindow<MainCityWindow>()->GetCurrentResUi();
  const auto gold = std::ranges::find_if(counters, [](const auto& counter) { return counter->ResId == 10; });
  ASSERT_NE(gold, counters.end());
  Tap((*gold)->AddButton);
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  Tap("RmbShopWindow/tabs/cards");
  Frame(2);
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  ASSERT_TRUE(Vip());
  ASSERT_EQ(Vip()->Level, 0);
  ASSERT_EQ(Vip()->Point, 10);  // the day's log-in
  // The plain card, the first by priority; its page names the price that its shop card asks.
  const std::string cardPrice = shop->ItemParent->Child(0)->Get<MonthCardRmbShopItem>()->PriceText->Value();
  EXPECT_EQ(cardPrice, "$4.99");
  Tap(shop->ItemParent->Child(0)->FindDeep("buy"));
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The goods", GoodsShown));
  EXPECT_EQ(GoodsIcons(), 1);
  UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  ASSERT_TRUE(Comes("The card running on its shop card", [&] { return Shows("Active"); }));
  // The card's VIP points arrive with it, and its price stays inside the card that now says how long it runs.
  EXPECT_TRUE(Comes("VIP 1 and 210 points toward VIP 2", [&] { return Vip()->Level == 1 && Vip()->Point == 210; }));
  {
    const Ref<Node> card = shop->ItemParent->Child(0);
    const Rect frame = CanvasSpace::ScreenRect(card);
    const Rect price = CanvasSpace::ScreenRect(card->FindDeep("buy"));
    EXPECT_GE(price.y, frame.y);
    EXPECT_LE(price.y + price.height, frame.y + frame.height);
  }
  Picture("RmbShopWindowCardActive");
  shop->FinishWindow();
  Frame(3);

  // The page, in the daily activities that host it.
  TabPageHub::Open(kMonthCardPage);
  Frame(4);
  Advance(1.2s);
  const auto activities = UIManager::Instance().FindWindow<DailyActivityWindow>();
  ASSERT_TRUE(activities);
  const Ref<MonthCardView> view = activities->GetPage<MonthCardView>();
  ASSERT_TRUE(view);
  RunUntil([&] { return view->ui.monthCardList->ItemUsed.Count() == 30; });
  EXPECT_TRUE(view->ui.statusBought->ActiveSelf());
  EXPECT_EQ(view->ui.price->Value(), cardPrice);
  ASSERT_EQ(view->ui.monthCardList->ItemUsed.Count(), 30);
  const Ref<MonthCardItem> today = view->ui.monthCardList->ItemUsed[0]->Get<MonthCardItem>();
  EXPECT_EQ(today->describe->Value(), "Day 1");
  EXPECT_EQ(today->btnContent->Value(), "Claim");
  EXPECT_EQ(today->reawrdCount->Value(), "x 100");
  Picture("MonthCardPage");

  const int64_t before = Gold();
  Tap(today->btnStatue->node);
  // Claimed, day 1 moves to the end, behind the days still to come.
  ASSERT_TRUE(Comes("The claimed day last", [&] {
    const auto last = view->ui.monthCardList->ItemUsed.back()->Get<MonthCardItem>();
    return last->data && last->data->Day == 1 && last->btnContent->Value() == "Claimed";
  }));
  EXPECT_EQ(Gold(), before + 100);
  EXPECT_EQ(view->ui.monthCardList->ItemUsed[0]->Get<MonthCardItem>()->btnContent->Value(), "Not yet");
  Picture("MonthCardPageClaimed");
  EXPECT_FALSE(GameDocument::Instance()->RedPointManager->GetRedPointEnable(RedPointTypeUtils::YUE_KA));

  // A lord online across midnight sees the tab light: day 2 waits.
  engine::Clock::Advance(std::chrono::milliseconds(86'400'000 - sandbox::Now() % 86'400'000) - 2s);
  Advance(3s);
  EXPECT_TRUE(Comes("The card's badge at midnight", [] {
    return GameDocument::Instance()->RedPointManager->GetRedPointEnable(RedPointTypeUtils::YUE_KA);
  }));

  // One who logs in on a later day finds it lit before the card's page has asked for the days: day 3 waits too.
  engine::Clock::Advance(24h);
  StartAgain();
  ASSERT_TRUE(Comes("The bind advice", [&] { return IsShown("MsgWindow/ConfirmBtn"); }));
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(Comes("The server list", [&] { return CanTap("ServerWindow/startBtn"); }));
  Tap("ServerWindow/startBtn");
  ASSERT_TRUE(Comes("The city", [&] { return InTheCity(); }, 30s));
  EXPECT_FALSE(GameDocument::Instance()->MonthCardManager->HasClaimableDay().has_value());
  EXPECT_TRUE(Comes("The card's badge", [] {
    return GameDocument::Instance()->RedPointManager->GetRedPointEnable(RedPointTypeUtils::YUE_KA);
  }));
}

TEST_F(PurchaseJourney, BothMonthCardsRunAddTheirDaysAndGiveTheirDailyGiftsAtMidnight) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  sandbox::Player& me = server->CurrentPlayer();
  const auto counters = UIManager::Instance().FindWindow<MainCityWindow>()->GetCurrentResUi();
  const auto goldCounter = std::ranges::find_if(counters, [](const auto& counter) { return counter->ResId == 10; });
  ASSERT_NE(goldCounter, counters.end());
  Tap((*goldCounter)->AddButton);
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  Tap("RmbShopWindow/tabs/cards");
  Frame(2);
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  RmbShopManager& cards = *GameDocument::Instance()->RmbShopManager;
  const auto buy = [&](int card) {
    Tap(shop->ItemParent->Child(card)->FindDeep("buy"));
    PayOnTheSheet();
    ASSERT_TRUE(Comes("The goods", GoodsShown));
    UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
    Frame(3);
  };
  // The royal card, second by priority: its 680 gold at once, and it runs for thirty days.
  int64_t gold = Gold();
  buy(1);
  EXPECT_EQ(Gold(), gold + 680);
  const int64_t now = sandbox::Now() / 1000;
  ASSERT_TRUE(Comes("The royal card's end", [&] { return cards.AdvanceMonthCardEndTimeInSec > now; }));
  const int64_t royalEnd = cards.AdvanceMonthCardEndTimeInSec;
  EXPECT_NEAR(royalEnd, now + 30 * 86400, 5);
  EXPECT_EQ(cards.LowMonthCardEndTimeInSec, 0);
  // Its second building queue opens while it runs.
  const auto queues = GameDocument::Instance()->FuncQueueManager->GetQueuesByType(QueueType::QtUpgrade);
  EXPECT_EQ(std::ranges::count_if(queues, [](const auto& queue) { return queue->staticData->State == 0; }), 2);
  Picture("RmbShopWindowRoyalCard");

  // Midnight: the royal card's daily gold and copper, as its shop card shows them.
  gold = Gold();
  int64_t copper = me.Count(sandbox::kCopper);
  engine::Clock::Advance(std::chrono::milliseconds(86'400'000 - sandbox::Now() % 86'400'000) - 2s);
  Advance(3s);
  EXPECT_EQ(Gold(), gold + 300);
  EXPECT_EQ(me.Count(sandbox::kCopper), copper + 50000);

  // Bought again while it runs, it adds its thirty days to the end.
  buy(1);
  ASSERT_TRUE(Comes("The royal card's later end", [&] { return cards.AdvanceMonthCardEndTimeInSec > royalEnd; }));
  EXPECT_EQ(cards.AdvanceMonthCardEndTimeInSec, royalEnd + 30 * 86400);

  // The plain card runs beside it; at the next midnight each gives its own: the plain card its copper, its gold
  // being the day claimed on its page.
  buy(0);
  ASSERT_TRUE(Comes("The plain card's end", [&] { return cards.LowMonthCardEndTimeInSec > 0; }));
  gold = Gold();
  copper = me.Count(sandbox::kCopper);
  engine::Clock::Advance(24h - 2s);
  Advance(3s);
  EXPECT_EQ(Gold(), gold + 300);
  EXPECT_EQ(me.Count(sandbox::kCopper), copper + 50000 + 10000);
}

TEST_F(PurchaseJourney, AFirstRechargeTierWithAHeroIsClaimedWholeOrNotAtAll) {
  // The sample's tiers name no hero: the stand-in's first tier is given one for this journey.
  PayRewardDefine& tier = *sandbox::Rows<PayRewardDefine>().at(0);
  const int kept = tier.HeroId;
  const engine::ScopeExit restore([&] { tier.HeroId = kept; });
  tier.HeroId = 99999;  // no such hero
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  Tap("MainCityWindow/Paid/firstPay/button/icon");
  ASSERT_TRUE(Comes("The first recharge", [&] { return IsShown("FirstRechargeWindow"); }));
  Tap("FirstRechargeWindow/charge");
  ASSERT_TRUE(Comes("The packs", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  Tap(shop->ItemParent->Child(0)->FindDeep("buy"));
  PayOnTheSheet();
  ASSERT_TRUE(Comes("The goods", GoodsShown));
  UIManager::Instance().FindWindow<ItemsGainWindow>()->FinishWindow();
  Frame(3);
  shop->FinishWindow();
  ASSERT_TRUE(Comes("The tier claimable", [&] {
    const Ref<FirstRechargeWindow> shown = UIManager::Instance().FindWindow<FirstRechargeWindow>();
    return shown && shown->State() == FirstRechargeWindow::StateClaimable;
  }));

  // A hero that cannot be given refuses the claim before anything is marked or paid.
  int64_t gold = Gold();
  Tap("FirstRechargeWindow/charge");
  Advance(1s);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(TextOf("MainCityWindow/Paid/firstPay/button/label"), "First Recharge");

  // Once it can, the same tier pays its goods and its hero together.
  tier.HeroId = 10041;
  gold = Gold();
  Tap("FirstRechargeWindow/charge");
  ASSERT_TRUE(Comes("The button's next tier",
                    [&] { return TextOf("MainCityWindow/Paid/firstPay/button/label") == "Second Recharge"; }));
  EXPECT_EQ(Gold(), gold + 300);
  EXPECT_TRUE(sandbox::OwnedHero(server->CurrentPlayer(), 10041));
}

}  // namespace
// Read again once the line is back, the shop stays at the tab the player chose, with its labels, as a fresh opening
// given the same taps shows them.
TEST_F(PurchaseJourney, AShopReadAgainAfterADroppedLineStaysAtTheTabChosen) {
  ASSERT_TRUE(PlayIntoTheCity("Ann"));
  ASSERT_TRUE(Comes("The store", [] { return RmbShopManager::Store()->Status() == IAPStoreStatus::Success; }));
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  Tap("RmbShopWindow/tabs/flash");
  Frame(2);
  ASSERT_TRUE(shop->Type1PageToggle->node->ActiveInHierarchy());
  const std::optional<std::string> label = shop->Type1PageToggle->value;
  ASSERT_TRUE(Shows("Weekend Offers"));
  const int cards = shop->ItemParent->ChildCount();

  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server));
  Advance(3s);
  for (int i = 0; i < 3 && IsShown("UnlockBtnWindow"); ++i) {
    Tap("UnlockBtnWindow/close");
    Frame(3);
  }
  EXPECT_EQ(shop->CurType, RmbShopManager::TypeTimeLimited);
  EXPECT_TRUE(shop->Type1PageToggle->node->ActiveInHierarchy());
  EXPECT_EQ(shop->Type1PageToggle->value, label);
  EXPECT_TRUE(Shows("Weekend Offers"));
  EXPECT_EQ(shop->ItemParent->ChildCount(), cards);
  Picture("RmbShopWindowFlashReadAgain");
}

}  // namespace game

namespace game {
namespace {

// A player taps a tab where its words are: every tab of the shop, and every label of its time-limited offers, switches
// to its own offers when its label is tapped.
TEST_F(PurchaseJourney, EveryTabOfTheShopSwitchesWhenItsLabelIsTapped) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  Tap("MainCityWindow/Paid/shop/button/icon");
  ASSERT_TRUE(Comes("The shop", [&] { return IsShown("RmbShopWindow"); }));
  const Ref<RmbShopWindow> shop = UIManager::Instance().FindWindow<RmbShopWindow>();
  const auto tapEachLabel = [&](const Ref<UIToggleGroup>& group) {
    for (const Ref<UIToggleItem>& item : List<Ref<UIToggleItem>>(group->lists)) {
      if (!item->node->ActiveInHierarchy()) continue;
      SCOPED_TRACE(item->txt->Value());
      Tap(CenterOf(item->txt->node));
      Frame(2);
      EXPECT_EQ(group->value, item->value);
      EXPECT_TRUE(item->toggle->IsOn());
    }
  };
  tapEachLabel(shop->MyToggleGroup);
  Tap(CenterOf(Find("RmbShopWindow/tabs/flash/label")));
  Frame(2);
  ASSERT_TRUE(shop->Type1PageToggle->node->ActiveInHierarchy());
  ASSERT_TRUE(Shows("Weekend Offers"));
  tapEachLabel(shop->Type1PageToggle);
  EXPECT_EQ(shop->CurType, RmbShopManager::TypeTimeLimited);
  EXPECT_EQ(shop->CurType1Label, 2);  // the weekend's offers, the last label tapped
  Picture("RmbShopWindowWeekendOffers");
}

}  // namespace
}  // namespace game
