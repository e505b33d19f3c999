#include "assets/AC_UI.h"
#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "config/items/Items.h"
#include "config/store/RowTexts.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/Template.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "items/ItemManager.h"
#include "items/blacksmith/EquipOneKeyWindow.h"
#include "items/equipment/EquipWindow.h"
#include "items/window/BackPackWindow.h"
#include "items/window/BoxItemView.h"
#include "items/window/ItemDetailWindow.h"
#include "items/window/ItemUseDialogWindow.h"
#include "items/window/ItemView.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "support/journey/SandboxClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

// Configuration ids and bag tabs of the sample pack.
constexpr int kShards = 4010003, kShardsHero = 10003, kSouls = 123;
constexpr int kBread = 100, kRation = 101, kTimber = 104, kChoiceBox = 121, kOnePick = 122, kSkillTome = 140,
              kRoughRuby = 1401001, kSignet = 2300001, kGoldPouch = 102, kPartyToken = 2003001, kSpeedUp = 110,
              kChest = 120, kBlade = 3001002;
constexpr int kSupplies = 1, kSpeedUps = 2, kOthers = 5;

class BackPackJourney : public test::SandboxClientTest {
 protected:
  BackPackJourney() {
    engine::SceneGraph::SetActiveScene(engine::SceneGraph::NewScene("MyCity"));
    LogIn();
    // The bag holds only what each journey gives it: a new lord's recall horns go.
    server->RunCommand("set 2002001 0");
    Frame(2);
  }
  ~BackPackJourney() override { UIManager::Instance().FinishAllWindow(); }

  static ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

  Ref<BackPackWindow> OpenBag() {
    Items().OpenBackPackWindow();  // what the city's bag button does
    Advance(1s);                   // the list and the chosen item's panel slide in
    return UIManager::Instance().FindWindow<BackPackWindow>();
  }

  // The tap area of the realized cell that shows the item.
  static Ref<engine::Node> CellOf(const BackPackWindow& bag, int64_t uuid) {
    List<Ref<engine::Node>> pending{bag.BackPackListView->node};
    while (!pending.empty()) {
      const Ref<engine::Node> node = pending.back();
      pending.pop_back();
      const auto cell = node->Get<BackPackCellListViewItem>();
      if (cell && node->ActiveSelf() && cell->ItemID() == uuid) return node->Child(2);
      for (const auto& child : node->Children()) pending.push_back(child);
    }
    return nullptr;
  }

  Ptr<ItemBase> Owned(int modelId) { return Items().GetItemBaseByModelID(modelId); }

  List<int64_t> ShownIds(const BackPackWindow& bag) const {
    List<int64_t> ids;
    for (const auto& cell : bag.Cells()) ids.push_back(cell.item->ModelID());
    return ids;
  }

  // Opens the bag on the chest, uses it and says yes to the question; false when the bag does not open.
  bool UseTheChest() {
    const auto bag = OpenBag();
    if (!bag) return false;
    bag->SetChosenItemId(Owned(kChest)->id);
    Advance(1s);
    Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/use");
    Frame(3);
    Tap("MsgWindow/ConfirmBtn");
    Frame(3);
    return true;
  }
};

TEST_F(BackPackJourney, ThePanelDescribesTheChosenItemAndHoldingAnItemOpensItsDetails) {
  server->RunCommand("grant 100:3,102:2");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  // The chosen item's panel tells what it is.
  bag->SetChosenItemId(Owned(kBread)->id);
  Advance(1s);
  EXPECT_EQ(TextOf("BackPackWindow/mainRoot/body/Row/right/panel/description"),
            "Hard bread baked for the march. Cooks will trade for it.");
  Picture("BackPackWindowDescribed");
  for (const Ref<engine::Node>& held : {CellOf(*bag, Owned(kBread)->id), bag->RightItemShowView->node}) {
    ASSERT_TRUE(held);
    LongPress(held);
    Frame(3);
    const auto detail = UIManager::Instance().FindWindow<ItemDetailWindow>();
    ASSERT_TRUE(detail) << held->Name();
    UIManager::Instance().FinishWindow<ItemDetailWindow>();
    Frame(2);
  }
}

