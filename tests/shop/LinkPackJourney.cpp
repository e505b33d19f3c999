// The chain of gold packs, bought one after another from the city's button until the button goes.

#include <cmath>
#include <optional>

#include "city/hud/MainCityWindow.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/shop/Funds.h"
#include "sandbox/core/Goods.h"
#include "shop/packs/LinkPackManager.h"
#include "shop/packs/LinkPackWindow.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

class LinkPackJourney : public test::GameClientTest {
 protected:
  int64_t Gold() { return server->CurrentPlayer().Count(sandbox::kGold); }
  Ref<LinkPackWindow> Window() { return UIManager::Instance().FindWindow<LinkPackWindow>(); }
  Ref<Node> Button() { return UIManager::Instance().FindWindow<MainCityWindow>()->linkpack; }
  bool Open() {
    Tap("MainCityWindow/Paid/linkpack/button/icon");
    return Comes("The linked packs", [&] { return IsShown("LinkPackWindow"); });
  }
  /// Buys what the card offers, through its confirmation.
  void Buy(const Ref<Node>& card) {
    // The panel comes before the answer to the last purchase, whose wait still covers the screen.
    ASSERT_TRUE(Comes("The buy button", [&] { return CanTap(card->FindDeep("buy")); }));
    Tap(card->FindDeep("buy"));
    ASSERT_TRUE(Comes("The confirmation", [&] { return IsShown("MsgWindow"); }));
    Tap("MsgWindow/ConfirmBtn");
  }
  /// Into the city, past the notices of the features it unlocks, which come before the linked packs' panel.
  bool IntoTheCity() {
    if (!PlayIntoTheCity("Ann")) return false;
    for (int i = 0; i < 10 && RunUntil([&] { return IsShown("UnlockBtnWindow") || Button()->ActiveInHierarchy(); });
         ++i) {
      if (Button()->ActiveInHierarchy()) return true;
      Tap("UnlockBtnWindow/close");
      Frame(3);
    }
    return Comes("The city's linked-pack button", [&] { return Button()->ActiveInHierarchy(); });
  }
  int32_t Shown(const Ref<LinkPackItem>& card) { return card->currentdata ? card->currentdata->Id : 0; }
};

