#include <set>

#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/items/Items.h"
#include "config/shop/Market.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Text.h"
#include "items/market/ItemMarketChooseNumWindow.h"
#include "items/market/ItemMarketManager.h"
#include "items/market/ItemMarketWindow.h"
#include "network/GameDocument.h"
#include "protocol/shop/Market.h"
#include "support/TwinKeep.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tips/TipsMsg.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/NumInputSlider.h"
#include "ui/widgets/ToggleList.h"

namespace game {
namespace {

constexpr int32_t kMarketLand = 109, kSmithyLand = 123;
constexpr int kBread = 100, kTimber = 104, kRations = 101, kHelm = 3102001, kCopper = 12, kGold = 10, kWrit = 2001001,
              kChest = 120;

class ItemMarketJourney : public CityJourney {
 protected:
  ItemMarketJourney() {
    LogIn();
    EnterCity();
  }
  ~ItemMarketJourney() override { UIManager::Instance().FinishAllWindow(); }

  static Ref<ItemMarketWindow> Window() { return UIManager::Instance().FindWindow<ItemMarketWindow>(); }

  // Brings the building on the land to the middle and taps it; false when the land has none.
  bool TapBuildingOn(int32_t land) {
    const auto building = CitySceneManager::Instance()->GetCityBuildBase(land);
    if (!building) return false;
    const Vec3 at = building->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(building->node);
    return true;
  }

  // Taps the building on the land and the ring's button.
  Ref<ItemMarketWindow> OpenFrom(int32_t land, int slot) {
    if (!TapBuildingOn(land)) return nullptr;
    Advance(1s);
    Tap("tipMenu/slot" + std::to_string(slot));
    Frame(4);
    return Window();
  }

  // The realised row that shows the goods item.
  static Ref<ItemMarketListViewItem> RowOf(int item) {
    for (const auto& row : Window()->inshowItems) {
      const auto* entry = row ? row->Entry() : nullptr;
      if (entry && row->node->ActiveInHierarchy() && entry->GoodsDefine->Id == item) return row;
    }
    return nullptr;
  }