TEST_F(BackPackJourney, TheBagListsByTabAndOrderAndMarksWhatIsNew) {
  server->RunCommand("grant 100:3,102:2,110:5");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  // The all-items tab, in Order: pouches, speed-ups, bread.
  EXPECT_EQ(ShownIds(*bag), (List<int64_t>{kGoldPouch, kSpeedUp, kBread}));
  // The first item is selected, which clears its own mark; the others keep theirs and badge their tabs.
  EXPECT_EQ(bag->ChosenItemId(), Owned(kGoldPouch)->id);
  EXPECT_FALSE(Owned(kGoldPouch)->IsNew);
  EXPECT_TRUE(Owned(kSpeedUp)->IsNew);
  EXPECT_FALSE(bag->KindRedPointImg[kSupplies - 1]->ActiveSelf());
  EXPECT_TRUE(bag->KindRedPointImg[kSpeedUps - 1]->ActiveSelf());
  EXPECT_TRUE(bag->viewUseButton->ActiveSelf());
  EXPECT_TRUE(Shows("Pouch of Gold"));
  Picture("BackPackWindow");

  Tap("BackPackWindow/mainRoot/body/Row/Column/tabs/2");
  EXPECT_EQ(bag->ItemViewKind(), kSpeedUps);
  EXPECT_EQ(ShownIds(*bag), (List<int64_t>{kSpeedUp}));
  EXPECT_FALSE(bag->viewUseButton->ActiveSelf());  // not usable from the bag
  EXPECT_FALSE(bag->KindRedPointImg[kSpeedUps - 1]->ActiveSelf());

  // Leaving a tab clears the marks of its kind; the bread's tab still has its dot until then.
  EXPECT_TRUE(bag->KindRedPointImg[kOthers - 1]->ActiveSelf());
  Tap("BackPackWindow/mainRoot/body/Row/Column/tabs/5");
  Tap("BackPackWindow/mainRoot/body/Row/Column/tabs/1");
  EXPECT_FALSE(Owned(kBread)->IsNew);
  EXPECT_TRUE(Items().NewItemKinds().empty());
}

TEST_F(BackPackJourney, ASelectionSurvivesAPushOrMovesToTheFirstItem) {
  server->RunCommand("grant 100:3,102:2,110:5");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  Tap(CellOf(*bag, Owned(kSpeedUp)->id));
  EXPECT_EQ(bag->ChosenItemId(), Owned(kSpeedUp)->id);

  server->RunCommand("grant 110:1");
  Frame(2);
  EXPECT_EQ(bag->ChosenItemId(), Owned(kSpeedUp)->id);
  EXPECT_EQ(Owned(kSpeedUp)->ItemNumer(), 6);

  server->RunCommand("set 110 0");
  Frame(2);
  EXPECT_EQ(bag->ChosenItemId(), Owned(kGoldPouch)->id);
  EXPECT_EQ(ShownIds(*bag), (List<int64_t>{kGoldPouch, kBread}));
}

TEST_F(BackPackJourney, AnEmptyTabShowsItsNoticeAndTheBackButtonClearsEveryMark) {
  server->RunCommand("grant 100:3");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  bag->SelectBigType(kSpeedUps);
  Frame(2);
  EXPECT_TRUE(bag->Cells().empty());
  EXPECT_TRUE(bag->EmptyNotice->ActiveSelf());
  EXPECT_EQ(bag->ChosenItemId(), -1);
  EXPECT_FALSE(bag->RightItemShowView->node->ActiveSelf());
  Picture("BackPackWindowEmpty");
  // The gem button asks for no choice first: with nothing chosen the gem window says it has nothing to combine.
  bag->OnGemMakeClick();
  Frame(2);
  EXPECT_FALSE(Shows(ToLanguage(10669))) << AllTexts();
  EXPECT_TRUE(Shows(ToLanguage(10688))) << AllTexts();
  EXPECT_FALSE(IsShown("GemMakeWindow"));

  server->RunCommand("grant 3001002:1");
  Frame(2);
  EXPECT_TRUE(Owned(kBlade)->IsNew);
  Tap("BackPackWindow/mainRoot/header/close");
  EXPECT_FALSE(Owned(kBlade)->IsNew);
  EXPECT_FALSE(Items().IsNewInBackPack());
  EXPECT_FALSE(UIManager::Instance().FindWindow<BackPackWindow>());
}