TEST_F(LinkPackJourney, TheChainIsBoughtInOrderAndTheLastPackTakesTheCityButtonAway) {
  ASSERT_TRUE(IntoTheCity());
  server->RunCommand(Concat("set ", sandbox::kGold, " 1000"));
  const int64_t food = server->CurrentPlayer().Count(13), stone = server->CurrentPlayer().Count(12);
  Picture("CityWithLinkPacks");
  ASSERT_TRUE(Open());
  const Ref<LinkPackWindow> window = Window();
  auto& cards = window->tData;
  // Nothing bought: the first pack for sale, the second behind it, the final pack locked behind the third.
  EXPECT_EQ(Shown(cards.itemFirst), 1);
  EXPECT_EQ(Shown(cards.itemSecond), 2);
  EXPECT_TRUE(cards.itemFirst->btn_Buy->node->ActiveSelf());
  EXPECT_TRUE(cards.itemSecond->img_Mask->node->ActiveSelf());
  EXPECT_FALSE(cards.itemSecond->btn_Buy->node->ActiveSelf());
  EXPECT_EQ(cards.itemSecond->text_lock->Value(), "Buy Settler's Gift first");
  EXPECT_EQ(cards.itemLast->text_lock->Value(), "Buy Baron's Hoard first");
  // The final pack writes no name of its own: its card's words say that it ends the chain, and the goods of every
  // pack keep the name that the chain's groups share.
  EXPECT_FALSE(Shows("Conqueror's Vault"));
  EXPECT_EQ(cards.itemLast->text_Desc->Value(), "The chain's last pack");
  // Under the cover those words stand clear of the reason it is locked.
  const std::optional<engine::Rect> ends = test::WordsOnScreen(cards.itemLast->text_Desc);
  const std::optional<engine::Rect> reason = test::WordsOnScreen(cards.itemLast->text_lock);
  ASSERT_TRUE(ends && reason);
  EXPECT_FALSE(ends->Overlaps(*reason));
  for (const auto& pack : TableLoader::Config().LinkPack()) {
    const auto group = ToDropGroupDefine(pack->Reward);
    ASSERT_TRUE(group && group->Count() > 0) << pack->Id;
    EXPECT_EQ(ToLanguage((*group)[0]->NameId), "Linked pack") << pack->Id;
  }
  EXPECT_FLOAT_EQ(cards.img_Jiantou->node->LocalPosition().x, -152);
  // A locked pack shows no former price; an open one does while it differs from the price.
  EXPECT_FALSE(cards.itemSecond->text_Parent->ActiveSelf());
  EXPECT_TRUE(cards.itemFirst->text_Parent->ActiveSelf());
  // Every badge means one thing, the share taken off the former price, and every pack sells below that price.
  for (const auto row : TableLoader::Config().LinkPack()) {
    EXPECT_LT(row->BuyGold, row->ShowGold) << "pack " << row->Id;
    EXPECT_EQ(row->Discount, std::lround(100.0 * (row->ShowGold - row->BuyGold) / row->ShowGold)) << "pack " << row->Id;
  }
  EXPECT_EQ(cards.itemFirst->text_Zhekou->Value(), "100%");
  EXPECT_EQ(cards.itemFirst->text_Show->Value(), "60");
  Picture("LinkPackWindow");

  // The pack for sale previews its goods; a locked one, under its cover, does not.
  cards.itemSecond->OnIconClick();
  Frame(2);
  EXPECT_FALSE(IsShown("RewardView"));
  Tap(cards.itemFirst->img_Icon->node);
  ASSERT_TRUE(Comes("The preview", [&] { return IsShown("RewardView"); }));
  const Ref<RewardView> preview = UIManager::Instance().FindWindow<RewardView>();
  EXPECT_EQ(preview->items, (RewardView::Items{{13, 20000}, {14, 20000}}));
  EXPECT_TRUE(Shows("Pack contents"));
  preview->FinishWindow();
  Frame(3);

  Buy(cards.itemFirst->node);
  ASSERT_TRUE(Comes("The second pack for sale", [&] { return Shown(cards.itemFirst) == 2; }));
  EXPECT_EQ(Shown(cards.itemSecond), 3);
  EXPECT_EQ(server->CurrentPlayer().Count(13), food + 20000);

  // Two bought: the chain's last three packs, in order.
  Buy(cards.itemFirst->node);
  ASSERT_TRUE(Comes("The second pack bought", [&] { return cards.itemFirst->currentdata->IsBuy; }));
  EXPECT_EQ(Shown(cards.itemFirst), 2);
  EXPECT_EQ(Shown(cards.itemSecond), 3);
  EXPECT_EQ(cards.itemFirst->text_Yigoumai->Value(), "-Bought-");
  EXPECT_FALSE(cards.itemFirst->btn_Buy->node->ActiveSelf());
  EXPECT_EQ(Gold(), 1000 - 60);
  // The third, open now, sells below its former price too, struck through beside its badge.
  EXPECT_TRUE(cards.itemSecond->text_Parent->ActiveSelf());
  EXPECT_EQ(cards.itemSecond->text_Show->Value(), "360");
  EXPECT_EQ(cards.itemSecond->text_Zhekou->Value(), "50%");

  Buy(cards.itemSecond->node);
  ASSERT_TRUE(Comes("The final pack for sale", [&] { return cards.itemLast->btn_Buy->node->ActiveSelf(); }));
  EXPECT_FLOAT_EQ(cards.img_Jiantou->node->LocalPosition().x, 120);
  EXPECT_FALSE(cards.itemLast->img_Lock->node->ActiveSelf());
  Picture("LinkPackWindowFinal");

  // The final pack closes the window and takes the city's button with it.
  Buy(cards.itemLast->node);
  ASSERT_TRUE(Comes("The window closed", [&] { return !IsShown("LinkPackWindow"); }));
  EXPECT_TRUE(GameDocument::Instance()->LinkPackManager->allBuy());
  EXPECT_FALSE(Button()->ActiveInHierarchy());
  // The last two packs give some gold back.
  EXPECT_EQ(Gold(), 1000 - 60 - 180 - 480 + 200 + 500);
  EXPECT_EQ(server->CurrentPlayer().Count(12), stone + 100000);
}

TEST_F(LinkPackJourney, APackTheServerRefusesSaysSoAndChangesNothing) {
  ASSERT_TRUE(IntoTheCity());
  ASSERT_TRUE(Open());
  const Ref<LinkPackWindow> window = Window();
  Buy(window->tData.itemFirst->node);
  ASSERT_TRUE(Comes("The second pack for sale", [&] { return Shown(window->tData.itemFirst) == 2; }));
  server->RunCommand(Concat("set ", sandbox::kGold, " 10"));

  // Too little gold: the client does not check, the server refuses.
  const int asked = server->Received<CS_LinkPackReward>().Count();
  Buy(window->tData.itemFirst->node);
  ASSERT_TRUE(Comes("The refusal", [&] { return Shows("That did not work. Please try again."); }));
  EXPECT_EQ(server->Received<CS_LinkPackReward>().Count(), asked + 1);
  EXPECT_EQ(Gold(), 10);
  EXPECT_EQ(Shown(window->tData.itemFirst), 2);
  EXPECT_TRUE(window->tData.itemFirst->btn_Buy->node->ActiveSelf());
  Picture("LinkPackRefused");
}

}  // namespace
}  // namespace game
