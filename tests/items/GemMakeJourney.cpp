/*
 * Plays gem composing through the real windows against the sandbox server, from the bag's button
 * to the request sent and the counts left afterwards. The fixture logs in and leaves an active
 * scene; each test then grants its own rough gems, which must happen before a window is opened
 * because the stack is looked up by model and dereferenced at once. One test goes through the bag,
 * the other opens the window directly to reach the cases that send nothing.
 */
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/blacksmith/GemMakeWindow.h"
#include "items/model/ItemBase.h"
#include "items/window/BackPackWindow.h"
#include "network/GameDocument.h"
#include "protocol/items/Equipment.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

constexpr int kRoughRuby = 1401001, kCutRuby = 1401002;

class GemMakeJourney : public test::SandboxClientTest {
 protected:
  GemMakeJourney() {
    engine::SceneGraph::SetActiveScene(engine::SceneGraph::NewScene("MyCity"));
    LogIn();
    server->RunCommand("set 2002001 0");
    Frame(2);
  }
  // The UI manager is a singleton that outlives the fixture, so windows a test leaves open are
  // closed here rather than carried into the next one.
  ~GemMakeJourney() override { UIManager::Instance().FinishAllWindow(); }

  static ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

  // Opens the bag on the gems and taps their compose button.
  Ref<GemMakeWindow> OpenFromBag() {
    Items().OpenBackPackWindow();
    Advance(1s);
    const auto bag = UIManager::Instance().FindWindow<BackPackWindow>();
    Tap("BackPackWindow/mainRoot/body/Row/Column/tabs/5");  // provisions and the rest, where gems are
    Advance(1s);
    // This is the id of the stack, not its model number: list cells and the chosen item are
    // compared by it.
    const int64_t gems = Items().GetItemBaseByModelID(kRoughRuby)->id;
    // Walks the list's node tree with an explicit stack, since cells may sit at any depth. Cells
    // that are switched off are passed over, so one that still holds the id but isn't displayed is
    // not tapped.
    List<Ref<engine::Node>> pending{bag->BackPackListView->node};
    while (!pending.empty()) {
      const Ref<engine::Node> node = pending.back();
      pending.pop_back();
      const auto cell = node->Get<BackPackCellListViewItem>();
      if (cell && node->ActiveSelf() && cell->ItemID() == gems) Tap(node->Child(2));
      for (const auto& child : node->Children()) pending.push_back(child);
    }
    Advance(1s);  // the chosen item's panel slides in
    EXPECT_EQ(bag->ChosenItemId(), gems);
    Picture("BackPackWindowGems");
    // Read before the tap, while the bag's button is still at hand, for the test to compare with
    // the window's title.
    caption_ = bag->viewGemComposeBtn->GetInChildren<engine::Text>()->PlainText();
    Tap(bag->viewGemComposeBtn);
    Frame(2);
    return UIManager::Instance().FindWindow<GemMakeWindow>();
  }

  static std::string Count(const Ref<ItemShowView>& view) { return view->GetItemNumText()->Value(); }
  // The caption of the bag's button that opened the window.
  std::string caption_;
};

TEST_F(GemMakeJourney, TheBagsGemsFuseAsManyAsChosen) {
  server->RunCommand("grant 1401001:7");
  Frame(2);
  const auto window = OpenFromBag();
  ASSERT_TRUE(window);
  // The window is called what its button in the bag calls it.
  EXPECT_EQ(TextOf("GemMakeWindow/title"), "Compose Gems");
  EXPECT_EQ(caption_, "Compose Gems");
  // Three make one: at most two, and the slider starts there.
  EXPECT_EQ(window->slider->Num.Value(), 2);
  // Needed over held: two gems at three each take 6 of the 7, and one is left over.
  EXPECT_EQ(Count(window->lowGem), "6/7");
  EXPECT_EQ(Count(window->hightGem), "2");
  EXPECT_EQ(window->rateText->Value(), "100%");
  Picture("GemMakeWindow");
  Tap("GemMakeWindow/mainRoot/body/body/amount/minus");
  Frame(2);
  EXPECT_EQ(Count(window->lowGem), "3/7");
  EXPECT_EQ(Count(window->hightGem), "1");

  Tap("GemMakeWindow/mainRoot/footer/confirm");
  Frame(3);
  const auto sent = server->Received<CS_GemMake>();
  ASSERT_EQ(sent.size(), 1u);
  // Num counts gems made, not gems spent: 1 here uses up three, so 7 rough ones become 4.
  EXPECT_EQ(sent[0]->Num, 1);
  EXPECT_FALSE(IsShown("GemMakeWindow"));
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kRoughRuby), 4);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(kCutRuby), 1);
}

TEST_F(GemMakeJourney, TooFewGemsMakeNoneAndAStackThatWentClosesTheWindow) {
  server->RunCommand("grant 1401001:2");
  Frame(2);
  const auto window = UIManager::Instance().OpenWindowReturnWin<GemMakeWindow>(kPopUp);
  ASSERT_TRUE(window);
  window->Show(Items().GetItemBaseByModelID(kRoughRuby)->id);
  Frame(2);
  // Two gems are short of the three for one, so the slider has nothing to offer and confirming
  // only brings up a tip.
  EXPECT_EQ(window->slider->Num.Value(), 0);
  Tap("GemMakeWindow/mainRoot/footer/confirm");
  Frame(2);
  EXPECT_TRUE(Shows("Choose how many to make first."));
  EXPECT_TRUE(server->Received<CS_GemMake>().empty());

  Advance(2s);  // the first tip has faded
  // An id that no stack in the bag has, shown in the window that is already open.
  window->Show(424242);
  Frame(2);
  EXPECT_TRUE(Shows("These gems cannot be composed."));
  EXPECT_FALSE(IsShown("GemMakeWindow"));
}

}  // namespace
}  // namespace game