  // The realised rows with an entry, each once (a row joins the window's list each time it is drawn).
  static std::vector<Ref<ItemMarketListViewItem>> ShownRows() {
    std::vector<Ref<ItemMarketListViewItem>> rows;
    for (const auto& row : Window()->inshowItems) {
      if (row && row->node->ActiveInHierarchy() && row->Entry() && std::ranges::find(rows, row) == rows.end()) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  // Where a label's letters are drawn on the screen (its glyphs, not its box); none for a label that draws nothing.
  static std::optional<Rect> WordsOnScreen(const Ref<engine::Text>& label) {
    Vec2 min(INFINITY), max(-INFINITY);
    for (const GlyphQuad& glyph : label->CharacterQuads()) {
      if (glyph.rect.width <= 0 || glyph.rect.height <= 0) continue;
      for (const Vec2& corner : {glyph.rect.Min(), glyph.rect.Max()}) {
        const Vec2 at = CanvasSpace::LocalToScreen(label->node, corner);
        min = glm::min(min, at);
        max = glm::max(max, at);
      }
    }
    if (min.x > max.x) return std::nullopt;
    return Rect::FromMinMax(min, max);
  }

  // What reads badly on the shown cards, whatever cover a card wears: words cut short, and pairs of its words and buy
  // button that lie over each other.
  std::vector<std::string> FaultsOnTheCards() const {
    std::vector<std::string> faults;
    for (const Ref<ItemMarketListViewItem>& row : ShownRows()) {
      for (const std::string& cut : CutTexts(row->node->Path())) faults.push_back("cut: " + cut);
      const Ref<Node> button = row->BuyButton->node;
      std::vector<std::pair<std::string, Rect>> shown{{"the buy button", CanvasSpace::ScreenRect(button)}};
      for (const Ref<engine::Text>& label : row->node->GetAllInChildren<engine::Text>()) {
        if (label->node->IsUnder(button)) continue;  // the button's own word
        if (const auto words = WordsOnScreen(label)) shown.emplace_back('"' + label->PlainText() + '"', *words);
      }
      const std::string card =
          ToLanguage(TextId{TableLoaderExtension::ToItemDefine(row->Entry()->GoodsDefine->Id)->NameId});
      for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
          // A glyph's bitmap may bleed a pixel past its letter, so words that merely touch are let be.
          const Rect both = shown[i].second.Intersection(shown[j].second);
          if (both.width > 1 && both.height > 1) {
            faults.push_back(card + ": " + shown[i].first + " and " + shown[j].first);
          }
        }
      }
    }
    return faults;
  }
};

// Over the city's heads-up display, whose buttons reach the top of the screen, the tip still shows on the screen.
TEST_F(ItemMarketJourney, ALockedMarketSaysOnTheScreenWhatOpensIt) {
  ASSERT_TRUE(TapBuildingOn(kMarketLand));
  Frame(2);
  const Ref<Node> tips = UICanvasRoot::Instance()->TipsMsg->node;
  const Rect screen = CanvasSpace::ScreenRect(tips);
  Ref<Node> shown;
  for (const Ref<Node>& tip : tips->Children()) {
    if (tip->ActiveSelf() && tip->Find("Content")->Get<Text>()->Value() == "Requires Town Hall3.") shown = tip;
  }
  ASSERT_TRUE(shown) << AllTexts();
  const Rect tip = CanvasSpace::ScreenRect(shown);
  EXPECT_GE(tip.Min().y, screen.Min().y);
  EXPECT_LE(tip.Max().y, screen.Max().y);
  Picture("LockedMarketTip");
  EXPECT_FALSE(Window());
}

TEST_F(ItemMarketJourney, ACurrencyHeldNoneOfReadsZeroInItsOwnFrame) {
  server->RunCommand("set 12 5000");
  server->RunCommand("set 10 0");
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  const auto window = OpenFrom(kMarketLand, 0);
  ASSERT_TRUE(window);
  const auto& coins = window->View->UperRightIcons;
  ASSERT_GE(coins.size(), 2u);
  EXPECT_EQ(coins[1]->GetItemNumText()->Value(), "0");
  EXPECT_EQ(coins[1]->GetNomalItemImageViewBG()->GetSprite()->name, "TY157_JGG_ZiyuanBG01");
  EXPECT_NE(coins[0]->GetNomalItemImageViewBG()->GetSprite()->name, "TY157_JGG_ZiyuanBG01");
  Picture("ItemMarketNoGold");
}

TEST_F(ItemMarketJourney, TheCityMarketSellsAChosenAmountLocksGoodsAndRefreshesForGold) {
  server->RunCommand("set 12 5000");
  server->RunCommand("set 10 100");
  server->RunCommand("buildlv 1001 3");  // the market opens with the third level of the hall
  Frame(3);
  const auto window = OpenFrom(kMarketLand, 0);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->LeftToggles->ToggleListDatas().size(), 3u);  // the market, the guild's and the arena's
  EXPECT_EQ(window->SelectedMarketType(), MarketType::MktpGrocery);
  ASSERT_EQ(window->Entries().size(), 6u);
  // Goods not open yet come last.
  EXPECT_EQ(window->Entries().back().GoodsDefine->Id, 111);
  EXPECT_EQ(window->View->LastRefreshCountTxt->Value(), "Refreshes: 3/3");
  Advance(1s);
  Picture("ItemMarketWindow");
  // The goods not open yet say what opens them beside their dimmed price and button, not over them.
  EXPECT_TRUE(RowOf(111)->NotOpenMask->ActiveSelf());
  EXPECT_THAT(FaultsOnTheCards(), testing::IsEmpty());
  // A name of two lines under its icon ends inside its card's drawn frame, a locked card's too.
  for (const Ref<ItemMarketListViewItem>& row : ShownRows()) {
    test::ExpectItemNamesWithin(row->node, CanvasSpace::ScreenRect(row->node), -3);
  }

  // The amount window for goods of a two-line name: the name under its icon ends above the slider.
  Tap(RowOf(kTimber)->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));
  {
    const auto window = UIManager::Instance().FindWindow<ItemMarketChooseNumWindow>();
    Layout::RebuildNow(window->node);
    const auto name = WordsOnScreen(window->ToBuyItem->vItemName);
    ASSERT_TRUE(name);
    // The screen counts y upwards: the name's foot stands above the slider's top.
    EXPECT_GT(name->Min().y, CanvasSpace::ScreenRect(window->Slider->node).Max().y) << "the name runs into the slider";
  }
  Tap("ItemMarketChooseNumWindow/mainRoot/header/close");
  Frame(2);
  ASSERT_FALSE(IsShown("ItemMarketChooseNumWindow"));

