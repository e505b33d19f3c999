/*
 * Drives the wish shop and the wish record with taps and compares what the windows show with what
 * the sandbox server received and holds. A purchase goes from an offer's button through a
 * confirming message to CS_WishPoolBuy, and the state pushed back redraws the open shop. The
 * record's test makes its draws through the manager and stores them itself before it opens the
 * window.
 */
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/events/WishPool.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "heroes/RosterTest.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "heroes/recruit/WishManager.h"
#include "heroes/recruit/WishShopWindow.h"
#include "network/ProtobufLocalDoc.h"
#include "protocol/events/WishPool.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

// The sample shop: offers 1 and 2 sell items for 100 of the wish currency, 3 for another, and 4 a hero for 300.
constexpr int kCurrency = 11, kShopHero = 10063;
// Owned by nobody at the start.
constexpr int kRoughRuby = 1401001;

class WishShopJourney : public test::RosterTest {
 protected:
  WishShopJourney() {
    ProtobufLocalDoc::SetDocID("ann");
    LogIn();
  }
  ~WishShopJourney() override { UIManager::Instance().FinishAllWindow(); }

  static WishManager& Wish() { return *Document().WishManager; }

  // What the pool window's shop button does.
  Ref<WishShopWindow> OpenShop() {
    // The reply has to be in before the window opens, because ShowData is handed the shop that the
    // manager keeps from it.
    Await(Wish().WishPoolShop());
    const auto shop = UIManager::Instance().OpenWindowReturnWin<WishShopWindow>(kPopUp);
    if (shop) shop->ShowData(Wish().wishShop);
    Advance(1s);
    return shop;
  }

  // Finds an offer by its configured id, not by its place in the list, and passes over entries
  // without a define. Returns null when there is no such offer.
  static Ref<WishShopItem> Offer(const WishShopWindow& shop, int id) {
    for (const auto& offer : shop.itemlists) {
      if (offer->define && offer->define->Id == id) return offer;
    }
    return nullptr;
  }
};

TEST_F(WishShopJourney, AHeroOfferBringsTheHeroAndItsPresentationAndThenSellsOut) {
  const int owned = UIUtils::GetItemNumByConfigId(kCurrency);
  const auto shop = OpenShop();
  ASSERT_TRUE(shop);
  ASSERT_EQ(shop->itemlists.size(), 4u);
  EXPECT_EQ(shop->num->Value(), Format("x{0}", owned));
  const auto hero = Offer(*shop, 4);
  ASSERT_TRUE(hero);
  // A hero offer shows one of the two pictures and hides the other.
  EXPECT_TRUE(hero->tool->node->ActiveSelf());
  EXPECT_FALSE(hero->itemIcon->node->ActiveSelf());
  EXPECT_FALSE(hero->soldOutObj->ActiveSelf());
  Picture("WishShopWindow");

  Tap(hero->buyBtn->node);
  Frame(3);
  EXPECT_TRUE(Shows("Spend"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_WishPoolBuy>().back()->Id, 4);
  EXPECT_TRUE(Document().HeroTrainManager->GetHeroById(kShopHero));
  const auto gain = UIManager::Instance().FindWindow<HeroGainWindow>();
  ASSERT_TRUE(gain);
  EXPECT_EQ(gain->HeroId(), kShopHero);
  Advance(2s);
  // The presentation has to go before the shop is looked at again: while it covers the shop, the
  // button could refuse taps for that reason alone and the last check would prove nothing.
  gain->Close();
  Frame(2);

  // The pushed state redraws the shop: the offer is sold out and its button ignores taps.
  EXPECT_EQ(shop->num->Value(), Format("x{0}", owned - 300));
  // Looked up afresh, since the redraw may have put another object in the place of the one tapped.
  const auto soldOut = Offer(*shop, 4);
  ASSERT_TRUE(soldOut);
  EXPECT_TRUE(soldOut->soldOutObj->ActiveSelf());
  Picture("WishShopWindowSoldOut");
  EXPECT_FALSE(CanTap(soldOut->buyBtn->node));
}

TEST_F(WishShopJourney, AnItemOfferIsBoughtWithoutAPresentationAndTooLittleCurrencySendsNothing) {
  // The client's price list asks for a gem that the player lacks for the second offer.
  UseRows<WishPoolShopDefine>("WishPoolShop", {{.Id = 1, .Type = 0, .ItemId = 13, .Time = 5, .Consume = "11:100"},
                                               {.Id = 2, .Type = 0, .ItemId = 14, .Time = 5, .Consume = "1401001:1"}});
  // Opened only after the rows are replaced, so that the offers carry the new prices: 100 of item
  // 11 for the first and one rough ruby for the second.
  const auto shop = OpenShop();
  ASSERT_TRUE(shop);
  ASSERT_TRUE(Offer(*shop, 2));
  // Makes sure of the precondition: with even one ruby in the bag, the second offer could be paid
  // for.
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kRoughRuby), 0);
  Tap(Offer(*shop, 1)->buyBtn->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_WishPoolBuy>().size(), 1u);
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroGainWindow>());

  Tap(Offer(*shop, 2)->buyBtn->node);
  Frame(3);
  EXPECT_TRUE(Shows("You have none of this item."));
  // The shortage is noticed before the confirming message, so neither that message nor a request
  // follows, and the count of purchases stays at the one made above.
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_EQ(server->Received<CS_WishPoolBuy>().size(), 1u);
}

