#include "config/ConfigInitRuntime.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "network/ProtobufLocalDoc.h"
#include "platform/channels/SDKManager.h"
#include "protocol/shop/Funds.h"
#include "protocol/shop/PaidShop.h"
#include "protocol/shop/Recharge.h"
#include "sandbox/core/Tables.h"
#include "shop/packs/LinkPackManager.h"
#include "shop/paid/K47IAPHandler.h"
#include "shop/paid/RmbShopManager.h"
#include "shop/recharge/MonthCardManager.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemsGainWindow.h"

namespace game {
namespace {

constexpr int32_t kTodaysOffers = 1;

class ShopJourney : public test::SandboxClientTest {
 protected:
  static RmbShopManager& Shop() { return *GameDocument::Instance()->RmbShopManager; }
  static LinkPackManager& Packs() { return *GameDocument::Instance()->LinkPackManager; }

  static List<int32_t> Ids(const List<Maybe<const RmbShopDefine>>& rows) {
    List<int32_t> ids;
    for (const auto& row : rows) ids.push_back(row->Id);
    return ids;
  }
  static List<int32_t> Offers(const List<Ptr<RmbShopClientCacheItem>>& items) {
    List<int32_t> ids;
    for (const auto& item : items) ids.push_back(item->ShopItemId);
    return ids;
  }
  static List<Ptr<RmbShopClientCacheItem>> Draw(int32_t label, int64_t now) {
    return RmbShopType1ItemController::Instance().GetItemsByLabel(
        label, now, RmbShopManager::GetConfigsByType(RmbShopManager::TypeTimeLimited));
  }
};

TEST_F(ShopJourney, TheStoreSellsItsChannelsOffersOnceAndTheCountsFollowTheServer) {
  LogIn();
  Await(RmbShopManager::InitIAP());
  EXPECT_EQ(Ids(RmbShopManager::GetConfigsByType(RmbShopManager::TypeGold)), (List<int32_t>{1, 2, 3}));
  EXPECT_FALSE(RmbShopManager::GetConfigByProductCode("no_such_offer"));
  EXPECT_EQ(RmbShopManager::GetConfigByProductCode("gold_60")->Id, 1);  // not the other channel's row
  RmbShopManager::Store() = New<FakeIAPStore>("APPLE");
  Await(RmbShopManager::InitIAP());
  EXPECT_EQ(RmbShopManager::GetConfigByProductCode("gold_60")->Id, 1);  // once per run

  EXPECT_EQ(Shop().currentIndex(), 1);
  SC_GetRmbShopInfo info{.MonthCardsOverTime = {90'500}, .BoughtGoods = {21, 22, 22}};
  info.GoodsInfo.push_back(New<GoodsLimitStruct>(GoodsLimitStruct{.Id = 21, .BuyNum = 2}));
  server->Push(info);
  Frame(2);
  EXPECT_EQ(Shop().GetItemBuyNum(21), 3);
  EXPECT_EQ(Shop().GetItemBuyNum(22), 2);
  EXPECT_EQ(Shop().LowMonthCardEndTimeInSec, 91);
  EXPECT_EQ(Shop().AdvanceMonthCardEndTimeInSec, 0);
  EXPECT_FALSE(Shop().ValidateLimitBuyNum(21));  // limited to 3
  EXPECT_FALSE(Shop().HasTypeTypeCountLimitedItem());
  EXPECT_TRUE(Shop().GetDisplayDataByType(RmbShopManager::TypeCountLimited, 0).empty());
  EXPECT_TRUE(Shop().ValidateLimitBuyNum(22));  // no limit

  server->Push(SC_GetRmbShopInfo{});
  Frame(2);
  EXPECT_EQ(Shop().GetItemBuyNum(21), 0);
  EXPECT_EQ(Shop().GetDisplayDataByType(RmbShopManager::TypeCountLimited, 0).size(), 1u);

  // A purchase that reaches the server refreshes the counts; the first-recharge tier moves on only when claimed.
  server->RunCommand("pay 2");  // $4.99 paid
  Frame(5);
  EXPECT_EQ(server->Received<CS_GetRmbShopInfo>().Count(), 1);
  EXPECT_EQ(Shop().GetItemBuyNum(2), 1);
  EXPECT_EQ(Shop().currentIndex(), 1);
  const auto panel = Await(Shop().GetFirstPayPanel());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->RewardIndex, 1);
  const int64_t gold = server->CurrentPlayer().Count(10);
  // Tiers of $0.99 and $4.99 are reached, the one of $15.99 is not; each is granted once, in order.
  for (const auto& [granted, tierAfter] : {std::pair{true, 2}, {true, 3}, {false, 3}}) {
    const auto claim = Await(Shop().GetFirstPayReward());
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->Success, granted) << tierAfter;
    Frame(3);
    EXPECT_EQ(Shop().currentIndex(), tierAfter);
  }
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 300 + 800);
  server->Withhold<CS_GetFirstPayReward>();
  EXPECT_FALSE(Await(Shop().GetFirstPayReward()));
}

TEST_F(ShopJourney, TimeLimitedOffersStayUntilTheyExpireOrAreBought) {
  LogIn();
  Await(RmbShopManager::InitIAP());
  constexpr int64_t kDay = 86'400;
  const auto first = Offers(Draw(kTodaysOffers, 1'000));
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), 3u);
  EXPECT_EQ(Offers(Draw(kTodaysOffers, 1'000 + kDay)), first);  // exactly its lifetime old still counts
  EXPECT_EQ(ProtobufLocalDoc::Load<RmbShopClientCache>()->Items.size(), 3u);

  // A bought offer leaves the file, and a new one takes its place; the others keep theirs.
  auto& offers = RmbShopType1ItemController::Instance();
  offers.MarkPurchased(first[1]);
  // It leaves the file at once: the list of this run's purchases starts empty in the next.
  EXPECT_EQ(ProtobufLocalDoc::Load<RmbShopClientCache>()->Items.size(), 2u);
  const auto after = Offers(Draw(kTodaysOffers, 2'000));
  EXPECT_EQ(after[0], first[0]);
  EXPECT_EQ(after[1], first[2]);
  EXPECT_TRUE(offers.PurchasedShopItems.empty());
  const auto stored = ProtobufLocalDoc::Load<RmbShopClientCache>();
  EXPECT_EQ(Offers(List<Ptr<RmbShopClientCacheItem>>(stored->Items.begin(), stored->Items.end())), after);

  // Drawing another label forgets only that label's purchases.
  offers.MarkPurchased(after[0]);
  EXPECT_TRUE(Draw(77, 2'000).empty());
  Draw(kTodaysOffers + 1, 2'000);
  EXPECT_EQ(offers.PurchasedShopItems, List<int32_t>{after[0]});
  EXPECT_NE(Offers(Draw(kTodaysOffers, 2'000))[0], after[0]);

  // The clock going back makes them all old.
  const auto again = Draw(kTodaysOffers, 2'000 - 2 * kDay);
  for (const auto& item : again) EXPECT_EQ(item->TimeStampInSec, 2'000 - 2 * kDay);
}

TEST_F(ShopJourney, LinkedPacksAreSoldInTheirOrder) {
  LogIn();
  int allBought = 0, received = 0;
  Packs().OnAllBuy.Add(kNoOwner, [&] { ++allBought; });
  Packs().OnDataReceive.Add(kNoOwner, [&] { ++received; });
  ASSERT_TRUE(Await(Packs().Send_CS_LinkPackPanel()));
  EXPECT_EQ(received, 1);
  ASSERT_EQ(Packs().linkPackClientDatas().size(), 4u);
  EXPECT_EQ(Packs().currentData()->Id, 1);
  EXPECT_EQ(Packs().nextData()->Id, 2);
  EXPECT_FALSE(Packs().GetLastIndex(5));
  EXPECT_FALSE(Await(Packs().Send_CS_LinkPackReward(2)));
  for (const int32_t id : {1, 2, 3, 4}) EXPECT_TRUE(Await(Packs().Send_CS_LinkPackReward(id))) << id;
  Frame(2);
  EXPECT_TRUE(Packs().allBuy());
  EXPECT_EQ(allBought, 1);
  EXPECT_FALSE(Packs().nextData());

  server->Withhold<CS_LinkPackPanel>();
  EXPECT_FALSE(Await(Packs().Send_CS_LinkPackPanel()));
}

TEST_F(ShopJourney, AnOfferDroppedIsForgottenEvenWhenNoneIsDrawn) {
  LogIn();
  Await(RmbShopManager::InitIAP());
  // Four kept where three are shown, the oldest of them expired: nothing is drawn, but the file changes.
  RmbShopClientCache cache;
  for (const auto& [offer, stamp] : {std::pair{31, 0}, {32, 100'000}, {33, 100'000}, {34, 100'000}}) {
    cache.Items.push_back(New<RmbShopClientCacheItem>(
        RmbShopClientCacheItem{.LabelId = kTodaysOffers, .ShopItemId = offer, .TimeStampInSec = stamp}));
  }
  ProtobufLocalDoc::Save(cache);
  EXPECT_EQ(Offers(Draw(kTodaysOffers, 100'000)), (List<int32_t>{32, 33, 34}));
  EXPECT_EQ(ProtobufLocalDoc::Load<RmbShopClientCache>()->Items.size(), 3u);
}

TEST_F(ShopJourney, AChainWithNoPackIsNeverAllBought) {
  UseRows<LinkPackDefine>("LinkPack", {});
  LogIn();
  int allBought = 0;
  Packs().OnAllBuy.Add(kNoOwner, [&] { ++allBought; });
  EXPECT_TRUE(Await(Packs().Send_CS_LinkPackPanel()));
  EXPECT_TRUE(Packs().linkPackClientDatas().empty());
  EXPECT_FALSE(Packs().allBuy());
  EXPECT_EQ(allBought, 0);
}

TEST_F(ShopJourney, TheMonthCardKeepsTheLastStateAndTellsWhetherADayCanBeClaimed) {
  LogIn();
  MonthCardManager& cards = *GameDocument::Instance()->MonthCardManager;
  EXPECT_FALSE(cards.HasClaimableDay());
  ASSERT_TRUE(Await(cards.Send_GetMonthCardInfo()));
  EXPECT_EQ(cards.HasClaimableDay(), false);
  SC_FreshMonthCardInfo pushed{.Open = 1, .Time = 1000};
  pushed.Day.push_back(New<MonthCardEachDay>(MonthCardEachDay{.Day = 1, .State = 1}));
  int heard = 0;
  cards.push_callback.Add(kNoOwner, [&] { ++heard; });
  server->Push(pushed);
  Frame(2);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(cards.HasClaimableDay(), true);

  // A bought card runs 30 days; today's day is claimed once, tomorrow's not yet.
  server->RunCommand("pay 11");
  Frame(4);
  ASSERT_TRUE(cards.data);
  EXPECT_EQ(cards.data->Open, 1);
  ASSERT_EQ(cards.data->Day.size(), 30u);
  EXPECT_EQ(cards.data->Day[0]->State, 1);
  EXPECT_EQ(cards.data->Day[1]->State, 0);
  EXPECT_GT(Shop().LowMonthCardEndTimeInSec, 0);
  const int64_t gold = server->CurrentPlayer().Count(10);
  for (const int32_t day : {1, 1, 2}) {
    cards.Send_GetReward(day);
    Frame(3);
  }
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 100);
  EXPECT_EQ(cards.data->Day[0]->State, 2);
  EXPECT_EQ(cards.data->Day[1]->State, 0);
  EXPECT_EQ(cards.HasClaimableDay(), false);
}

TEST_F(ShopJourney, APurchaseGoesThroughTheStoreAndAFailureIsNamed) {
  LogIn();
  EXPECT_EQ(RmbShopManager::Store(), SDKManager::DeviceIAPStore());  // unless a test says otherwise
  RmbShopManager::Store() = New<FakeIAPStore>("GOOGLE");
  Await(RmbShopManager::InitIAP());
  const std::optional<ProductInfo> price = RmbShopManager::GetProductInfoByConfigId(1);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->ISOCode, "CNY");
  EXPECT_EQ(price->LocalizedPriceString, "¥ 6.00");  // the offer's fixed price in yuan

  ExpectError("OnPurchaseFailed:FakeIAPStore!");
  RmbShopManager::StartPurchase(1);
  RmbShopManager::StartPurchase(404);  // sold by nobody: nothing happens
  Advance(1100ms);                     // The fake store fails after a second.
  EXPECT_EQ(K47IAPHandler::FailureText("UserCancelled"), 15013);
  EXPECT_FALSE(K47IAPHandler::FailureText("FakeIAPStore!"));

  // A paid time-limited offer is remembered until its label is drawn.
  // Its revenue is that fixed price, in whole yuan: a $0.99 offer is worth 6, not 0.
  K47IAPHandler().OnPurchaseComplete({.ProductCode = "flash_food"});
  EXPECT_EQ(RmbShopType1ItemController::Instance().PurchasedShopItems, List<int32_t>{31});
  EXPECT_EQ(Logged("<color=#ffcccc>$6</color>"), 1);
}

TEST_F(ShopJourney, GrantedGoodsShowWhenNoSceneIsLoadingAndTheCountsAreAskedForAgain) {
  LogIn();
  const int asked = server->Received<CS_GetRmbShopInfo>().Count();
  SC_BuyGoodsResult bought;
  bought.Goods.push_back(New<BuyGoodsStruct>(BuyGoodsStruct{.Goods = 1, .State = 1}));  // the first purchase's goods
  server->Push(bought);
  Frame(3);
  const Ref<ItemsGainWindow> shown = UIManager::Instance().FindWindow<ItemsGainWindow>();
  ASSERT_TRUE(shown && shown->node->ActiveInHierarchy());
  EXPECT_EQ(server->Received<CS_GetRmbShopInfo>().Count(), asked + 1);
  shown->FinishWindow();

  // A row that the client lacks stops the handling: nothing shown, nothing asked.
  ExpectError("OnBuyGoodResult: id 404 not found");
  bought.Goods.push_back(New<BuyGoodsStruct>(BuyGoodsStruct{.Goods = 404}));
  server->Push(bought);
  Frame(3);
  EXPECT_EQ(server->Received<CS_GetRmbShopInfo>().Count(), asked + 1);
}

}  // namespace
}  // namespace game