  // Ten loaves may be bought: the amount window, three of them.
  const int bread = UIUtils::GetItemNumByConfigId(kBread);
  Tap(RowOf(kBread)->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));
  const auto amount = UIManager::Instance().FindWindow<ItemMarketChooseNumWindow>();
  Tap("ItemMarketChooseNumWindow/mainRoot/body/body/amount/plus");
  Tap("ItemMarketChooseNumWindow/mainRoot/body/body/amount/plus");
  Frame(1);
  EXPECT_EQ(amount->CoinNeedText->Value(), UIUtils::GetItemNumStringByConfigId(kCopper, 5000) + "/" +
                                               UIUtils::GetItemNumStringByConfigId(kCopper, 600));
  Picture("ItemMarketChooseNumWindow");
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Frame(3);
  ASSERT_EQ(server->Received<CS_BuyGoods>().size(), 1u);
  EXPECT_EQ(server->Received<CS_BuyGoods>()[0]->Num, 3);
  EXPECT_FALSE(IsShown("ItemMarketChooseNumWindow"));
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kBread), bread + 3);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kCopper), 4400);
  EXPECT_EQ(RowOf(kBread)->ItemShowView->GetItemNumText()->Value(), "7");

  // A lock holds the goods through a paid refresh.
  Tap(RowOf(kBread)->DisLockIcon);
  Frame(3);
  ASSERT_EQ(server->Received<CS_LockGoods>().size(), 1u);
  EXPECT_TRUE(RowOf(kBread)->LockIcon->ActiveSelf());
  Tap(window->View->RefreshButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("Spend 10 Gold on new goods?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_RefreshMarket>().size(), 1u);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), 90);
  EXPECT_EQ(window->View->LastRefreshCountTxt->Value(), "Refreshes: 2/3");
  EXPECT_EQ(RowOf(kBread)->ItemShowView->GetItemNumText()->Value(), "7");
  // The refresh brings other goods: the timber makes way for the field rations.
  ASSERT_EQ(window->Entries().size(), 6u);
  EXPECT_FALSE(RowOf(kTimber));
  EXPECT_TRUE(RowOf(kRations));
  // A six-figure purse reads whole over its icon.
  server->RunCommand("set 12 105432");
  Frame(3);
  EXPECT_THAT(CutTexts(window->View->UperRightIcons.front()->node->Parent()->Path()), testing::IsEmpty());
  Picture("ItemMarketWindowRefreshed");
  EXPECT_THAT(FaultsOnTheCards(), testing::IsEmpty());

  // A refused lock leaves the goods tappable again.
  server->Answer<CS_LockGoods>(SC_LockGoods{.Result = 0});
  Tap(RowOf(kBread)->LockIcon);
  Frame(3);
  EXPECT_TRUE(RowOf(kBread)->LockIcon->ActiveSelf());
  EXPECT_FALSE(RowOf(kBread)->Entry()->IsWaitingLock);

  // The guild's shop lists its stock to a member; the writ is the goods of great city 1, which the lord holds.
  ASSERT_TRUE(test::FoundTwinKeep(*server));
  server->RunCommand("hold 1");
  Tap(window->LeftToggles->Items.at(1)->node);
  Frame(3);
  EXPECT_EQ(window->SelectedMarketType(), MarketType::MktpFortress);
  EXPECT_TRUE(window->View->Page2->ActiveSelf());
  // A shared stock caps what may be bought: the icon counts it, and no "No limit" badge covers it.
  for (const auto& entry : window->Entries()) {
    if (entry.GoodsData->GoodsTotalNum >= 0) EXPECT_EQ(entry.GoodsData->GoodsNum, entry.GoodsData->GoodsTotalNum);
  }
  // Only goods without a limit wear "No limit", on the icon and beside "In stock:"; the others show their numbers.
  int unlimited = 0;
  for (const auto& row : window->inshowItems) {
    if (!row || !row->node->ActiveInHierarchy() || !row->Entry()) continue;
    const bool none = row->Entry()->GoodsData->GoodsTotalNum < 0;
    unlimited += none;
    const std::string count = row->ItemShowView->GetItemNumText()->Value();
    EXPECT_EQ(count == "No limit", none) << count;
    EXPECT_EQ(row->NotLimitText->node->ActiveSelf(), none) << count;
    EXPECT_EQ(row->GroupGoodNumText->node->ActiveSelf(), !none) << count;
    // The word is a small badge at the icon's foot: it sits on its plate and leaves the picture to be seen.
    EXPECT_EQ(row->ItemShowView->vNumBadge->ActiveInHierarchy(), none) << count;
    if (!none) continue;
    Layout::RebuildNow(row->node);
    const auto word = WordsOnScreen(row->ItemShowView->GetItemNumText());
    ASSERT_TRUE(word);
    const Rect plate = CanvasSpace::ScreenRect(row->ItemShowView->vNumBadge);
    const Rect picture = CanvasSpace::ScreenRect(row->ItemShowView->vNomalItemImg->node);
    EXPECT_GE(word->Min().x, plate.Min().x - 1);
    EXPECT_LE(word->Max().x, plate.Max().x + 1);
    EXPECT_GE(word->Min().y, plate.Min().y - 1);
    EXPECT_LE(word->Max().y, plate.Max().y + 1);
    const Rect over = plate.Intersection(picture);
    EXPECT_LT(std::max(over.width, 0.f) * std::max(over.height, 0.f), picture.width * picture.height / 5);
  }
  EXPECT_GT(unlimited, 0);
  EXPECT_FALSE(window->View->RefreshButton->node->ActiveInHierarchy());
  Advance(1s);
  Picture("ItemMarketWindowGuild");
  // The goods of the great city that the lord does not hold keep their stock line, and the words that say what opens
  // them lie clear of it.
  EXPECT_EQ(std::ranges::count_if(ShownRows(), [](const auto& row) { return row->NotOpenMask->ActiveSelf(); }), 1);
  EXPECT_THAT(FaultsOnTheCards(), testing::IsEmpty());

  // A writ has no limit: the amount window says nothing of how many may be bought, and its stock is unlimited.
  server->RunCommand("set 10 1000");
  Frame(2);
  ASSERT_TRUE(RowOf(kWrit));
  Tap(RowOf(kWrit)->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));
  EXPECT_FALSE(Shows("You may buy:")) << AllTexts();
  // The box calls an unlimited stock by the same words as the card it was opened from.
  const auto writ = UIManager::Instance().FindWindow<ItemMarketChooseNumWindow>();
  EXPECT_EQ(writ->InStockNum->Value(), RowOf(kWrit)->NotLimitText->Value());
  EXPECT_EQ(writ->InStockNum->Value(), RowOf(kWrit)->ItemShowView->GetItemNumText()->Value());
  Picture("ItemMarketChooseNumWindowUnlimited");
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Frame(3);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kWrit), 1);

  // The amount runs to what the stock holds, whoever sets the player's own limit; a limited amount is not cut to what
  // the gold buys, as the red cost and the greyed button say that.
  struct Case {
    int gold, mayBuy, most;
  };
  for (const Case& c : {Case{700, -1, 10}, Case{700, 4, 4}, Case{60, 10, 10}, Case{60, -1, 2}}) {
    server->RunCommand("set 10 " + std::to_string(c.gold));
    Frame(2);
    ASSERT_TRUE(RowOf(kChest));
    GoodsData& goods = *RowOf(kChest)->Entry()->GoodsData;
    ASSERT_EQ(goods.GoodsTotalNum, 10);
    goods.GoodsNum = c.mayBuy;  // as a server that counts only the shared stock would send it
    Tap(RowOf(kChest)->BuyButton->node);
    Frame(2);
    const auto chest = UIManager::Instance().FindWindow<ItemMarketChooseNumWindow>();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->Slider->SliderView->MaxValue(), c.most) << c.gold << " " << c.mayBuy;
    chest->Slider->OnSliderChange(100);  // dragged to the far end
    Frame();
    EXPECT_EQ(chest->Slider->Num.Value(), c.most) << c.gold << " " << c.mayBuy;
    chest->FinishWindow();
    Frame(2);
  }
}