TEST_F(BackPackJourney, OneItemIsUsedAfterAskingAndAStackThroughTheAmountDialog) {
  server->RunCommand("grant 102:1");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  const int64_t gold = server->CurrentPlayer().Count(10);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/use");
  Frame(3);
  EXPECT_TRUE(Shows("Use 1 Pouch of Gold?"));
  Picture("BackPackWindowAskUse");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 1);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 100);
  EXPECT_FALSE(Owned(kGoldPouch));
  EXPECT_TRUE(bag->Cells().empty());

  server->RunCommand("grant 102:7");
  Advance(1s);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/use");
  Frame(3);
  const auto dialog = UIManager::Instance().FindWindow<ItemUseDialogWindow>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->InputSlider->Num.Value(), 7);  // starts at the most it allows
  Tap("ItemUseDialogWindow/minus");
  Picture("ItemUseDialogWindow");
  Tap("ItemUseDialogWindow/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 6);
  EXPECT_EQ(Owned(kGoldPouch)->ItemNumer(), 1);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 700);
}

TEST_F(BackPackJourney, AnItemThatCostsOthersListsThemAndSendsNothingWhenOneIsShort) {
  server->RunCommand("grant 120:1,101:2");
  Frame(2);
  ASSERT_TRUE(UseTheChest());
  EXPECT_TRUE(Shows("Field Ration x2 (you have 2)"));
  EXPECT_TRUE(Shows("Pouch of Gold x1 (you have 0)"));
  EXPECT_TRUE(Shows("You do not have enough."));
  // The box only tells: no choice to cancel, and its one button closes it and sends nothing.
  EXPECT_FALSE(IsShown("MsgWindow/CancelBtn"));
  EXPECT_TRUE(IsShown("MsgWindow/ConfirmBtn"));
  Picture("BackPackWindowCosts");
  const int64_t rations = server->CurrentPlayer().Count(kRation);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_TRUE(server->Received<CS_UseItem>().empty());
  EXPECT_EQ(server->CurrentPlayer().Count(kChest), 1);
  EXPECT_EQ(server->CurrentPlayer().Count(kRation), rations);

  server->RunCommand("grant 102:1");
  Advance(1s);
  const int64_t bread = server->CurrentPlayer().Count(kBread);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/use");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_TRUE(Shows("Use it now?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().size(), 1u);
  EXPECT_EQ(server->CurrentPlayer().Count(kBread), bread + 2);  // the fixed items of its drop team
  EXPECT_FALSE(Owned(kChest));
}

TEST_F(BackPackJourney, EachChestOpenedRollsItsRandomFindAfresh) {
  // Ten chests and what opening them takes: twenty rations and ten pouches.
  server->RunCommand("grant 120:10,101:20,102:10");
  Frame(2);
  const List<int> finds{kRation, kGoldPouch, 103, kBlade};
  std::map<int, int64_t> before;
  for (const int item : {kRation, kGoldPouch, 103, kBlade, kBread}) before[item] = server->CurrentPlayer().Count(item);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  bag->SetChosenItemId(Owned(kChest)->id);
  Advance(1s);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/use");
  Frame(3);
  ASSERT_TRUE(IsShown("ItemUseDialogWindow"));
  Tap("ItemUseDialogWindow/use");  // all ten, the most the dialog starts at
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_UseItem>().back()->Num, 10);
  EXPECT_EQ(server->CurrentPlayer().Count(kBread), before[kBread] + 20);
  // Beside the bread, each chest gave one find of its random group, one to three of it as its row allows.
  int64_t found = 0;
  for (const int item : finds) {
    const int64_t spent = item == kRation ? 20 : item == kGoldPouch ? 10 : 0;
    found += server->CurrentPlayer().Count(item) - before[item] + spent;
  }
  EXPECT_GE(found, 10);
  EXPECT_LE(found, 30);
}

