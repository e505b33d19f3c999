#include <gtest/gtest.h>

#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "config/items/Items.h"
#include "config/shop/Market.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "items/market/ItemMarketChooseNumWindow.h"
#include "items/market/ItemMarketWindow.h"
#include "network/ServerConnector.h"
#include "protocol/shop/Market.h"
#include "sandbox/GameServer.h"
#include "support/TwinKeep.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/TipsOnScreen.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ToggleList.h"

namespace game {
namespace {

constexpr int32_t kMarketLand = 109;
constexpr int kGold = 10;

class GuildShopJourney : public test::GameClientTest {
 protected:
  // The market's guild tab, from the market's ring.
  Ref<ItemMarketWindow> OpenTheGuildShop() {
    const auto market = CitySceneManager::Instance()->GetCityBuildBase(kMarketLand);
    if (!market) return nullptr;
    const Vec3 at = market->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(market->node);
    Advance(1s);
    Tap("tipMenu/slot0");
    Frame(4);
    const auto window = UIManager::Instance().FindWindow<ItemMarketWindow>();
    if (!window) return nullptr;
    Tap(window->LeftToggles->Items.at(1)->node);
    Frame(3);
    return window->SelectedMarketType() == MarketType::MktpFortress ? window : nullptr;
  }

  // A lord of a guild that holds a keep, with 1,000 gold and a market at its third level, in the guild shop.
  Ref<ItemMarketWindow> IntoTheGuildShopWithGold() {
    if (!IntoTheCityPastItsNotices() || !test::FoundTwinKeep(*server)) return nullptr;
    server->RunCommand("set 10 1000");
    server->RunCommand("buildlv 1001 3");
    Frame(3);
    return OpenTheGuildShop();
  }

  static Ref<ItemMarketListViewItem> RowPricedAt(const Ref<ItemMarketWindow>& window, int gold) {
    for (const auto& row : window->inshowItems) {
      const auto* entry = row ? row->Entry() : nullptr;
      if (entry && row->node->ActiveInHierarchy() && entry->CoinItemId == kGold && entry->CoinNum == gold &&
          entry->GoodsData->GoodsNum > 1)
        return row;
    }
    return nullptr;
  }
};

// Buy pressed in the guild shop's amount window while the server holds its answers back: the wait gives up and closes
// the window, as its finish says whatever the answer; the purchase lands once when the late answer comes, and the shop
// shows the stock that it left.
TEST_F(GuildShopJourney, ABuyAnsweredAfterItsWaitGaveUpIsTakenOnceAndLeavesNoAmountWindowReadingTheOldStock) {
  const auto window = IntoTheGuildShopWithGold();
  ASSERT_TRUE(window);
  const auto row = RowPricedAt(window, 30);
  ASSERT_TRUE(row);
  const int item = row->Entry()->GoodsDefine->Id;
  const int had = UIUtils::GetItemNumByConfigId(item);
  ASSERT_EQ(row->GroupGoodNumText->Value(), "10");
  Tap(row->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));
  const auto amount = UIManager::Instance().FindWindow<ItemMarketChooseNumWindow>();
  EXPECT_EQ(amount->CanBuyNum->Value(), "10");
  server->SetMood(sandbox::GameServer::Mood::Late, 10s);
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Advance(3s);
  EXPECT_TRUE(IsShown("WaitingView")) << "the wait stands while its request is out";
  ASSERT_TRUE(RunUntil([&] { return !IsShown("ItemMarketChooseNumWindow"); }, 6s)) << AllTexts();
  EXPECT_TRUE(server->Received<CS_BuyGoods>().empty());
  server->SetMood(sandbox::GameServer::Mood::Normal);
  ASSERT_TRUE(RunUntil([&] { return server->Received<CS_BuyGoods>().size() == 1; }, 4s));
  Advance(1s);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(item), had + 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), 970);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), 970);
  EXPECT_FALSE(IsShown("ItemMarketChooseNumWindow"));
  const auto bought = RowPricedAt(window, 30);
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->GroupGoodNumText->Value(), "9");
  Advance(3s);
  EXPECT_EQ(server->Received<CS_BuyGoods>().size(), 1u);
}

// Buy pressed in the amount window as the line goes: the server never read it, so the player is told the line is lost
// as the window closes (it closes whatever the answer), and nothing is taken or bought, then or once the line is back.
TEST_F(GuildShopJourney, ABuyThatTheLostLineKeptFromTheServerSaysSoAndTakesNothing) {
  const auto window = IntoTheGuildShopWithGold();
  ASSERT_TRUE(window);
  const auto row = RowPricedAt(window, 30);
  ASSERT_TRUE(row);
  const int item = row->Entry()->GoodsDefine->Id;
  const int had = UIUtils::GetItemNumByConfigId(item);
  Tap(row->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));
  Advance(3s);
  server->SetMood(sandbox::GameServer::Mood::Silent);
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Advance(1s);
  server->SetReachable(false);
  server->DropConnections();
  // A tip of its own, and not only the cover's words.
  test::ExpectTipReadWhole("Connection lost. Trying again…", [&] { Advance(std::chrono::milliseconds(33)); });
  EXPECT_TRUE(RunUntil([&] { return !IsShown("ItemMarketChooseNumWindow"); }, 10s)) << AllTexts();
  server->SetMood(sandbox::GameServer::Mood::Normal);
  server->SetReachable(true);
  Advance(8s);
  EXPECT_TRUE(server->Received<CS_BuyGoods>().empty());
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(item), had);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), 1000);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), 1000);
}

// The guild's shop is its members': a lord in no guild who picks its tab is told so and shown no goods, and the
// stand-in sells him nothing there even when asked outright. Once he is in a guild the same tab lists its stock.
TEST_F(GuildShopJourney, ALordInNoGuildIsToldTheShopIsTheGuildsAndBuysNothingThereUntilHeJoins) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  server->RunCommand("set 10 1000");
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  const auto window = OpenTheGuildShop();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("Join a guild to shop here.")) << AllTexts();
  EXPECT_TRUE(window->Entries().empty());
  EXPECT_FALSE(RowPricedAt(window, 30));
  EXPECT_FALSE(window->View->RefreshButton->node->ActiveInHierarchy())
      << "the market tab's refresh is not offered here";
  Picture("GuildShopOutsideAGuild");

  constexpr int kChest = 31, kChestItem = 120;
  const int had = server->CurrentPlayer().Count(kChestItem);
  for (int position = 0; position < 6; ++position) {
    server->Receive(New<CS_BuyGoods>(
        CS_BuyGoods{.MarketType = MarketType::MktpFortress, .Pos = position, .Index = kChest, .Num = 1}));
  }
  Frame(2);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), 1000);
  EXPECT_EQ(server->CurrentPlayer().Count(kChestItem), had);

  ASSERT_TRUE(test::FoundTwinKeep(*server));
  server->RunCommand("set 10 1000");
  Tap(window->LeftToggles->Items.at(0)->node);
  Frame(3);
  Tap(window->LeftToggles->Items.at(1)->node);
  ASSERT_TRUE(RunUntil([&] { return RowPricedAt(window, 30) != nullptr; }, 3s)) << "a member sees the stock";
  EXPECT_EQ(window->SelectedMarketType(), MarketType::MktpFortress);
  Advance(3s);
  EXPECT_FALSE(Shows("Join a guild to shop here.")) << "the tip of the first look has gone and none came again";
}

}  // namespace
}  // namespace game
