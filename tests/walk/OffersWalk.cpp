// The walk of what the windows offer: each window that sells out of the tables is opened as the client opens it, each
// of its choices is tapped as its button taps it, and the stand-in must take it, for the price that the window shows
// and the goods that it names, on both sides. A refusal of what a window offers is as much a fault as taking what none
// offers (the gate's refusals are the generated walk's).

#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/items/QuickPurchases.h"
#include "config/store/TableLoader.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroPartyWindow.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Navigation.h"
#include "walk/WalkParts.h"

namespace test::walk {
namespace {

using game::UIManager;

constexpr int kGold = 10;

class OffersWalk : public Compared {
 protected:
  OffersWalk() { Command("grant 10:10000000"); }

  // Opens an item's details as `open` does and taps each of its gold buttons in turn, opening them again after each
  // purchase, which closes them.
  void BuyEachGoldButton(const std::string& where, const std::function<void()>& open) {
    const auto details = [&] {
      if (const auto shown = UIManager::Instance().FindWindow<game::ItemDetailWindow>()) return shown;
      open();
      Frame(3);
      return UIManager::Instance().FindWindow<game::ItemDetailWindow>();
    };
    const auto first = details();
    ASSERT_TRUE(first) << where << ": the item's details open";
    const size_t buttons = first->GoldRows().size();
    EXPECT_EQ(buttons, game::quick_purchase::kDetailsCounts.size()) << where << ": the details offer gold buttons";
    for (size_t i = 0; i < buttons; ++i) {
      const auto window = details();
      ASSERT_TRUE(window && window->GoldRows().size() == buttons) << where;
      const auto button = window->GoldRows()[i];
      const int item = window->itemId;
      const Goods shown{{kGold, -game::ParseInt(button->goldNumTxt->Value())}, {item, button->buyNum}};
      const Reading before = Read();
      Await(button->OnGoldBuy());
      ExpectChange(before, WithoutZeros(shown), fmt::format("{}: item {}, {} for gold", where, item, button->buyNum));
      ++bought_;
    }
    if (const auto left = UIManager::Instance().FindWindow<game::ItemDetailWindow>()) left->FinishWindow();
    Frame(2);
  }

  // Opens a list of items to buy and use as `open` does and taps each row's buy button.
  void BuyEachRow(const std::string& where, const std::function<void()>& open) {
    open();
    Frame(3);
    const auto window = UIManager::Instance().FindWindow<game::ItemByAndUseWindow>();
    ASSERT_TRUE(window) << where << ": the list opens";
    EXPECT_FALSE(window->Rows().empty()) << where << ": the list offers items";
    for (const auto& row : window->Rows()) {
      const Goods shown{{kGold, -game::ParseInt(row->costText->Value())}, {row->Id(), game::quick_purchase::kRowCount}};
      const Reading before = Read();
      Await(row->OnBuyAndUseClick());
      ExpectChange(before, WithoutZeros(shown), fmt::format("{}: item {} bought", where, row->Id()));
      ++bought_;
    }
    window->FinishWindow();
    Frame(2);
  }

  int bought_ = 0;
};

// Every gold button of every item's details that a window opens with them (the hero party's token and each gift of
// each party hero), and every row of the lists that buy for gold (the energy shop, the challenge's items, each
// resource's supplies).
TEST_F(OffersWalk, EveryQuickPurchaseThatAWindowOffersIsTaken) {
  const auto party = UIManager::Instance().OpenWindowReturnWin<game::HeroPartyWindow>(game::kPopUp);
  ASSERT_TRUE(party);
  Frame(5);
  ASSERT_FALSE(party->LeftList().empty()) << "the party lists its heroes";
  BuyEachGoldButton("the party's token", [&] { party->OnInviteItemNeedButtonClicked(); });
  for (const auto& entry : party->LeftList()) {
    const int hero = entry->HeroConfig->Id;
    party->SetSelectedHeroID(hero);
    Frame(3);
    EXPECT_FALSE(party->GiftRows().empty()) << "hero " << hero << " lists his gifts";
    for (size_t i = 0; i < party->GiftRows().size(); ++i) {
      BuyEachGoldButton(fmt::format("hero {}'s gift {}", hero, i + 1),
                        [&] { party->GiftRows()[i]->OnItemGetButtonClicked(); });
    }
  }
  party->FinishWindow();
  Frame(2);

  BuyEachRow("the energy shop", [] { game::UIUtils::OpenEnergyShopWindow(); });
  BuyEachRow("the challenge's items", [] {
    game::List<int32_t> items =
        game::quick_purchase::ChallengeItems(game::TableLoader::GlobalConfig().GetChallengeConsumeItems);
    game::UIUtils::OpenThen<game::ItemByAndUseWindow>(game::UIUtils::kMaskKeepTop, [&](auto window) {
      window->Show(items, game::ItemByAndUseWindow::kUseItemsTitle, false);
    });
  });
  for (const auto type :
       {game::ItemResType::Food, game::ItemResType::Wood, game::ItemResType::Stone, game::ItemResType::Iron}) {
    game::GameResource supply(type);
    if (supply.SupplyMap.empty()) continue;
    BuyEachRow(fmt::format("the supplies of resource {}", static_cast<int>(type)), [&] {
      game::List<int32_t> packs = supply.SupplyMap.Keys();
      game::UIUtils::OpenThen<game::ItemByAndUseWindow>(game::UIUtils::kMaskKeepTop,
                                                        [&](auto window) { window->Show(packs, "", false); });
    });
  }
  EXPECT_GT(bought_, 0);
  std::cout << "Bought " << bought_ << " offers of the windows.\n";
}

}  // namespace
}  // namespace test::walk
