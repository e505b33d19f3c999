#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/equipment/EquipMagicPanel.h"
#include "items/equipment/EquipWindow.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/model/ItemBase.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "tests/items/EquipJourneyBase.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

constexpr int kAldric = 10027;
constexpr int kIronSword = 3101001, kIronHelm = 3102001, kTimber = 104;
constexpr int kAttack = 1;

class EquipWindowJourney : public EquipJourneyBase {
 protected:
  static Ptr<Hero> Aldric() { return GameDocument::Instance()->HeroTrainManager->GetHeroById(kAldric); }

  static float Attribute(int key) {
    for (const auto& prop : Aldric()->dynamicData()->Props) {
      if (prop->Key == key) return prop->Value;
    }
    return 0;
  }

  static std::string Shown(const EquipWindow& window) {
    return std::to_string(window.Shown() ? window.Shown()->ModelID() : 0);
  }
};

TEST_F(EquipWindowJourney, AWornPieceIsDescribedAndBrowsedOverTheHerosOthers) {
  const auto window = OpenOnSword();
  ASSERT_TRUE(window);
  EXPECT_EQ(Shown(*window), std::to_string(kIronSword));
  EXPECT_TRUE(window->infoPanel->node->ActiveInHierarchy());
  EXPECT_TRUE(window->leftBtnObj->ActiveInHierarchy());
  EXPECT_TRUE(Shows("Strength"));
  EXPECT_TRUE(Shows("No enchantment slots."));
  // The sword's power is what its attributes are worth.
  EXPECT_GT(window->Shown()->itemData->Equip->Power, 0);
  EXPECT_EQ(window->infoPanel->info->fight->Value(), std::to_string(window->Shown()->itemData->Equip->Power));
  Picture("EquipWindow");
  // Its enchant page says it has no slots and offers nothing to tap.
  Tap("EquipWindow/mainRoot/body/tabs/enchant");
  Frame(2);
  ASSERT_TRUE(window->magicPanel->node->ActiveInHierarchy());
  EXPECT_TRUE(window->magicPanel->noSlots->ActiveSelf());
  EXPECT_FALSE(window->magicPanel->enchantButton->ActiveInHierarchy());
  Picture("EquipWindowNoEnchant");
  Tap("EquipWindow/mainRoot/body/tabs/info");
  Frame(2);

  // Two pieces: either arrow goes to the other, and on past the end back round.
  Tap(window->rightBtnObj);
  Frame(2);
  EXPECT_EQ(Shown(*window), std::to_string(kIronHelm));
  Tap(window->rightBtnObj);
  Frame(2);
  EXPECT_EQ(Shown(*window), std::to_string(kIronSword));
  Tap(window->leftBtnObj);
  Frame(2);
  EXPECT_EQ(Shown(*window), std::to_string(kIronHelm));

  // Taking the helm off closes the window and leaves it in the bag.
  Tap(window->infoPanel->btns->Find("takeOff"));
  Frame(3);
  EXPECT_FALSE(Window());
  EXPECT_EQ(Items().GetItemBaseByModelID(kIronHelm)->itemData->HeroId, 0);
  // Back on the equipment page, the hero's figure stands beside it again.
  auto& stage = *UIManager::Instance().FindWindow<Hero2Window>()->renderTextureTool;
  EXPECT_TRUE(RunUntil([&] { return stage.CurrGo() && stage.node->ActiveInHierarchy(); }, 5s));
  Advance(2s);
  EXPECT_TRUE(stage.CurrGo() && stage.node->ActiveInHierarchy());
  Picture("Hero2EquipViewAfterThePiece");
}