// The server says the list the player bought from is old: the player is told, and the market asks for the new one.
// The forge's recipes and the materials' details say where each material is found: the city market, which truly sells
// it once its refreshes come round to it.
TEST_F(ItemMarketJourney, TheForgesMaterialsAreSoldInTheCityMarketAsTheirRecipesSay) {
  std::set<int> soldInTheCity;
  for (const auto& row : TableLoader::Config().MarketGoods()) {
    if (row->MarketType == static_cast<int>(MarketType::MktpGrocery)) soldInTheCity.insert(row->Id);
  }
  int recipes = 0;
  for (const auto& recipe : TableLoader::Config().ItemMake()) {
    if (recipe->GotoId == 0) continue;
    ++recipes;
    std::map<int, std::string> said;
    VoidLisp lisp;
    const Ptr<Met> tree = lisp.GetTree(ToLanguage(TextId{recipe->GotoId}));
    ASSERT_TRUE(tree) << recipe->Id;
    for (const auto& entry : tree->Mets)
      said[static_cast<int>(entry->Mets.at(0)->Num)] = entry->Mets.at(1)->Mets.at(0)->MetContent;
    for (const auto& [material, count] : *ParseExcelStringTool::GetIntVec2(recipe->Items, ',', ':')) {
      ASSERT_TRUE(said.contains(material)) << recipe->Id << " names no source for " << material;
      EXPECT_EQ(said[material], "Sold in the market") << recipe->Id << " " << material;
      EXPECT_TRUE(soldInTheCity.contains(material)) << material << " is sold in no market";
      const auto paths = UIUtils::ToItemDescAndPath(TableLoaderExtension::ToItemDefine(material)->GetPath);
      ASSERT_EQ(paths.size(), 1u) << material;
      EXPECT_EQ(paths[0].first, "Sold in the market") << material;
    }
  }
  EXPECT_EQ(recipes, 7);

  // Two refreshes bring Temple Gold to the stall, and five are bought for Dawnbreaker.
  constexpr int kTempleGold = 4006402;
  server->RunCommand("set 12 50000");
  server->RunCommand("set 10 100");
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  const auto window = OpenFrom(kMarketLand, 0);
  ASSERT_TRUE(window);
  for (int refresh = 0; refresh < 2 && !RowOf(kTempleGold); ++refresh) {
    Tap(window->View->RefreshButton->node);
    Frame(2);
    Tap("MsgWindow/ConfirmBtn");
    Frame(3);
  }
  ASSERT_TRUE(RowOf(kTempleGold));
  Advance(1s);
  Picture("ItemMarketWindowTempleGold");
  Tap(RowOf(kTempleGold)->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));
  for (int i = 0; i < 4; ++i) Tap("ItemMarketChooseNumWindow/mainRoot/body/body/amount/plus");
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Frame(3);
  EXPECT_EQ(server->Received<CS_BuyGoods>().back()->Num, 5);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kTempleGold), 5);
  EXPECT_EQ(server->CurrentPlayer().Count(kTempleGold), 5);
}