TEST_F(BackPackJourney, AnItemWhoseCostListCannotBeReadIsUsedAtOnce) {
  server->RunCommand("grant 120:1");
  Frame(2);
  // The row is read once per start, so the damage stays with this test.
  const_cast<ItemDefine&>(*TableLoaderExtension::ToItemDefine(kChest)).Data = "no costs here";
  ASSERT_TRUE(UseTheChest());
  EXPECT_FALSE(Shows("You do not have enough."));
  EXPECT_EQ(server->Received<CS_UseItem>().size(), 1u);
}

TEST_F(BackPackJourney, FragmentsComposeTheirHeroOrAreTakenApart) {
  server->RunCommand("grant 4010003:21");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  EXPECT_TRUE(bag->ViewFragComposeButton->ActiveSelf());
  EXPECT_FALSE(bag->viewUseButton->ActiveSelf());
  // The shards' description is their row's, whether or not the hero serves, and its words hold either way.
  const std::string description =
      "Gather 20 to call Gareth Stonehand to your banner, unless that hero serves you already. Taken apart, they "
      "yield hero souls.";
  EXPECT_EQ(bag->RightItemShowView->vItemDec->PlainText(), description);
  Picture("BackPackWindowFragments");
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/compose");
  Frame(3);
  EXPECT_TRUE(Shows("Compose the hero from 20 Shards of Gareth?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemFragMake>().back()->Index, kShards);
  EXPECT_TRUE(GameDocument::Instance()->HeroTrainManager->GetHeroById(kShardsHero));
  // The new hero is presented over the bag, which stays open below.
  const auto gain = UIManager::Instance().FindWindow<HeroGainWindow>();
  ASSERT_TRUE(gain);
  EXPECT_EQ(gain->HeroId(), kShardsHero);
  Advance(2s);
  gain->Close();
  Frame(2);
  EXPECT_TRUE(bag->node->ActiveInHierarchy());
  EXPECT_EQ(Owned(kShards)->ItemNumer(), 1);
  EXPECT_FALSE(bag->ViewFragComposeButton->ActiveSelf());  // too few now, and the hero is owned
  Advance(1s);  // the panel settles without its compose button, as a player waits to see it
  EXPECT_EQ(bag->RightItemShowView->vItemDec->PlainText(), description);
  {
    // The name reads on one line inside the panel, with room between it and the description below.
    const Ref<ItemShowView> shown = bag->RightItemShowView;
    const auto name = test::WordsOnScreen(shown->vItemName), about = test::WordsOnScreen(shown->vItemDec);
    ASSERT_TRUE(name && about);
    const size_t last = shown->vItemName->CharacterQuads().size() - 1;
    EXPECT_FLOAT_EQ(shown->vItemName->CharacterBox(0).y, shown->vItemName->CharacterBox(last).y)
        << shown->vItemName->PlainText() << " is broken over two lines";
    EXPECT_TRUE(test::Within(*name, CanvasSpace::ScreenRect(bag->RightAnimationTransform)));
    EXPECT_GE(std::max(about->y - name->Max().y, name->y - about->Max().y), 6.f) << "the name touches its description";
  }
  Picture("BackPackWindowOwnedHerosShards");
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/takeApart");
  Frame(3);
  EXPECT_TRUE(Shows("Take 1 Shards of Gareth apart for hero souls?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemCut>().back()->Num, 1);
  EXPECT_FALSE(Owned(kShards));
  EXPECT_EQ(server->CurrentPlayer().Count(kSouls), 20);  // what the dialog promises for one of this grade

  // A stack is taken apart through the amount dialog, which counts the souls: 20 a fragment of this grade. The souls
  // now lie in the bag too, so the player taps the fragments first.
  server->RunCommand("grant 4010003:5");
  Advance(1s);
  bag->SetChosenItemId(Owned(kShards)->id);
  Advance(1s);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/takeApart");
  Frame(3);
  EXPECT_TRUE(Shows("Take Apart Fragments"));
  EXPECT_TRUE(Shows("Yields 100 hero souls"));
  Tap("ItemUseDialogWindow/minus");
  EXPECT_TRUE(Shows("Yields 80 hero souls"));
  Picture("ItemUseDialogWindowFragments");
  Tap("ItemUseDialogWindow/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemCut>().back()->Num, 4);
  EXPECT_EQ(Owned(kShards)->ItemNumer(), 1);
  EXPECT_EQ(server->CurrentPlayer().Count(kSouls), 20 + 80);
  EXPECT_TRUE(Shows("Success"));
  Advance(2s);
  bag->SetChosenItemId(Owned(kSouls)->id);
  Advance(1s);
  Picture("BackPackWindowSouls");

  // The souls are counted in full, however many.
  server->RunCommand("grant 4010003:59");
  Advance(1s);
  bag->SetChosenItemId(Owned(kShards)->id);
  Advance(1s);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/takeApart");
  Frame(3);
  EXPECT_TRUE(Shows("Yields 1200 hero souls")) << AllTexts();
}

TEST_F(BackPackJourney, EachKindShowsTheActionsThatFitIt) {
  server->RunCommand("grant 1401001:2,140:1,2300001:1");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  // Two rough rubies are too few to combine; three are enough.
  bag->SetChosenItemId(Owned(kRoughRuby)->id);
  EXPECT_FALSE(bag->viewGemComposeBtn->ActiveSelf());
  server->RunCommand("grant 1401001:1");
  Frame(2);
  EXPECT_TRUE(bag->viewGemComposeBtn->ActiveSelf());
  EXPECT_FALSE(bag->viewUseButton->ActiveSelf());

  bag->SetChosenItemId(Owned(kSkillTome)->id);
  EXPECT_TRUE(bag->ViewSkillButton->ActiveSelf());
  EXPECT_FALSE(bag->viewGemComposeBtn->ActiveSelf());

  // A treasure shows its own panel, not the item buttons.
  bag->SetChosenItemId(Owned(kSignet)->id);
  Advance(3s);  // the gain tips fade
  EXPECT_FALSE(bag->rightNormnalItems.front()->ActiveSelf());
  Picture("BackPackWindowTreasure");

  // A piece shows its attributes and sockets, without the worn piece's buttons.
  server->RunCommand("grant 3001002:1");
  Frame(2);
  bag->SetChosenItemId(Owned(kBlade)->id);
  Advance(3s);
  ASSERT_TRUE(bag->equipPanel->node->ActiveInHierarchy());
  EXPECT_TRUE(Shows("Strength"));
  EXPECT_FALSE(bag->equipPanel->btns->ActiveSelf());
  Picture("BackPackWindowEquipment");
  // The grid's names read whole, "Tome of Swift Blades" among them.
  EXPECT_THAT(CutTexts("BackPackWindow"), testing::IsEmpty());
}

TEST_F(BackPackJourney, TheDetailWindowListsWhereToGetAnItemAndSellsItForGold) {
  LoadScene(AC_Scenes::Items::MyCity);  // the details come up over the city, from wherever an item is named
  UIUtils::OpenItemDetailWindow(kGoldPouch, true);
  Frame(2);
  const auto detail = UIManager::Instance().FindWindow<ItemDetailWindow>();
  ASSERT_TRUE(detail);
  EXPECT_TRUE(Shows("Found in the bag"));
  EXPECT_TRUE(Shows("Won in battle"));
  EXPECT_TRUE(Shows("Buy 10"));
  EXPECT_TRUE(Shows("1000"));  // 100 gold each
  EXPECT_FALSE(detail->Empty->ActiveSelf());
  Picture("ItemDetailWindow");

  // The first row jumps to the bag, closing the details first.
  Tap("ItemDetailWindow/rows/row(Clone)/path/go");
  Frame(3);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemDetailWindow>());
  EXPECT_TRUE(UIManager::Instance().FindWindow<BackPackWindow>());

  // Buying closes the details once the server agrees: ten of the party's token, whose details the hero party opens
  // with their gold buttons.
  UIUtils::OpenItemDetailWindow(kPartyToken, true);
  Frame(2);
  const auto rows = FindAll("ItemDetailWindow/rows/row(Clone)");
  ASSERT_EQ(rows.size(), 2u);
  Tap(rows[1]->Child(1)->Child(1));
  Frame(3);
  EXPECT_EQ(server->Received<CS_FastBuyItemById>().back()->ItemNum, 10);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemDetailWindow>());
  EXPECT_EQ(Owned(kPartyToken)->ItemNumer(), 10);

  UIUtils::OpenItemDetailWindow(kBread, false);
  Frame(2);
  EXPECT_TRUE(UIManager::Instance().FindWindow<ItemDetailWindow>()->Empty->ActiveSelf());
}

TEST_F(BackPackJourney, AGotoViewListsAnItemsSourcesWhoseButtonsOnlyJump) {
  const auto view = AC_UI::GetAssetFromUI<ItemGotoView>("ItemGotoView", UICanvasRoot::Instance()->FrontUI);
  VoidLisp lisp;
  // Labels are plain words here, not text ids.
  view->Show(lisp.GetTree(R"(( 102 ( Bag "1,BackPackWindow" ) ( Battles _ ) ))"));
  Frame(2);
  EXPECT_EQ(view->itemName->Value(), TableLoaderExtension::ItemNameWithColor(ToItemDefine(kGoldPouch)));
  const auto rows = FindAll("ItemGotoView/row(Clone)");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(Shows("Battles"));
  EXPECT_FALSE(rows[1]->Find("path/go")->ActiveSelf());
  Tap(rows[0]->Find("path/go"));
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<BackPackWindow>());
  EXPECT_TRUE(view->node->ActiveInHierarchy());

  // Shown again, for another item, the rows are reused.
  view->Show(lisp.GetTree("( 100 ( Kitchens _ ) )"));
  Frame(2);
  EXPECT_EQ(FindAll("ItemGotoView/row(Clone)").size(), 1u);
  EXPECT_FALSE(Shows("Battles"));
  view->node->Destroy();
}

TEST_F(BackPackJourney, TheInlineUsePanelTakesOnlyAnAmountWithinTheStack) {
  server->RunCommand("grant 102:5");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  EXPECT_FALSE(bag->itemUseDialog->ActiveSelf());  // nothing opens it
  bag->toggleItemUseDiaLog(true);
  Frame(2);
  const auto model = bag->ItemUseViewModel();
  EXPECT_EQ(model->toUseItemNumber.Value(), 5);
  EXPECT_EQ(bag->itemUseNumberInput->Text(), "5");
  EXPECT_EQ(bag->itemUseMaxText->Value(), "5");
  EXPECT_TRUE(Shows("Open it to receive 100 gold."));
  Picture("BackPackWindowUsePanel");

  ExpectError("物品输入数量不是数字！");
  ExpectError("物品输入数量不合理！");
  Type("BackPackWindow/useDialog/input", "ab");
  EXPECT_EQ(model->toUseItemNumber.Value(), 5);
  EXPECT_EQ(bag->itemUseNumberInput->Text(), "5");
  Type("BackPackWindow/useDialog/input", "3");
  EXPECT_EQ(model->toUseItemNumber.Value(), 3);
  EXPECT_FLOAT_EQ(bag->itemUseNumberSlider->Value(), 3);

  Tap("BackPackWindow/useDialog/plus");
  Tap("BackPackWindow/useDialog/plus");
  Tap("BackPackWindow/useDialog/plus");  // past the stack: refused
  EXPECT_EQ(model->toUseItemNumber.Value(), 5);
  EXPECT_THROW(model->chageNum(0), engine::Error);
  Tap("BackPackWindow/useDialog/minus");
  Tap("BackPackWindow/useDialog/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 4);
  EXPECT_FALSE(bag->itemUseDialog->ActiveSelf());
  EXPECT_EQ(Owned(kGoldPouch)->ItemNumer(), 1);

  bag->toggleItemUseDiaLog(true);
  Frame(2);
  Tap("BackPackWindow/useDialog/mask");
  EXPECT_FALSE(bag->itemUseDialog->ActiveSelf());
}

TEST_F(BackPackJourney, TheBindingSampleShowsWhatItsFieldHolds) {
  const Ref<Node> node = InstantiateXml(R"(<Column component="ItemView" input="in" text="out" layer="UI" width="300">
      <Input name="in" width="300"/><Text name="out" style="label"/></Column>)",
                                        UICanvasRoot::Instance()->FrontUI);
  Frame(2);
  const auto view = node->Get<ItemView>();
  EXPECT_EQ(view->text->Value(), "test2");  // the values set before the bindings do not show
  EXPECT_EQ(view->Model()->context.value1.Value(), "test2");
  Type(view->input->node, "Spearmen");
  EXPECT_EQ(view->text->Value(), "Spearmen");
  node->Destroy();
}

TEST_F(BackPackJourney, TheAmountDialogOpenedByNameNeedsAnOwnedItemId) {
  server->RunCommand("grant 102:5");
  Frame(2);
  AllowError("该物品没有在背包之中");
  for (const List<std::string>& params : {List<std::string>{}, List<std::string>{"pouch"}, List<std::string>{"101"}}) {
    UIManager::Instance().OpenWindowByStrAndParam("ItemUseDialogWindow", params, kPopUp);
    Frame(2);
    EXPECT_FALSE(UIManager::Instance().FindWindow<ItemUseDialogWindow>()) << params.size();
  }
  UIManager::Instance().OpenWindowByStrAndParam("ItemUseDialogWindow", {"102", "3"}, kPopUp);
  Frame(2);
  const auto dialog = UIManager::Instance().FindWindow<ItemUseDialogWindow>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->InputSlider->Num.Value(), 3);
  Tap("ItemUseDialogWindow/use");
  Frame(3);
  EXPECT_EQ(server->Received<CS_UseItem>().back()->Num, 3);
  EXPECT_EQ(Owned(kGoldPouch)->ItemNumer(), 2);
}

TEST_F(BackPackJourney, AChoiceBoxSendsTheChoicesInTappingOrder) {
  server->RunCommand("grant 121:2");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  bag->SetChosenItemId(Owned(kChoiceBox)->id);
  Advance(1s);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/use");
  Frame(3);
  Tap("ItemUseDialogWindow/use");  // both boxes
  Frame(3);
  const auto box = bag->BoxView;
  ASSERT_TRUE(box->node->ActiveSelf());
  ASSERT_EQ(box->Rows().size(), 3u);  // bread, rations and timber, two of which may be taken
  EXPECT_EQ(box->SelectedNum(), 2);

  Tap("BackPackWindow/box/confirm");
  Frame(2);
  EXPECT_TRUE(Shows("Choose at least one item first."));
  Advance(2s);  // the tip fades
  const auto choice = [&](int i) { return box->Rows()[i]->node->Find("hit"); };
  Tap(choice(2));
  Tap(choice(0));
  Tap(choice(1));  // a third is one too many
  Frame(2);
  EXPECT_TRUE(Shows("You can choose only 2."));
  EXPECT_EQ(box->SelectedItemIds, (List<int32_t>{kTimber, kBread}));
  EXPECT_TRUE(box->Rows()[2]->ItemSelectedView->ActiveSelf());
  EXPECT_FALSE(box->Rows()[1]->ItemSelectedView->ActiveSelf());
  Advance(2s);
  // Each choice's name, on two lines for the timber, reads inside the choice's frame.
  for (const auto& row : box->Rows()) test::ExpectItemNamesWithin(row->node, CanvasSpace::ScreenRect(row->node), -3);
  Picture("BackPackWindowChoiceBox");
  Tap(choice(0));  // taken back, and another instead
  Tap(choice(1));
  EXPECT_EQ(box->SelectedItemIds, (List<int32_t>{kTimber, kRation}));

  Tap("BackPackWindow/box/confirm");
  Frame(3);
  const auto sent = server->Received<CS_UseFreeBox>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back()->Num, 2);
  EXPECT_EQ(List<int32_t>(sent.back()->ItemIds.begin(), sent.back()->ItemIds.end()), (List<int32_t>{kTimber, kRation}));
  EXPECT_FALSE(box->node->ActiveSelf());
  EXPECT_FALSE(Owned(kChoiceBox));
  EXPECT_EQ(Owned(kRation)->ItemNumer(), 6);
  EXPECT_EQ(Owned(kTimber)->ItemNumer(), 2);
}

