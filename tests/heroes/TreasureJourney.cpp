#include "config/items/Items.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/treasure/EquipOnlyCatchData.h"
#include "heroes/treasure/Hero2TreasureChangeWindow.h"
#include "heroes/treasure/Hero2treasureView.h"
#include "heroes/treasure/TreasureInfoView.h"
#include "heroes/treasure/TreasureMakeWindow.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "items/window/BackPackWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "protocol/app/Session.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/SmallDialogs.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {
namespace {

constexpr int kAldric = 10027;
constexpr int kDawnbreaker1 = 4007011, kDawnbreaker2 = 4007012, kMoonwake1 = 4007021;
// What forging Dawnbreaker takes, and what its first star's five steps and its star-up take.
constexpr std::string_view kDawnbreakerRecipe = "4006401:10,4006402:5,4006505:2";
constexpr std::string_view kFirstStarSteps = "4006501:5,4006401:10";
constexpr std::string_view kFirstStarUp = "4006415:3,4006507:1";

class TreasureJourney : public CityJourney {
 protected:
  TreasureJourney() {
    LogIn();
    EnterCity();
  }

  static constexpr std::string_view kPage = "Hero2Window/mainRoot/body/Row/stage/views/slide/treasure/";

  // The weapon page of the strongest hero, Aldric, in the details.
  Ref<Hero2treasureView> OpenTreasure() {
    const auto window = OpenHeroPage("treasure");
    return window ? window->Hero2treasureView : nullptr;
  }

  static Ptr<ItemBase> Worn(int heroId) { return Hero2treasureView::GetTreasureOnHero(heroId); }

  static List<Ptr<ItemBase>> Copies(int itemId) {
    return GameDocument::Instance()->ItemManager->GetItemBaseListByConfigId(itemId);
  }

  // A row that the list shows, not one it keeps for later.
  template <class Row>
  static Ref<Row> RowOf(const Ref<Node>& list, std::function<bool(Row&)> test) {
    for (const auto& row : list->GetAllInChildren<Row>()) {
      if (row->node->Path().find("[Pool]") == std::string::npos && test(*row)) return row;
    }
    return nullptr;
  }

  void TapCell(const BackPackWindow& bag, int64_t id) {
    const auto cell =
        RowOf<BackPackCellListViewItem>(bag.BackPackListView->node, [&](auto& row) { return row.ItemID() == id; });
    ASSERT_TRUE(cell);
    Tap(cell->Hold->node);
    Frame(2);
  }

  // Puts Aldric's unworn copy on him through the swap window, which the page opens for a hero without his weapon.
  void PutOnFromThePage(const Ref<Hero2treasureView>& view) {
    Tap(view->treasureIcon->node);
    Frame(2);
    const auto swap = UIManager::Instance().FindWindow<Hero2TreasureChangeWindow>();
    ASSERT_TRUE(swap);
    ASSERT_FALSE(swap->Candidates().empty());
    Tap(RowOf<Hero2TreasureChangeListViewItem>(swap->ItemListView->node, [](auto&) {
          return true;
        })->node->Find("hit"));
    Frame(2);
    Tap("Hero2TreasureChangeWindow/mainRoot/body/footer/putOn");
    Frame(3);
  }
};

TEST_F(TreasureJourney, AForgedWeaponIsPutOnFromThePageAndAnotherCopyTakesItsPlace) {
  server->RunCommand(Concat("grant ", kDawnbreakerRecipe, ",4006401:10,4006402:5,4006505:2"));
  Frame(2);
  const auto view = OpenTreasure();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->node->ActiveInHierarchy());
  // Not forged yet: the weapon's first star, greyed, without its stars, every gauge empty, the first step priced.
  EXPECT_TRUE(view->haveNoTreasureShowpObjs[0]->ActiveSelf());
  EXPECT_FALSE(view->haveTreasureShowpObjs[0]->ActiveSelf());
  EXPECT_FALSE(view->stars[0]->Parent()->Parent()->ActiveSelf());
  EXPECT_EQ(view->nameTxt->Value(), "<color=#4fa3e0>Dawnbreaker</color>");
  for (const auto& bar : view->props) {
    EXPECT_EQ(bar->valTxt->Value(), "0");
    EXPECT_FALSE(bar->isFull);
    EXPECT_FLOAT_EQ(bar->SliderVal, 1);
  }
  EXPECT_TRUE(view->normalObj[0]->ActiveSelf());
  EXPECT_EQ(view->oneTimeConsume->Id, 4006501);
  Picture("Hero2treasureView");
  Tap(Concat(kPage, "steps/once/button"));
  Frame(2);
  EXPECT_TRUE(Shows("The hero wields no divine weapon to forge."));
  EXPECT_TRUE(server->Received<CS_EquipOnlyUp>().empty());