// The paid refreshes are the day's: after a midnight spent in the game the market shows the day's count again, and
// its question names the price of the day's first refresh, which is what is taken.
TEST_F(ItemMarketJourney, ANewDaysFirstRefreshCostsWhatItsQuestionNames) {
  server->RunCommand("set 10 100");
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  auto window = OpenFrom(kMarketLand, 0);
  ASSERT_TRUE(window);
  Tap(window->View->RefreshButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("Spend 10 Gold on new goods?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), 90);
  EXPECT_EQ(window->View->LastRefreshCountTxt->Value(), "Refreshes: 2/3");

  // Across midnight with the window open, then closed and opened again.
  PlayOnToMidnight();
  Frame(5);
  EXPECT_EQ(window->View->LastRefreshCountTxt->Value(), "Refreshes: 3/3");
  EXPECT_EQ(TopAgainstAfresh([&] { window = OpenFrom(kMarketLand, 0); }), "");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->View->LastRefreshCountTxt->Value(), "Refreshes: 3/3");
  Tap(window->View->RefreshButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("Spend 10 Gold on new goods?")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_RefreshMarket>().size(), 2u);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kGold), 80);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), 80);
  EXPECT_EQ(window->View->LastRefreshCountTxt->Value(), "Refreshes: 2/3");
}

// The goods are drawn anew at the count-down's end: the open market asks for them a moment after, and what it shows
// once it has them is what a market opened then shows.
TEST_F(ItemMarketJourney, AMarketOpenAsItsGoodsAreDrawnAnewShowsWhatOneOpenedThenShows) {
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  auto window = OpenFrom(kMarketLand, 0);
  ASSERT_TRUE(window);
  auto& markets = *GameDocument::Instance()->ItemMarketManager;
  const MarketType shown = window->SelectedMarketType();
  const int left = markets.GetCountDownInt(shown);
  ASSERT_GT(left, 2);
  PlayOnFor(std::chrono::seconds(left - 1));
  ASSERT_TRUE(Comes("the count-down's end", [&] { return markets.IsOverdue(shown); }, 3s));
  // Into the moments between the end and the market's own ask.
  const size_t asked = server->Received<CS_NewMarketInfo>().size();
  Advance(0.6s);
  ASSERT_EQ(server->Received<CS_NewMarketInfo>().size(), asked);
  EXPECT_EQ(TopAgainstAfresh([&] { window = OpenFrom(kMarketLand, 0); }), "");
  // The open market asked once by itself before it was compared, and the one opened afresh once more.
  EXPECT_EQ(server->Received<CS_NewMarketInfo>().size(), asked + 2);
  ASSERT_TRUE(window);
  EXPECT_FALSE(markets.IsOverdue(shown));
  EXPECT_GT(markets.GetCountDownInt(shown), 0);
}