TEST_F(EquipWindowJourney, LevellingUpPaysTheRowsCostAndShowsTheNextQualitysLook) {
  const auto window = OpenOnSword();
  ASSERT_TRUE(window);
  Tap("EquipWindow/mainRoot/body/tabs/level");
  Frame(2);
  const auto& page = *window->lvPanel;
  ASSERT_TRUE(page.node->ActiveInHierarchy());
  EXPECT_EQ(page.curLv->Value(), "Lv.1");
  EXPECT_EQ(page.nextLv->Value(), "Lv.2");
  EXPECT_TRUE(Shows("+12"));  // strength 30 to 42
  // Short of timber: a tip and nothing sent.
  Tap(page.node->Find("normal/levelUp"));
  Frame(2);
  EXPECT_TRUE(Shows("You do not have enough to level this piece up."));
  EXPECT_TRUE(server->Received<CS_EquipUpLv>().empty());

  server->RunCommand("grant 104:10,12:5000");
  Frame(3);
  Tap("EquipWindow/mainRoot/body/tabs/info");
  Frame(2);
  Tap("EquipWindow/mainRoot/body/tabs/level");
  Advance(2s);
  Picture("EquipWindowLevelUp");
  const float strength = Attribute(kAttack);
  Tap(page.node->Find("normal/levelUp"));
  Frame(3);
  // The paid timber flies into the icon first; then what the level added floats up over the header.
  const List<Ref<Node>> materials = EquipAbstractInfo::equipFlyEffect();
  ASSERT_EQ(materials.size(), 2u) << "one per cost row";
  EXPECT_TRUE(materials[0]->ActiveSelf() && materials[1]->ActiveSelf());
  EXPECT_EQ(window->lvPanel->info->equipChangeView->Queued() + window->lvPanel->info->equipChangeView->Flying().size(),
            0u);
  Advance(1.1s);
  EXPECT_FALSE(materials[0]->ActiveSelf() || materials[1]->ActiveSelf());
  EXPECT_GT(window->lvPanel->info->equipChangeView->Queued() + window->lvPanel->info->equipChangeView->Flying().size(),
            0u);
  Advance(0.4s);
  // One line for each of the two attributes that rose, whatever the number of materials; clear of one another and of
  // the piece's icon.
  const auto& changes = *window->lvPanel->info->equipChangeView;
  EXPECT_EQ(changes.Queued() + changes.Flying().size(), 2u);
  Advance(0.2s);
  const auto lines = changes.Flying();
  ASSERT_EQ(lines.size(), 2u);
  const Rect icon = CanvasSpace::ScreenRect(window->lvPanel->info->icon->node);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Rect line = CanvasSpace::ScreenRect(lines[i]->node);
    EXPECT_FALSE(line.Overlaps(icon)) << i;
    for (size_t k = 0; k < i; ++k) EXPECT_FALSE(line.Overlaps(CanvasSpace::ScreenRect(lines[k]->node))) << i << k;
  }
  Picture("EquipWindowChanges");
  Advance(2s);
  ASSERT_EQ(server->Received<CS_EquipUpLv>().size(), 1u);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kTimber), 8);
  EXPECT_EQ(Attribute(kAttack), strength + 12);
  // Level 2 steps into the next quality: the button raises it and the next look is the blade's.
  EXPECT_EQ(window->lvPanel->curLv->Value(), "Lv.2");
  EXPECT_EQ(window->lvPanel->nextLv->Value(), "Lv.3 (next quality)");
  EXPECT_EQ(window->lvPanel->info->lv->Value(), "2") << "the header's level is the bare number beside its label";
  EXPECT_TRUE(window->lvPanel->raiseLook->ActiveInHierarchy());
  Picture("EquipWindowRaiseQuality");

  Tap(page.node->Find("normal/raise"));
  Advance(2s);
  EXPECT_TRUE(window->lvPanel->IsMax());
  EXPECT_TRUE(Shows("This piece has reached its highest level."));
  EXPECT_EQ(server->Received<CS_EquipUpLv>().size(), 2u);
}