  // The forge opens on Aldric's weapon. Its three materials fill three slots; the bow's two leave the third empty.
  Tap(Concat(kPage, "top/forge"));
  Frame(3);
  const auto forge = UIManager::Instance().FindWindow<TreasureMakeWindow>();
  ASSERT_TRUE(forge);
  EXPECT_EQ(forge->SelecedId(), 701);
  EXPECT_EQ(forge->Shown().front()->def->Id, 701);
  EXPECT_TRUE(forge->costList[2]->node->ActiveSelf());
  EXPECT_FALSE(forge->costList[3]->node->ActiveSelf());
  EXPECT_EQ(forge->costList[0]->vItemName->Value(), "<color=green>20/10</color>");
  EXPECT_TRUE(forge->gotos[2]->node->ActiveSelf());
  Picture("TreasureMakeWindow");
  Tap(RowOf<TreasureMakeListItem>(forge->leftListView->node, [](auto& row) {
        return row.name->Value().find("Moonwake Bow") != std::string::npos;
      })->node->Find("hit"));
  Frame(2);
  EXPECT_EQ(forge->SelecedId(), 702);
  EXPECT_FALSE(forge->costList[2]->node->ActiveSelf());
  EXPECT_FALSE(forge->gotos[2]->node->ActiveSelf());
  EXPECT_EQ(forge->infoView->PropLines().front()->title->Value(), "Attack");

  // Forging Dawnbreaker twice: the request, the materials spent, the mask over the animation and the sound.
  Tap(RowOf<TreasureMakeListItem>(forge->leftListView->node, [](auto& row) {
        return row.name->Value().find("Dawnbreaker") != std::string::npos;
      })->node->Find("hit"));
  Frame(2);
  for (int time = 1; time <= 2; ++time) {
    Tap("TreasureMakeWindow/mainRoot/body/Row/forge/make");
    Frame(2);
    ASSERT_EQ(server->Received<CS_ItemMake>().size(), static_cast<size_t>(time));
    EXPECT_EQ(server->Received<CS_ItemMake>().back()->Index, 701);
    EXPECT_EQ(server->Received<CS_ItemMake>().back()->Mode, 0);
    EXPECT_TRUE(forge->Mask->ActiveSelf());
    if (time == 1) {
      Advance(1s);
      Frame(2);
      Picture("TreasureMakeForging");
    }
    RunUntil([&] { return !forge->Forging(); }, 10s);
    EXPECT_FALSE(forge->Mask->ActiveSelf());
    EXPECT_EQ(Copies(kDawnbreaker1).Count(), time);
  }
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(4006401), 0);
  // Too few materials now: a tip and no request.
  Advance(3s);
  Frame(2);
  Tap("TreasureMakeWindow/mainRoot/body/Row/forge/make");
  Frame(2);
  RunUntil([&] { return Shows("Not enough materials to forge this weapon."); }, 5s);
  EXPECT_EQ(server->Received<CS_ItemMake>().size(), 2u);
  Tap("TreasureMakeWindow/mainRoot/header/close");
  Frame(2);

  // A new weapon starts at its first star's lowest values.
  PutOnFromThePage(view);
  ASSERT_EQ(server->Received<CS_ItemDress>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ItemDress>().back()->HeroId, kAldric);
  EXPECT_FALSE(UIManager::Instance().FindWindow<Hero2TreasureChangeWindow>());
  const auto first = Worn(kAldric);
  ASSERT_TRUE(first);
  EXPECT_TRUE(view->haveTreasureShowpObjs[0]->ActiveSelf());
  EXPECT_TRUE(view->stars[0]->ActiveSelf());
  EXPECT_FALSE(view->stars[1]->ActiveSelf());
  EXPECT_EQ(view->props[0]->valTxt->Value(), "60");
  EXPECT_EQ(view->props[0]->nameTxt->Value(), "Attack");
  EXPECT_EQ(view->props[4]->valTxt->Value(), "100");

  // Tapping the worn weapon shows its card; the swap there puts the other copy in his hands.
  Tap(view->treasureIcon->node);
  Frame(2);
  const auto card = UIManager::Instance().FindWindow<TreasureInfoWindow>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->power->Value(), "230");
  Tap("TreasureInfoWindow/mainRoot/body/footer/swap");
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<TreasureInfoWindow>());
  const auto swap = UIManager::Instance().FindWindow<Hero2TreasureChangeWindow>();
  ASSERT_TRUE(swap);
  ASSERT_EQ(swap->Candidates().Count(), 1);
  EXPECT_NE(swap->Candidates()[0]->id, first->id);
  EXPECT_EQ(swap->item1->propUIs[0]->num->Value(), "60");
  EXPECT_EQ(swap->item2->propUIs[0]->num->Value(), "0");
  EXPECT_FALSE(swap->buttonObj->ActiveSelf());
  const auto row = RowOf<Hero2TreasureChangeListViewItem>(swap->ItemListView->node, [](auto&) { return true; });
  Tap(row->node->Find("hit"));
  Frame(2);
  EXPECT_TRUE(swap->buttonObj->ActiveSelf());
  EXPECT_TRUE(row->SelectObj->ActiveSelf());
  EXPECT_EQ(swap->item2->propUIs[4]->num->Value(), "100");
  Picture("Hero2TreasureChangeWindow");
  Tap("Hero2TreasureChangeWindow/mainRoot/body/footer/putOn");
  Frame(3);
  EXPECT_EQ(Worn(kAldric)->id, swap->Candidates()[0]->id);
  EXPECT_EQ(GameDocument::Instance()->ItemManager->GetItemBaseByID(first->id)->itemData->HeroId, 0);
}

