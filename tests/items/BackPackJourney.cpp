#include "engine/scene/SceneGraph.h"
#include "items/ItemManager.h"
#include "items/window/BackPackWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

// Configuration ids and bag tabs of the sample pack.
constexpr int kBread = 100, kGoldPouch = 102, kSpeedUp = 110, kBlade = 3001002;
constexpr int kSupplies = 1, kSpeedUps = 2, kOthers = 5;

class BackPackJourney : public test::SandboxClientTest {
 protected:
  BackPackJourney() {
    engine::SceneGraph::SetActiveScene(engine::SceneGraph::NewScene("MyCity"));
    LogIn();
  }
  ~BackPackJourney() override { UIManager::Instance().FinishAllWindow(); }

  static ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

  Ref<BackPackWindow> OpenBag() {
    Items().OpenBackPackWindow();  // what the city's bag button does
    Frame(2);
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
};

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

  server->RunCommand("grant 3001002:1");
  Frame(2);
  EXPECT_TRUE(Owned(kBlade)->IsNew);
  Tap("BackPackWindow/mainRoot/header/close");
  EXPECT_FALSE(Owned(kBlade)->IsNew);
  EXPECT_FALSE(Items().IsNewInBackPack());
  EXPECT_FALSE(UIManager::Instance().FindWindow<BackPackWindow>());
}

}  // namespace
}  // namespace game