TEST_F(ItemMarketJourney, APurchaseFromAnOldListSaysSoAndAsksForTheNewGoods) {
  server->RunCommand("set 12 5000");
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  ASSERT_TRUE(OpenFrom(kMarketLand, 0));
  const size_t asked = server->Received<CS_NewMarketInfo>().size();
  server->Answer<CS_BuyGoods>(SC_BuyGoods{.Result = 2});
  Tap(RowOf(kBread)->BuyButton->node);
  Frame(2);
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Frame(3);
  EXPECT_TRUE(Shows(ToLanguage(10482))) << AllTexts();
  EXPECT_EQ(server->Received<CS_NewMarketInfo>().size(), asked + 1);
}

TEST_F(ItemMarketJourney, TheSmithsShopOpensAloneAndItsLastPieceSellsOut) {
  server->RunCommand("set 12 5000");
  Frame(2);
  const auto window = OpenFrom(kSmithyLand, 1);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->LeftToggles->ToggleListDatas().size(), 1u);
  EXPECT_EQ(window->SelectedMarketType(), MarketType::MktpTiejiangpu);
  const auto helm = RowOf(kHelm);
  ASSERT_TRUE(helm);
  EXPECT_EQ(helm->GroupGoodNumText->Value(), "1");
  // One left, so one may be bought: the shop asks once instead of offering an amount.
  Tap(helm->BuyButton->node);
  Frame(2);
  EXPECT_FALSE(IsShown("ItemMarketChooseNumWindow"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kHelm), 1);
  EXPECT_TRUE(RowOf(kHelm)->SealOffObj->ActiveSelf());
  // A sold-out card wears its corner flag, which reads as a mark of the card: nothing on it is the notice dot that
  // calls a player to something new.
  ASSERT_TRUE(RowOf(kHelm)->LeftUperFlag);
  EXPECT_TRUE(RowOf(kHelm)->LeftUperFlag->ActiveSelf());
  for (const Ref<Image>& image : RowOf(kHelm)->node->GetAllInChildren<Image>()) {
    if (!image->node->ActiveInHierarchy() || !image->GetSprite()) continue;
    EXPECT_NE(image->GetSprite()->name, "RedDot") << image->node->Path();
  }
  Advance(3s);  // the gained piece's notice has gone
  Picture("ItemMarketWindowSmith");
  EXPECT_THAT(FaultsOnTheCards(), testing::IsEmpty());
}

TEST_F(ItemMarketJourney, GoodsSentAloneAreAddedWhenNewAndPutInPlaceWhenKnown) {
  server->RunCommand("set 12 5000");
  Frame(2);
  const auto window = OpenFrom(kSmithyLand, 1);
  ASSERT_TRUE(window);
  ItemMarketManager& markets = *GameDocument::Instance()->ItemMarketManager;
  const auto record = markets.GetMarketDataByType(MarketType::MktpTiejiangpu);
  ASSERT_TRUE(record && !record->GoodsData.empty());
  const size_t listed = record->GoodsData.size();
  const size_t asked = server->Received<CS_NewMarketInfo>().size();

  // A goods at a slot the list lacks goes to its end, and the window rebuilds from the record and asks again.
  const Ptr<GoodsData> known = record->GoodsData[0];
  auto added = New<GoodsData>(*known);
  added->Position = 40;
  EXPECT_TRUE(markets.IsNewGoods(*added, MarketType::MktpTiejiangpu));
  markets.AddOrSetAGoods(MarketType::MktpTiejiangpu, added);
  ASSERT_EQ(record->GoodsData.size(), listed + 1);
  EXPECT_EQ(record->GoodsData.back(), added);
  EXPECT_FALSE(markets.IsNewGoods(*added, MarketType::MktpTiejiangpu));
  EXPECT_EQ(window->Entries().size(), listed + 1);
  Frame(3);
  EXPECT_EQ(server->Received<CS_NewMarketInfo>().size(), asked + 1);

  // A known goods replaces its equal in place and only redraws: nothing more is asked.
  const auto current = markets.GetMarketDataByType(MarketType::MktpTiejiangpu);
  const size_t now = current->GoodsData.size();
  auto sold = New<GoodsData>(*current->GoodsData[0]);
  sold->GoodsNum = 0;
  markets.AddOrSetAGoods(MarketType::MktpTiejiangpu, sold);
  EXPECT_EQ(current->GoodsData.size(), now);
  EXPECT_EQ(current->GoodsData[0], sold);
  const auto entry = std::ranges::find_if(window->Entries(), [&](const ItemMarketPage1ListViewData& e) {
    return ItemMarketManager::IsSameGoods(*e.GoodsData, *sold);
  });
  ASSERT_NE(entry, window->Entries().end());
  EXPECT_EQ(entry->GoodsData, sold);
  Frame(3);
  EXPECT_EQ(server->Received<CS_NewMarketInfo>().size(), asked + 1);
  // Another market's goods leave the shown one alone.
  markets.AddOrSetAGoods(MarketType::MktpGrocery, added);
  EXPECT_EQ(current->GoodsData.size(), now);

  // The trial record holds every goods row once, slot by slot, sold out and locked, and the window shows it.
  markets.TestOneMarketMesGet(MarketType::MktpTiejiangpu);
  const auto trial = markets.GetMarketDataByType(MarketType::MktpTiejiangpu);
  ASSERT_EQ(trial->GoodsData.size(), markets.MarketGoodsDefines.size());
  std::set<int32_t> rows;
  for (int i = 0; i < trial->GoodsData.Count(); ++i) {
    const auto& goods = *trial->GoodsData[i];
    EXPECT_EQ(goods.Position, i);
    EXPECT_EQ(goods.GoodsNum, 0);
    EXPECT_EQ(goods.Lock, 1);
    rows.insert(goods.Index);
  }
  EXPECT_EQ(rows.size(), markets.MarketGoodsDefines.size());
  EXPECT_EQ(trial->RefreshTime, 10);
}