TEST_F(EquipWindowJourney, StrengtheningAddsAStarAndItsGainsForTheNextRowsCost) {
  const auto window = OpenOnSword("3001002:1");
  ASSERT_TRUE(window);
  Tap("EquipWindow/mainRoot/body/tabs/strength");
  Frame(2);
  const auto& page = *window->strengthPanel;
  ASSERT_TRUE(page.able->ActiveInHierarchy());
  const auto lit = [](const EquipStars& stars) { return stars.lightCount->ItemUsed.Count(); };
  EXPECT_EQ(lit(*page.curStar), 0);
  EXPECT_EQ(lit(*page.nextStar), 1);
  EXPECT_TRUE(Shows("35"));  // strength 30, and 5 more at the first level
  Tap(page.leftBtn->node);
  Frame(2);
  EXPECT_TRUE(Shows("You do not have enough to strengthen this piece."));
  EXPECT_TRUE(server->Received<CS_EquipQHLv>().empty());

  server->RunCommand("grant 106:5,12:5000");
  Frame(3);
  Tap("EquipWindow/mainRoot/body/tabs/info");
  Frame(2);
  Tap("EquipWindow/mainRoot/body/tabs/strength");
  Advance(2s);
  Picture("EquipWindowStrengthen");
  const float strength = Attribute(kAttack);
  Tap(page.leftBtn->node);
  Advance(500ms);
  EXPECT_EQ(page.cost->effGrid->ItemUsed.Count(), 2) << "a glow for the ingots and one for the copper";
  Advance(2s);
  ASSERT_EQ(server->Received<CS_EquipQHLv>().size(), 1u);
  EXPECT_EQ(Attribute(kAttack), strength + 5);
  EXPECT_EQ(lit(*window->strengthPanel->curStar), 1);
  EXPECT_EQ(lit(*window->strengthPanel->nextStar), 2);
  const Ptr<ItemBase> blade = Items().GetItemBaseByModelID(3001002);
  EXPECT_EQ(blade->itemData->Equip->QhLevel, 1);
  // The header lights a star for the level over the dark ones of the maximum, and compared against its own copy.
  const EquipAbstractInfo& header = *window->strengthPanel->info;
  EXPECT_EQ(lit(*header.stars), 1);
  EXPECT_EQ(header.stars->darkCount->ItemUsed.Count(), 9);
  ASSERT_TRUE(header.SavedProps());
  EXPECT_NE(header.SavedProps(), blade->itemData);
  EXPECT_EQ(header.SavedProps()->Id, blade->itemData->Id);
  EXPECT_EQ(page.cost->effGrid->ItemUsed.Count(), 0);

  // At the top level the step button stays in place, greyed and deaf to taps; below it, it answers again.
  blade->itemData->Equip->QhLevel = 9;
  window->strengthPanel->ShowData(blade);
  Frame(2);
  EXPECT_TRUE(page.leftBtn->node->ActiveInHierarchy());
  EXPECT_FALSE(CanTap(page.leftBtn->node));
  EXPECT_FALSE(page.ConsumObj->ActiveSelf());
  EXPECT_TRUE(Shows("This piece is as strong as it can be."));
  Picture("EquipWindowStrengthenTop");
  blade->itemData->Equip->QhLevel = 1;
  window->strengthPanel->ShowData(blade);
  Frame(2);
  EXPECT_TRUE(CanTap(page.leftBtn->node));

  // Without the dark row its count is left as it was.
  EquipStars& stars = *window->strengthPanel->curStar;
  stars.ShowData(3, 9, 6, true);
  EXPECT_EQ(lit(stars), 3);
  EXPECT_EQ(stars.darkCount->ItemUsed.Count(), 9);
  EXPECT_EQ(stars.light->Gap(), 6);
  stars.ShowData(2, 4, false);
  EXPECT_EQ(lit(stars), 2);
  EXPECT_FALSE(stars.dark->node->ActiveSelf());
  EXPECT_EQ(stars.darkCount->ItemUsed.Count(), 9);
}

