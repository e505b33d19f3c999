#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2Window.h"
#include "items/equipment/EquipMagicPanel.h"
#include "items/equipment/EquipWindow.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/equipment/HeroEquipWindow.h"
#include "items/equipment/ItemSelelctWindow.h"
#include "items/model/ItemBase.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/items/EquipJourneyBase.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {
namespace {

constexpr int kIronSword = 3101001, kIronHelm = 3102001;

class HeroEquipWindowJourney : public EquipJourneyBase {
 protected:
  static constexpr std::string_view kWindow = "HeroEquipWindow/mainRoot/Row/";

  static Ref<HeroEquipWindow> Window() { return UIManager::Instance().FindWindow<HeroEquipWindow>(); }
  static const List<Ptr<Hero>>& Heroes() { return GameDocument::Instance()->HeroTrainManager->heroList; }

  // Dresses the first hero in a sword and a helm on his equipment page and opens every hero's equipment from there.
  Ref<HeroEquipWindow> Open() {
    server->RunCommand("hero 10041");
    DressFirstHero("3101001:1,3102001:1");
    Tap(std::string(kPage) + "actions/allHeroes");
    Frame(3);
    return Window();
  }

  // The piece on the information page, 0 while the page is hidden.
  static int Shown(const HeroEquipWindow& window) {
    return window.equipInfoPanel->node->ActiveInHierarchy() ? ModelOfChosen(window) : 0;
  }
  static int ModelOfChosen(const HeroEquipWindow& window);

  static List<int> MarkedSlots(const HeroEquipWindow& window) {
    List<int> marked;
    for (const auto& slot : window.EquipUiitems) {
      if (slot->selectBg->ActiveSelf()) marked.push_back(slot->Pos);
    }
    return marked;
  }
};

int HeroEquipWindowJourney::ModelOfChosen(const HeroEquipWindow& window) {
  for (const auto& slot : window.EquipUiitems) {
    if (slot->Pos == window.SelectedEquipPos.Value() && slot->equip) return slot->equip->ModelID();
  }
  return 0;
}

TEST_F(HeroEquipWindowJourney, OpensOnTheFirstHerosWeaponAndFollowsThePositionAndPageChosen) {
  const auto window = Open();
  ASSERT_TRUE(window);
  ASSERT_FALSE(Heroes().empty());
  const int first = Heroes().front()->dynamicData()->HeroId;
  EXPECT_EQ(window->SelectedHeroId.Value(), first);
  EXPECT_EQ(window->SelectedEquipPos.Value(), 1);
  EXPECT_EQ(window->SelectedRightToggle.Value(), 0);
  EXPECT_EQ(Shown(*window), kIronSword);
  EXPECT_TRUE(Shows("Take Off"));
  // Each hero's name and level read inside the row's frame, which the chosen row draws in gold: a two-line name put its
  // level through the frame's foot.
  int rows = 0;
  for (const Ref<HeroEquipHead>& row : window->node->GetAllInChildren<HeroEquipHead>()) {
    if (!row->node->ActiveInHierarchy()) continue;
    ++rows;
    const Rect frame = CanvasSpace::ScreenRect(row->node->Find("mark"));
    for (const Ref<Text>& label : row->node->GetAllInChildren<Text>()) {
      const std::optional<Rect> words = test::WordsOnScreen(label);
      if (words) EXPECT_TRUE(test::Within(*words, frame)) << label->Value();
    }
  }
  EXPECT_GE(rows, 3);
  // The piece's five tabs read at one size, none of them shrunk to squeeze into the column.
  for (const Ref<Node>& tab : window->rightToggle->node->Children()) {
    const Ref<Text> label = tab->Find("label")->Get<Text>();
    EXPECT_EQ(label->CurrentLayout().fontSize, 22) << label->Value();
    EXPECT_FALSE(label->CurrentLayout().truncated) << label->Value();
  }
  Picture("HeroEquipWindow");

  // A worn piece's slot chooses its position: the frame moves and the page shows the helm.
  Tap(window->EquipUiitems.at(1)->node->Find("frame/tap"));
  Frame(2);
  EXPECT_EQ(window->SelectedEquipPos.Value(), 2);
  EXPECT_EQ(MarkedSlots(*window), List<int>{2});
  EXPECT_EQ(Shown(*window), kIronHelm);
  EXPECT_FALSE(UIManager::Instance().FindWindow<EquipWindow>());

  // Each tab shows its own page for the helm; the attributes list the hero's and the helm's.
  Tap(std::string(kWindow) + "right/tabs/level");
  Frame(2);
  EXPECT_TRUE(window->equipLvUpPanel->node->ActiveInHierarchy());
  EXPECT_FALSE(window->equipInfoPanel->node->ActiveSelf());
  Tap(std::string(kWindow) + "right/tabs/strength");
  Frame(2);
  EXPECT_TRUE(window->equipStengthenPanel->node->ActiveInHierarchy());
  EXPECT_FALSE(window->equipLvUpPanel->node->ActiveSelf());
  // The helm's grade has no enchant slots: the page says so and offers no cost to pay.
  Tap(std::string(kWindow) + "right/tabs/enchant");
  Frame(2);
  EXPECT_TRUE(window->equipMagicPanel->node->ActiveInHierarchy());
  EXPECT_TRUE(window->equipMagicPanel->noSlots->ActiveInHierarchy());
  EXPECT_FALSE(window->equipMagicPanel->cost->node->ActiveSelf());
  Tap(std::string(kWindow) + "right/tabs/attributes");
  Frame(2);
  EXPECT_FALSE(window->equipMagicPanel->node->ActiveSelf());
  EXPECT_TRUE(window->heroEquipAttribute->node->ActiveInHierarchy());
  EXPECT_TRUE(Shows("Power"));
  Picture("HeroEquipWindow-attributes");

  // Changing with no piece of the choice list picked only says so.
  Tap(std::string(kWindow) + "right/pages/attributes/buttons/change");
  Frame(2);
  EXPECT_TRUE(Shows("Choose a piece first."));

  // A spare helm in the bag is listed as fitting; once it is picked, changing says nothing.
  Advance(3s);
  server->RunCommand("grant 3102001:1");
  Frame(2);
  Tap(std::string(kWindow) + "right/tabs/info");
  Tap(std::string(kWindow) + "right/tabs/attributes");
  Frame(2);
  const auto fits = Find(std::string(kWindow) + "right/pages/attributes/fits")->GetAllInChildren<ItemShowView>();
  ASSERT_EQ(fits.size(), 1U);
  Tap(fits.front()->node);
  Frame(1);
  ASSERT_TRUE(window->heroEquipAttribute->GetSelectedEquip());
  EXPECT_EQ(window->heroEquipAttribute->GetSelectedEquip()->ModelID(), kIronHelm);
  EXPECT_EQ(window->heroEquipAttribute->GetSelectedEquip()->itemData->HeroId, 0);
  const size_t dressed = server->Received<CS_ItemDress>().size();
  Tap(std::string(kWindow) + "right/pages/attributes/buttons/change");
  Frame(2);
  EXPECT_FALSE(Shows("Choose a piece first."));
  // Neither button changes a piece here: that is done in the slots and on the piece's own page.
  Tap(std::string(kWindow) + "right/pages/attributes/buttons/remove");
  Frame(2);
  EXPECT_EQ(server->Received<CS_ItemDress>().size(), dressed);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemSelelctWindow>());
  EXPECT_EQ(ModelOfChosen(*window), kIronHelm);
  EXPECT_EQ(window->heroEquipAttribute->GetSelectedEquip()->itemData->HeroId, 0);
}