TEST_F(ItemMarketJourney, ATabPickedWhileAnotherTabsStockIsOnItsWayIsAskedForOnceThatArrives) {
  ASSERT_TRUE(test::FoundTwinKeep(*server));
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  server->SetMood(sandbox::GameServer::Mood::Late, 2s);
  const auto window = OpenFrom(kMarketLand, 0);
  ASSERT_TRUE(window);
  const size_t asked = server->Received<CS_NewMarketInfo>().size();
  Tap(window->LeftToggles->Items.at(1)->node);
  Frame(3);
  ASSERT_EQ(window->SelectedMarketType(), MarketType::MktpFortress);
  Advance(3s);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  Advance(1s);
  const auto requests = server->Received<CS_NewMarketInfo>();
  ASSERT_GT(requests.size(), asked);
  EXPECT_EQ(requests.back()->MarketType, MarketType::MktpFortress);
  EXPECT_FALSE(window->Entries().empty()) << "the guild's stock is shown";
  EXPECT_EQ(window->SelectedMarketType(), MarketType::MktpFortress);
}

// The amount window is given its goods by the row that opens it: one opened while an earlier purchase of the same goods
// is still on its way reads the stock that the late answer leaves, as a fresh opening then does, keeping the amount.
TEST_F(ItemMarketJourney, AnAmountWindowOpenWhenAnEarlierPurchasesLateAnswerComesReadsTheStockItLeft) {
  server->RunCommand("set 12 5000");
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  ASSERT_TRUE(OpenFrom(kMarketLand, 0));
  const char* plus = "ItemMarketChooseNumWindow/mainRoot/body/body/amount/plus";
  Tap(RowOf(kBread)->BuyButton->node);
  Frame(2);
  Tap(plus);
  Tap(plus);
  server->SetMood(sandbox::GameServer::Mood::Late, 7s);
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("ItemMarketChooseNumWindow"); }, 6s));  // the wait gave up
  // The market, on top again, asked for its list while the line still held it back: that ask gives up too.
  AllowError("connect 商店数据求情失败");
  server->SetMood(sandbox::GameServer::Mood::Normal);
  Tap(RowOf(kBread)->BuyButton->node);
  Frame(2);
  const auto amount = UIManager::Instance().FindWindow<ItemMarketChooseNumWindow>();
  ASSERT_TRUE(amount);
  ASSERT_EQ(amount->CanBuyNum->Value(), "10");
  Tap(plus);
  ASSERT_TRUE(RunUntil([&] { return server->Received<CS_BuyGoods>().size() == 1; }, 4s));
  Frame(3);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kCopper), 4400);
  EXPECT_EQ(amount->CanBuyNum->Value(), "7");
  EXPECT_EQ(amount->Slider->Num.Value(), 2);
  EXPECT_EQ(amount->CoinNeedText->Value(), UIUtils::GetItemNumStringByConfigId(kCopper, 4400) + "/" +
                                               UIUtils::GetItemNumStringByConfigId(kCopper, 400));
  EXPECT_EQ(RowOf(kBread)->ItemShowView->GetItemNumText()->Value(), "7");
  Picture("ItemMarketChooseNumWindowAfterALateAnswer");
  EXPECT_EQ(TopAgainstAfresh([&] {
              Tap(RowOf(kBread)->BuyButton->node);
              Frame(2);
              Tap(plus);
            }),
            "");
}

