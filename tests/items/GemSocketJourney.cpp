#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/blacksmith/GemSocketWindows.h"
#include "items/equipment/EquipGemView.h"
#include "items/equipment/EquipWindow.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/model/ItemBase.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "tests/items/EquipJourneyBase.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowControler.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {
namespace {

constexpr int kIronSword = 3101001;
constexpr int kRoughRuby = 1401001, kCutRuby = 1401002;

/// A hero's worn sword, its gem page, and the gem and socket windows.
class GemSocketJourney : public EquipJourneyBase {
 protected:
  /// The sword worn, its window on the gem page.
  Ref<EquipGemView> OpenGemPage() {
    OpenOnSword("3101001:1");
    Tap("EquipWindow/mainRoot/body/tabs/gems");
    Frame(3);
    const auto window = UIManager::Instance().FindWindow<EquipWindow>();
    return window ? window->equipGemPanel : Ref<EquipGemView>();
  }
  static const EquipGemListItem& Row(const EquipGemView& page, int pos) { return *page.Rows().at(pos - 1); }
  static int InSocket(int pos) {
    const Ptr<ItemBase> sword = Items().GetItemBaseByModelID(kIronSword);
    for (const auto& cell : sword->itemData->Equip->Gems) {
      if (cell->Pos == pos) return cell->ValId;
    }
    return -1;
  }
};

TEST_F(GemSocketJourney, ASocketIsOpenedAGemInlaidAndUpgradedOnTheGemPage) {
  const auto page = OpenGemPage();
  ASSERT_TRUE(page && page->node->ActiveInHierarchy());
  // A sword of its grade has two sockets; the rest are closed until their levels.
  EXPECT_TRUE(Row(*page, 1).HoleBtn->node->ActiveSelf());
  EXPECT_EQ(Row(*page, 1).desTxt->Value(), "Chance to open: 100%");
  EXPECT_EQ(Row(*page, 2).desTxt->Value(), "Chance to open: 80%");
  const std::string owned = Row(*page, 1).holeOpenerNumText->Value();
  EXPECT_NE(owned.find("<color=red>0</color>/1"), std::string::npos) << owned << ": the ingots are short, so shown red";
  for (const auto& [pos, level] : {std::pair{3, "41"}, std::pair{4, "61"}, std::pair{5, "81"}}) {
    EXPECT_TRUE(Row(*page, pos).notOpenObj->ActiveSelf()) << pos;
    EXPECT_EQ(Row(*page, pos).notOpenObj->GetInChildren<Text>()->Value(), std::string("Opens at level ") + level);
  }
  Picture("EquipWindowGems");

  // The client sends without checking the cost; short of ingots the server refuses and the socket stays shut.
  Tap(Row(*page, 1).HoleBtn->node);
  Frame(3);
  ASSERT_EQ(server->Received<CS_EquipGemHole>().size(), 1u);
  EXPECT_EQ(InSocket(1), -1);
  server->RunCommand("grant 106:3");
  Frame(2);
  Tap(Row(*page, 1).HoleBtn->node);
  Frame(4);
  EXPECT_EQ(server->Received<CS_EquipGemHole>().back()->Pos, 1);
  ASSERT_EQ(InSocket(1), 0);
  EXPECT_TRUE(Row(*page, 1).addBtn->node->ActiveSelf());
  EXPECT_EQ(Row(*page, 1).desTxt->Value(), ToLanguage(10472));

  // Only the gems that fit a weapon are offered; inlaying needs a choice.
  server->RunCommand("grant 1401001:3,8170001:1");  // the sapphire fits helmets and armour
  Frame(2);
  Tap(Row(*page, 1).addBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("BlackSmithGemWindow"); }, 5s));
  Frame(3);
  const auto gems = UIManager::Instance().FindWindow<BlackSmithGemWindow>();
  ASSERT_EQ(gems->Entries().size(), 1u);
  EXPECT_EQ(gems->Entries()[0]->ConfigID, kRoughRuby);
  EXPECT_FALSE(gems->DeloyButton->ActiveSelf());
  Tap("BlackSmithGemWindow/inlay");
  Frame(2);
  EXPECT_TRUE(Shows("Choose a gem first."));
  EXPECT_TRUE(server->Received<CS_EquipGem>().empty());
  Advance(2s);  // the tip fades before the pictures of the choice and of the inlaid gem
  Tap("BlackSmithGemWindow/list/cell/hit");
  Frame(2);
  EXPECT_EQ(gems->SelectedGem(), kRoughRuby);
  EXPECT_EQ(gems->GemAttrNum->Value(), "60");
  Picture("BlackSmithGemWindow");
  Tap("BlackSmithGemWindow/inlay");
  Frame(5);
  ASSERT_EQ(server->Received<CS_EquipGem>().size(), 1u);
  EXPECT_FALSE(IsShown("BlackSmithGemWindow"));
  EXPECT_EQ(InSocket(1), kRoughRuby);
  const EquipGemListItem& socket = Row(*page, 1);
  EXPECT_EQ(socket.properValTxt->Value(), "+60");
  EXPECT_TRUE(socket.replaceBtn->node->ActiveSelf());
  // Two more rubies in the bag make the three that fuse into the next kind.
  ASSERT_TRUE(socket.upgradeBtn->node->ActiveSelf());
  EXPECT_EQ(socket.upGradeGemNeedNum, 2);
  Picture("EquipWindowGemInlaid");

  Tap(socket.upgradeBtn->node);
  Frame(3);
  EXPECT_TRUE(Shows("Spend 2 more")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  ASSERT_EQ(server->Received<CS_EquipGemUp>().size(), 1u);
  EXPECT_EQ(InSocket(1), kCutRuby);
  EXPECT_EQ(Row(*page, 1).properValTxt->Value(), "+150");
  EXPECT_FALSE(Row(*page, 1).upgradeBtn->node->ActiveSelf());

  // The details page lists the sockets: the gem set in the first, the second not yet opened.
  Tap("EquipWindow/mainRoot/body/tabs/info");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<EquipWindow>();
  const auto& lines = window->infoPanel->gemGird->ItemUsed;
  ASSERT_EQ(lines.Count(), 2) << "one row a socket, and a sword has two";
  const auto line = [&](int pos) { return lines.at(pos - 1)->Get<UIGemItem>(); };
  EXPECT_EQ(line(1)->data.title->Value(), "Socket 1");
  EXPECT_EQ(line(1)->data.value->Value(), "+150");
  EXPECT_EQ(line(2)->data.desc->Value(), "Closed socket");
  EXPECT_EQ(line(2)->data.value->Value(), "");
  // The header marks the socket set with a gem, and no other.
  EXPECT_EQ(std::ranges::count_if(window->infoPanel->info->node->FindDeep("gems")->Children(),
                                  [](const Ref<Node>& mark) { return mark->ActiveSelf(); }),
            1);
  Picture("EquipWindowGemDetails");
  Tap("EquipWindow/mainRoot/body/tabs/gems");
  Frame(3);

  // The gem already in the socket is not inlaid again; taking it out hands it back.
  Tap(Row(*page, 1).replaceBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("BlackSmithGemWindow"); }, 5s));
  Frame(3);
  const auto again = UIManager::Instance().FindWindow<BlackSmithGemWindow>();
  EXPECT_EQ(again->SelectedGem(), kCutRuby);
  EXPECT_TRUE(again->DeloyButton->ActiveSelf());
  EXPECT_TRUE(again->EmptyObj->ActiveSelf()) << "no cut ruby is left in the bag";
  Tap("BlackSmithGemWindow/takeOut");
  Frame(5);
  EXPECT_EQ(server->Received<CS_EquipGem>().back()->ItemIdGem, 0);
  EXPECT_EQ(InSocket(1), 0);
  EXPECT_EQ(Items().GetItemBaseByModelID(kCutRuby)->itemData->Count, 1);
}