TEST_F(TreasureJourney, StepsFillTheGaugesUntilTheStarRisesAndTheCardTakesTheWeaponOff) {
  server->RunCommand(Concat("grant ", kDawnbreaker1, ":1,", kFirstStarSteps, ",", kFirstStarUp));
  Frame(2);
  const auto view = OpenTreasure();
  ASSERT_TRUE(view);
  PutOnFromThePage(view);
  const auto treasure = Worn(kAldric);
  ASSERT_TRUE(treasure);

  // One step: every gauge rises a fifth of the star, the attack from 60 to 72, and shows the rise.
  Tap(Concat(kPage, "steps/once/button"));
  Frame(2);
  ASSERT_EQ(server->Received<CS_EquipOnlyUp>().size(), 1u);
  EXPECT_EQ(server->Received<CS_EquipOnlyUp>().back()->ItemId, treasure->id);
  EXPECT_EQ(server->Received<CS_EquipOnlyUp>().back()->IsQuick, 0);
  EXPECT_TRUE(Shows("The forging strengthened the weapon."));
  const auto& attack = view->props[0];
  EXPECT_TRUE(attack->Animating());
  EXPECT_TRUE(attack->expAddEffect->ActiveSelf());
  EXPECT_EQ(attack->node->FindDeep("AddNum")->Get<Text>()->Value(), "+12");
  EXPECT_EQ(attack->newVal, 72);
  Advance(1s);
  Frame(2);
  EXPECT_FALSE(attack->Animating());
  EXPECT_FALSE(attack->expAddEffect->ActiveSelf());
  EXPECT_EQ(attack->valTxt->Value(), "72");
  EXPECT_NEAR(attack->SliderVal, 1.2f, 1e-5f);

  // Ten steps ask for ten times the step's price, which the bag lacks: a tip and nothing sent.
  Tap(Concat(kPage, "steps/ten/button"));
  Frame(2);
  EXPECT_TRUE(Shows("Not enough materials."));
  EXPECT_EQ(server->Received<CS_EquipOnlyUp>().size(), 1u);
  for (int step = 2; step <= 5; ++step) {
    Tap(Concat(kPage, "steps/once/button"));
    Frame(2);
    Advance(1s);
    Frame(2);
  }
  // All five full: the star's price in green, the step controls gone.
  for (const auto& bar : view->props) EXPECT_TRUE(bar->isFull) << bar->key;
  EXPECT_NEAR(attack->SliderVal, 1.999f, 1e-5f);
  EXPECT_FALSE(view->normalObj[0]->ActiveSelf());
  EXPECT_TRUE(view->maxPropObj[0]->ActiveSelf());
  ASSERT_EQ(view->StarUpCostViews().Count(), 2);
  EXPECT_EQ(view->StarUpCostViews()[0]->vItemName->Value(), "<color=green>3</color>/3");
  Advance(1s);  // the last step's tip fades first
  Picture("Hero2treasureViewFull");

  // The star: the weapon's next item, the marks lit one by one under the window's mask.
  Tap(Concat(kPage, "starUp/button"));
  Frame(2);
  ASSERT_EQ(server->Received<CS_EquipOnlyStarUp>().size(), 1u);
  EXPECT_EQ(server->Received<CS_EquipOnlyStarUp>().back()->ItemId, treasure->id);
  EXPECT_TRUE(Shows("The divine weapon rose a star!"));
  const auto window = UIManager::Instance().FindWindow<Hero2Window>();
  EXPECT_TRUE(window->maskObj->ActiveSelf());
  EXPECT_EQ(Worn(kAldric)->ModelID(), kDawnbreaker2);
  EXPECT_FALSE(view->InStarUp());
  RunUntil([&] { return !window->maskObj->ActiveSelf(); }, 6s);
  EXPECT_TRUE(view->stars[1]->ActiveSelf());
  EXPECT_FALSE(view->stars[2]->ActiveSelf());
  EXPECT_EQ(view->nameTxt->Value(), "<color=#b27ae6>Dawnbreaker</color>");
  EXPECT_EQ(attack->valTxt->Value(), "120");
  EXPECT_TRUE(view->normalObj[0]->ActiveSelf());
  // The second star has the first extra attribute; the other two stay dark.
  EXPECT_EQ(view->addProps->addPropTxts[0]->GetColor(), view->addProps->normal);
  EXPECT_EQ(view->addProps->addPropTxts[1]->GetColor(), view->addProps->dark);
  EXPECT_EQ(view->addProps->addPropTxts[0]->Value(), "<color=#f09440>Orange:</color> Attack of the hero's troops +5%");

  // The second star's step asks for materials the bag lacks.
  Tap(Concat(kPage, "steps/once/button"));
  Frame(2);
  EXPECT_TRUE(Shows("Not enough materials."));

  // The card takes the weapon off; the page shows it unforged again.
  Tap(view->treasureIcon->node);
  Frame(2);
  ASSERT_TRUE(UIManager::Instance().FindWindow<TreasureInfoWindow>());
  Picture("TreasureInfoWindow");
  Tap("TreasureInfoWindow/mainRoot/body/footer/takeOff");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemDress>().back()->HeroId, 0);
  EXPECT_FALSE(UIManager::Instance().FindWindow<TreasureInfoWindow>());
  EXPECT_FALSE(Worn(kAldric));
  EXPECT_TRUE(view->haveNoTreasureShowpObjs[0]->ActiveSelf());
}