TEST_F(WishShopJourney, TheRecordListsTheDrawsNewestFirstOrSaysThereAreNone) {
  const auto empty = UIManager::Instance().OpenWindowReturnWin<WishRecordWindow>(kPopUp);
  ASSERT_TRUE(empty);
  Advance(1s);
  EXPECT_TRUE(empty->noObjTip->ActiveSelf());
  Picture("WishRecordWindowEmpty");
  // Closed so that the window opened later starts from the stored draws and not from this empty
  // view.
  UIManager::Instance().FinishWindow<WishRecordWindow>();
  Frame(2);

  server->RunCommand("grant 10:100000");
  Frame(2);
  // The pool window keeps each draw's results as it shows them.
  const auto once = Await(Wish().WishPoolRoll(0));
  ASSERT_TRUE(once);
  Wish().SetRecords(once->Item);
  // Sets the two draws apart in time; the strict comparison of the first and last entries below
  // depends on it.
  Advance(2s);
  const auto ten = Await(Wish().WishPoolRoll(1));
  ASSERT_TRUE(ten);
  Wish().SetRecords(ten->Item);
  Frame(2);
  const auto record = UIManager::Instance().OpenWindowReturnWin<WishRecordWindow>(kPopUp);
  ASSERT_TRUE(record);
  Advance(1s);
  EXPECT_FALSE(record->noObjTip->ActiveSelf());
  const auto& shown = record->listView->datas;
  // One single draw and one of ten, well under the thirty that the history keeps.
  ASSERT_EQ(shown.size(), 11u);
  // Equal times are allowed between neighbours, because the results of one draw are stored
  // together.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i - 1].time, shown[i].time);
  EXPECT_GT(shown.front().time, shown.back().time);  // the ten draw stands above the single one
  Picture("WishRecordWindow");
}

TEST_F(WishShopJourney, AHeroOfferOfAHeroWhoServesAlreadyBringsItsShards) {
  // The hero has to be there before the purchase, as that is what turns the offer into shards.
  server->RunCommand("hero " + std::to_string(kShopHero));
  Frame(2);
  const List<std::string> convert = Split(TableLoaderExtension::ToHeroDefine(kShopHero)->VisitConvert, ':');
  // VisitConvert reads as item and count with a colon between them: the shards' item id comes
  // first, then how many the hero is worth.
  const int shards = ParseInt(convert[0]), count = ParseInt(convert[1]);
  // Both counts come from the server, before the purchase, so the differences below are the
  // purchase's alone.
  const int64_t currency = server->CurrentPlayer().Count(kCurrency), before = server->CurrentPlayer().Count(shards);
  const auto shop = OpenShop();
  ASSERT_TRUE(shop);
  Tap(Offer(*shop, 4)->buyBtn->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->CurrentPlayer().Count(kCurrency), currency - 300);
  EXPECT_EQ(server->CurrentPlayer().Count(shards), before + count);
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroGainWindow>());
  // The space after the number ends it, so that a count of 10 is not found in a tip that says 100.
  EXPECT_TRUE(Shows("serves you already: " + std::to_string(count) + " "));
}

}  // namespace
}  // namespace game