TEST_F(GemSocketJourney, TheSocketWindowListsEveryCostAndRefusesWhenOneIsShort) {
  const auto page = OpenGemPage();
  ASSERT_TRUE(page);
  const Ptr<ItemBase> sword = Items().GetItemBaseByModelID(kIronSword);
  const auto window = UIManager::Instance().OpenWindowReturnWin<BlackSmithHoleWindow>(kPopUp);
  ASSERT_TRUE(window);
  window->Show(sword, 2);
  Frame(3);
  ASSERT_EQ(window->Rows().size(), 2u);
  EXPECT_EQ(window->HoleRateTxt->Value(), "Chance to open: 80%");
  EXPECT_TRUE(window->Rows()[0]->NotOkObj->ActiveSelf());
  Picture("BlackSmithHoleWindow");
  Tap("BlackSmithHoleWindow/open");
  Frame(2);
  EXPECT_TRUE(Shows("You do not hold enough items."));
  EXPECT_TRUE(server->Received<CS_EquipGemHole>().empty());

  server->RunCommand("grant 106:2,12:500");
  Frame(2);
  window->Show(sword, 2);
  Frame(2);
  EXPECT_TRUE(window->Rows()[0]->IsEnouth && window->Rows()[1]->IsEnouth);
  Tap("BlackSmithHoleWindow/open");
  Frame(4);
  EXPECT_EQ(server->Received<CS_EquipGemHole>().size(), 1u);
  EXPECT_FALSE(IsShown("BlackSmithHoleWindow"));
  // Socket 2 of a sword the sandbox lets open only in order of its grade: it opened.
  EXPECT_EQ(InSocket(2), 0);
}

TEST(GemSockets, UnlockLevelsAndRates) {
  for (const auto& [pos, level] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 21}, std::pair{5, 81},
                                   std::pair{8, 121}, std::pair{9, 0}, std::pair{-1, 0}}) {
    EXPECT_EQ(EquipGemView::GetUnLockLevels(pos), level) << pos;
  }
}

}  // namespace
}  // namespace game