TEST_F(HeroEquipWindowJourney, AnEmptyPositionShowsNoPageAndATappedHeroMovesTheMark) {
  const auto window = Open();
  ASSERT_TRUE(window);
  ASSERT_GE(Heroes().size(), 2U);

  // The page follows the chosen hero: the second hero wears nothing, so no page shows.
  const Ref<Node> list = window->heroListView->node;
  const int second = Heroes().at(1)->dynamicData()->HeroId;
  Ref<HeroEquipHead> secondRow;
  for (const Ref<HeroEquipHead>& row : list->GetAllInChildren<HeroEquipHead>()) {
    if (row->node->ActiveInHierarchy() && row->HeroId() == second) secondRow = row;
  }
  ASSERT_TRUE(secondRow);
  Tap(secondRow->node);
  Frame(3);
  EXPECT_EQ(window->SelectedHeroId.Value(), second);
  EXPECT_TRUE(secondRow->selectItem->ActiveSelf());
  for (const Ref<HeroEquipHead>& row : list->GetAllInChildren<HeroEquipHead>()) {
    if (row->HeroId() != second) EXPECT_FALSE(row->selectItem->ActiveSelf()) << row->HeroId();
  }
  EXPECT_FALSE(window->equipInfoPanel->node->ActiveSelf());
  EXPECT_FALSE(window->equipLvUpPanel->node->ActiveSelf());
  EXPECT_FALSE(window->equipStengthenPanel->node->ActiveSelf());

  // A piece put on through the empty slot shows in the slot and on the page at once.
  server->RunCommand("grant 3101001:1");
  Frame(3);
  Tap(window->EquipUiitems.at(0)->node->Find("frame/tap"));
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<ItemSelelctWindow>());
  Tap("ItemSelelctWindow/equip");
  Frame(3);
  EXPECT_EQ(server->Received<CS_ItemDress>().back()->HeroId, second);
  EXPECT_TRUE(window->EquipUiitems.at(0)->Equips->node->ActiveSelf());
  EXPECT_EQ(Shown(*window), kIronSword);

  // Opened again, the window starts from the first hero.
  Tap("HeroEquipWindow/mainRoot/header/close");
  Frame(2);
  EXPECT_FALSE(Window());
  Tap(std::string(kPage) + "actions/allHeroes");
  Frame(3);
  ASSERT_TRUE(Window());
  EXPECT_EQ(Window()->SelectedHeroId.Value(), Heroes().front()->dynamicData()->HeroId);
}

TEST_F(HeroEquipWindowJourney, AnEnchantPageForAGradeWithoutSlotsDropsTheSlotsOfThePieceBefore) {
  server->RunCommand("grant 3001002:1");
  const auto window = Open();
  ASSERT_TRUE(window);
  Tap(std::string(kWindow) + "right/tabs/enchant");
  Frame(2);
  const auto& page = *window->equipMagicPanel;
  const auto slotsShown = [&] {
    int shown = 0;
    for (const auto& slot : page.node->Find("slots")->GetAllInChildren<FumoAttrUI>()) shown += slot->node->ActiveSelf();
    return shown;
  };
  EXPECT_EQ(slotsShown(), 3);
  EXPECT_TRUE(page.cost->node->ActiveSelf());
  Picture("HeroEquipWindow-enchant");

  Tap(window->EquipUiitems.at(1)->node->Find("frame/tap"));
  Frame(2);
  EXPECT_EQ(slotsShown(), 0);
  EXPECT_FALSE(page.cost->node->ActiveSelf());
  EXPECT_TRUE(page.noSlots->ActiveInHierarchy());
  // Nothing to enchant: no button to tap.
  EXPECT_FALSE(page.enchantButton->ActiveInHierarchy());
  EXPECT_TRUE(server->Received<CS_EquipFumo>().empty());
}

}  // namespace
}  // namespace game