// A window opened over the equipment window while a page's effect holds the input mask takes presses at once.
TEST_F(EquipWindowJourney, AWindowOpenedOverItWhileAPageHoldsTheMaskTakesPresses) {
  const auto window = OpenOnSword("3001002:1");
  ASSERT_TRUE(window);
  server->RunCommand("grant 106:5,12:5000");
  Frame(3);
  Tap("EquipWindow/mainRoot/body/tabs/info");
  Frame(2);
  Tap("EquipWindow/mainRoot/body/tabs/strength");
  Advance(2s);
  // The page holds the mask until the smith answers.
  server->Withhold<CS_EquipQHLv>();
  Tap(window->strengthPanel->leftBtn->node);
  Frame(3);
  const Ref<Node> mask = UICanvasRoot::Instance()->MaskGo;
  ASSERT_TRUE(mask->ActiveSelf());
  UIUtils::MsgWindowAsk("Leave the smithy?", {}, {});
  Frame(2);
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_TRUE(CanTap("MsgWindow/ConfirmBtn"));
  Tap("MsgWindow/ConfirmBtn");
  Advance(30s);
}

TEST_F(EquipWindowJourney, EnchantingRollsThePickedSlotsNextEnchantmentForItsGradesCost) {
  const auto window = OpenOnSword("3001002:1");
  ASSERT_TRUE(window);
  Tap("EquipWindow/mainRoot/body/tabs/enchant");
  Frame(2);
  const auto& page = *window->magicPanel;
  ASSERT_TRUE(page.node->ActiveInHierarchy());
  EXPECT_TRUE(Shows("Slot 3"));
  EXPECT_TRUE(Shows("Empty"));

  // No slot picked, then too little to pay: nothing is sent.
  const std::string enchant = "EquipWindow/mainRoot/body/pages/enchant/normal/enchant";
  Tap(enchant);
  Frame(2);
  EXPECT_TRUE(Shows("Choose a slot to enchant."));
  Advance(3s);
  const auto slots = page.node->Find("slots")->GetAllInChildren<FumoAttrUI>();
  ASSERT_EQ(slots.size(), 3u);
  Tap(slots.at(1)->node);
  Tap(enchant);
  Frame(2);
  EXPECT_TRUE(Shows("You do not have enough to enchant this piece."));
  EXPECT_TRUE(server->Received<CS_EquipFumo>().empty());

  server->RunCommand("grant 106:5,12:5000");
  Frame(3);
  Tap("EquipWindow/mainRoot/body/tabs/info");
  Tap("EquipWindow/mainRoot/body/tabs/enchant");
  Advance(3s);
  Tap(page.node->Find("slots")->GetAllInChildren<FumoAttrUI>().at(1)->node);
  Tap(enchant);
  Advance(2s);
  ASSERT_EQ(server->Received<CS_EquipFumo>().size(), 1u);
  EXPECT_EQ(server->Received<CS_EquipFumo>().front()->Pos, 2);
  const auto fumos = Items().GetItemBaseByModelID(3001002)->PropsFumo();
  ASSERT_TRUE(fumos.Find(2) && *fumos.Find(2));
  EXPECT_EQ(window->magicPanel->SelectedPos(), 2);
  EXPECT_TRUE(Shows("+20 (best 20)"));
  Picture("EquipWindowEnchant");

  // The details page lists every slot: the one enchanted with no best beside it, the others empty.
  Tap("EquipWindow/mainRoot/body/tabs/info");
  Frame(3);
  const auto& rows = window->infoPanel->magicGrid->ItemUsed;
  ASSERT_EQ(rows.size(), 3u);
  const auto row = [&](int i) { return rows.at(i)->Get<FumoAttrUI>(); };
  EXPECT_EQ(row(0)->title->Value(), "Slot 1");
  EXPECT_EQ(row(0)->desc->Value(), "Empty");
  EXPECT_EQ(row(1)->attrVal->Value(), "+20");
  EXPECT_EQ(row(2)->pos, 3);
  Picture("EquipWindowDetailsEnchanted");
}

TEST(EquipDecimals, EveryPageWritesTheGeneralFormToSevenDigits) {
  struct Case {
    float value;
    std::string_view shown;
  };
  for (const auto& [value, shown] : {Case{12.5f, "12.5"}, Case{100, "100"}, Case{0.05f, "0.05"},
                                     Case{1.f / 3, "0.3333333"}, Case{-2.25f, "-2.25"}}) {
    EXPECT_EQ(EquipAttrNameAndNum::Decimal(value), shown) << value;
  }
}

}  // namespace
}  // namespace game