TEST_F(TreasureJourney, AStarUpShortOfMaterialsIsAskedForAndRefused) {
  server->RunCommand(Concat("grant ", kDawnbreaker1, ":1,", kFirstStarSteps));
  Frame(2);
  const auto view = OpenTreasure();
  ASSERT_TRUE(view);
  PutOnFromThePage(view);
  server->RunCommand(Concat("grant ", kFirstStarSteps));
  Frame(2);
  Tap(Concat(kPage, "steps/ten/button"));
  Frame(2);
  EXPECT_EQ(server->Received<CS_EquipOnlyUp>().back()->IsQuick, 1);
  Advance(1s);
  Frame(2);
  ASSERT_TRUE(view->maxPropObj[0]->ActiveSelf());
  EXPECT_EQ(view->StarUpCostViews()[0]->vItemName->Value(), "<color=red>0</color>/3");
  Tap(Concat(kPage, "starUp/button"));
  Frame(2);
  EXPECT_TRUE(Shows("Not enough materials."));
  ASSERT_EQ(server->Received<CS_EquipOnlyStarUp>().size(), 1u);
  RunUntil([&] { return Shows("The star could not be raised."); }, 5s);
  EXPECT_EQ(Worn(kAldric)->ModelID(), kDawnbreaker1);
}

TEST_F(TreasureJourney, TheBagShowsAWeaponsCardAndForgetsTheLastWeaponsExtraLines) {
  server->RunCommand(Concat("grant ", kDawnbreaker1, ":1,", kMoonwake1, ":1"));
  Frame(2);
  GameDocument::Instance()->ItemManager->OpenBackPackWindow();
  Frame(3);
  const auto bag = UIManager::Instance().FindWindow<BackPackWindow>();
  ASSERT_TRUE(bag);
  ASSERT_TRUE(bag->treasurePanel);
  TapCell(*bag, Copies(kDawnbreaker1)[0]->id);
  const auto& panel = *bag->treasurePanel;
  EXPECT_TRUE(panel.node->ActiveInHierarchy());
  // The server's values in the order of their keys: attack, defence, strategy, resistance, troops.
  ASSERT_EQ(panel.PropLines().Count(), 5);
  EXPECT_EQ(panel.PropLines()[1]->title->Value(), "Defence");
  EXPECT_EQ(panel.PropLines()[1]->num->Value(), "30");
  EXPECT_EQ(panel.addProps->addPropTxts[2]->Value(),
            "<color=#ff5a46>Crimson:</color> The hero's troops march 10% faster");
  EXPECT_EQ(panel.addProps->addPropTxts[2]->GetColor(), panel.addProps->dark);
  Picture("BackPackWindowWeaponCard");
  // The bow has two extra attributes: the third line no longer reads as the sword's.
  TapCell(*bag, Copies(kMoonwake1)[0]->id);
  EXPECT_EQ(panel.addProps->addPropTxts[1]->Value(),
            "<color=#ff7a66>Coral:</color> The hero's troops take 4% less damage");
  EXPECT_EQ(panel.addProps->addPropTxts[2]->Value(), "");
  EXPECT_FALSE(panel.addProps->addPropTxts[2]->node->ActiveSelf());
}

}  // namespace
}  // namespace game