// A purchase in the amount window answered after its wait gave up: at the time-out the amount window goes and the
// market is the player's again, told that the answer has not come; the late answer then pays and shows the purchase
// once, and closes no amount window opened since.
TEST_F(ItemMarketJourney, AnAmountBoughtAndAnsweredLateIsFreeAtTheTimeOutAndPaidAndShownOnce) {
  server->RunCommand("set 12 5000");
  server->RunCommand("buildlv 1001 3");
  Frame(3);
  ASSERT_TRUE(OpenFrom(kMarketLand, 0));
  const int bread = UIUtils::GetItemNumByConfigId(kBread);
  ASSERT_EQ(RowOf(kBread)->ItemShowView->GetItemNumText()->Value(), "10");
  Tap(RowOf(kBread)->BuyButton->node);
  Frame(2);
  Tap("ItemMarketChooseNumWindow/mainRoot/body/body/amount/plus");
  server->SetMood(sandbox::GameServer::Mood::Late, 7s);
  Tap("ItemMarketChooseNumWindow/mainRoot/footer/buy");
  Advance(2s);
  EXPECT_TRUE(IsShown("ItemMarketChooseNumWindow")) << "the purchase is out";
  AllowError("connect 商店数据求情失败");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("ItemMarketChooseNumWindow"); }, 4s)) << "the time-out";
  EXPECT_TRUE(server->Received<CS_BuyGoods>().empty()) << "the server has not read it yet";
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kCopper), 5000);
  Advance(0.6s);
  EXPECT_EQ(WhyNotTappable(RowOf(kBread)->BuyButton->node), "");
  // The player opens the amount window again before the answer comes: it stays his.
  server->SetMood(sandbox::GameServer::Mood::Normal);
  Tap(RowOf(kBread)->BuyButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("ItemMarketChooseNumWindow"));

  ASSERT_TRUE(RunUntil([&] { return server->Received<CS_BuyGoods>().size() == 1; }, 4s));
  Advance(2s);
  EXPECT_EQ(server->Received<CS_BuyGoods>()[0]->Num, 2);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kBread), bread + 2);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kCopper), 4600);
  EXPECT_EQ(server->CurrentPlayer().Count(kCopper), 4600);
  EXPECT_EQ(RowOf(kBread)->ItemShowView->GetItemNumText()->Value(), "8");
  EXPECT_TRUE(IsShown("ItemMarketChooseNumWindow")) << "the late answer closes no window opened since";
  EXPECT_EQ(UIManager::Instance().FindWindow<ItemMarketChooseNumWindow>()->CanBuyNum->Value(), "8");
  Tap("ItemMarketChooseNumWindow/mainRoot/header/close");
  Advance(3s);
  EXPECT_EQ(server->Received<CS_BuyGoods>().size(), 1u);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kCopper), 4600);
}

TEST_F(ItemMarketJourney, OpeningByNameTakesTheMarketTypesOrClosesWithoutThem) {
  UIManager::Instance().OpenWindowByStrAndParam("ItemMarketWindow", {"9", "1"}, kPopUp);
  Frame(4);
  ASSERT_TRUE(Window());
  EXPECT_EQ(Window()->SelectedMarketType(), MarketType::MktpTiejiangpu);
  EXPECT_EQ(Window()->LeftToggles->ToggleListDatas().size(), 2u);
  UIManager::Instance().FinishAllWindow();
  Frame(2);

  ExpectError("商店打开失败,原因是参数没有设置");
  UIManager::Instance().OpenWindowByStrAndParam("ItemMarketWindow", {}, kPopUp);
  Frame(3);
  EXPECT_FALSE(IsShown("ItemMarketWindow"));
}

TEST(ItemMarketRow, ADiscountedPriceShowsTheFullPriceRoundedUp) {
  EXPECT_EQ(ItemMarketListViewItem::PriceBeforeDiscount(100, 8), 125);
  EXPECT_EQ(ItemMarketListViewItem::PriceBeforeDiscount(99, 8), 124);  // 123.75
  EXPECT_EQ(ItemMarketListViewItem::PriceBeforeDiscount(90, 9), 100);
}

}  // namespace
}  // namespace game