TEST_F(BackPackJourney, AChoiceBoxThatOffersOnePickMovesTheMark) {
  server->RunCommand("grant 122:1");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  bag->SetChosenItemId(Owned(kOnePick)->id);
  Advance(1s);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/use");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  const auto box = bag->BoxView;
  ASSERT_EQ(box->Rows().size(), 3u);
  box->OnItemSelected(kRation);
  box->OnItemSelected(kBread);  // replaces the ration
  EXPECT_EQ(box->SelectedItemIds, (List<int32_t>{kBread}));
  // The same item listed twice is marked as one.
  EXPECT_TRUE(box->Rows()[0]->ItemSelectedView->ActiveSelf());
  EXPECT_TRUE(box->Rows()[2]->ItemSelectedView->ActiveSelf());
  box->OnItemSelected(kBread);
  EXPECT_TRUE(box->SelectedItemIds.empty());
  EXPECT_FALSE(box->Rows()[2]->ItemSelectedView->ActiveSelf());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(BackPackJourney, TakingAllApartTicksQualitiesWarnsForRareOnesAndSendsTheGrades) {
  server->RunCommand("grant 4010003:8");
  Frame(2);
  const auto bag = OpenBag();
  ASSERT_TRUE(bag);
  Tap("BackPackWindow/mainRoot/body/Row/right/panel/actions/takeAllApart");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<EquipOneKeyWindow>();
  ASSERT_TRUE(window);
  EXPECT_TRUE(Shows("One-Key Take Apart"));
  const auto options = window->Options();
  ASSERT_EQ(options.size(), 4u);  // the configured grades 1, 3, 5 and 7, in that order
  EXPECT_EQ(options[0]->Grade, 1);
  EXPECT_EQ(options[2]->Grade, 5);
  EXPECT_EQ(options[2]->num->Value(), "x8");
  EXPECT_EQ(options[0]->num->Value(), "x0");

  // Nothing ticked sends nothing; an empty grade cannot be ticked.
  Tap("EquipOneKeyWindow/confirm");
  Frame(2);
  EXPECT_TRUE(Shows("Tick at least one quality first."));
  Tap(options[0]->node);
  EXPECT_FALSE(options[0]->IsSelect);
  Tap(options[2]->node);
  EXPECT_TRUE(options[2]->IsSelect);
  EXPECT_TRUE(options[2]->SelectItems.at(0)->ActiveSelf());
  Advance(2s);  // the refused option's shake and the tip run out
  Picture("EquipOneKeyWindow");

  Tap("EquipOneKeyWindow/confirm");
  Frame(3);
  EXPECT_TRUE(Shows("Rare qualities are among them: Gold"));
  Picture("EquipOneKeyWindowAsk");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  const auto cut = server->Received<CS_ItemCut>().back();
  EXPECT_EQ(cut->Type, 0);
  EXPECT_EQ(cut->Grade, List<int32_t>{5});
  EXPECT_FALSE(Owned(kShards));
  EXPECT_EQ(server->CurrentPlayer().Count(kSouls), 8 * 20);  // each fragment pays as it would alone
  // The store's pushes recount and untick every option; the window stays open.
  EXPECT_EQ(options[2]->num->Value(), "x0");
  EXPECT_FALSE(options[2]->IsSelect);
  EXPECT_TRUE(Shows("Taken apart"));
  EXPECT_TRUE(IsShown("EquipOneKeyWindow"));
}

}  // namespace
}  // namespace game
