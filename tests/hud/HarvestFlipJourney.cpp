/*
 * Plays the card window that may follow a collection of resources: four cards are dealt, the
 * player taps one, and the server decides which entry it wins. The fixture logs in and has the
 * server deal its hand, while Open shows the window the same entries from Dealt. The window's
 * state is 2 once a card can be picked and 3 after a flip is won. Tests let time pass between
 * taps, since the window needs it to get from one state to the next.
 */
#include "city/hud/RollItemWindow.h"
#include "engine/canvas/Image.h"
#include "protocol/city/Resources.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// What the sandbox's "luck" deals.
Ptr<SC_HandRes> Dealt() {
  auto message = New<SC_HandRes>();
  const int items[] = {13, 14, 15, 10}, counts[] = {5000, 5000, 3000, 50};
  for (int i = 0; i < 4; ++i) {
    message->Luck.push_back(New<HandResLuck>(HandResLuck{.ItemId = items[i], .ItemNum = counts[i], .Pos = i}));
  }
  return message;
}

class HarvestFlipJourney : public test::SandboxClientTest {
 protected:
  HarvestFlipJourney() {
    LogIn();
    // The server must hold a hand of its own, since it answers the flips; Dealt only fills the
    // window.
    server->RunCommand("luck");
    Frame();
  }
  // UIManager is shared by all tests, so a window left open would still be there in the next one.
  ~HarvestFlipJourney() override { UIManager::Instance().FinishAllWindow(); }

  Ref<RollItemWindow> Open() {
    const auto window = UIManager::Instance().OpenWindowReturnWin<RollItemWindow>(kPopUp);
    window->Show(Dealt());
    Advance(4s);
    return window;
  }
};

TEST_F(HarvestFlipJourney, OnlyACollectionWithARealLuckyEntryDealsCards) {
  EXPECT_TRUE(RollItemWindow::HasLuck(*Dealt()));
  RollItemWindow::OpenIfLucky(Dealt());
  EXPECT_TRUE(IsShown("RollItemWindow"));
  // Closes the first window, so that the later check can only see one opened after the new log-in.
  UIManager::Instance().FinishAllWindow();
  // Not before the tutorial is over.
  server->RunCommand("guide 20110");
  LogOut();
  LogIn();
  RollItemWindow::OpenIfLucky(Dealt());
  EXPECT_FALSE(IsShown("RollItemWindow"));

  SC_HandRes empty;
  EXPECT_FALSE(RollItemWindow::HasLuck(empty));
  SC_HandRes nothing;
  // An entry counts only with both an item and an amount; each of these two lacks one of them.
  nothing.Luck.push_back(New<HandResLuck>(HandResLuck{.ItemId = 0, .ItemNum = 5}));
  nothing.Luck.push_back(New<HandResLuck>(HandResLuck{.ItemId = 13, .ItemNum = 0}));
  EXPECT_FALSE(RollItemWindow::HasLuck(nothing));
}

TEST_F(HarvestFlipJourney, ThePrizeLandsOnThePickedCardAndTheOthersShowWhatWasLeft) {
  const auto window = Open();
  ASSERT_EQ(window->state, 2);
  ASSERT_EQ(window->itemList.size(), 4u);
  // Until a flip is won no face shows an entry.
  for (const auto& card : window->itemList) {
    EXPECT_FALSE(card->lukGot());
    EXPECT_FALSE(card->ItemImg->node->ActiveSelf());
  }
  EXPECT_TRUE(IsShown("RollItemWindow/mainRoot/body/footer/hint"));
  Picture("RollItemWindowShuffled");

  const Ref<RollItemItem> picked = window->itemList[2];
  Tap(picked->node);
  Advance(3s);
  ASSERT_EQ(window->state, 3);
  ASSERT_TRUE(picked->lukGot());
  EXPECT_TRUE(picked->isOpened);
  EXPECT_TRUE(picked->Goted->ActiveSelf());
  EXPECT_EQ(window->rollIndex, 1);
  // One flip marks exactly one entry as won, whichever the server chose.
  const auto won = std::ranges::count_if(window->datas, [](const HandResDataObj& data) { return data.isOpend; });
  EXPECT_EQ(won, 1);
  // Every other card shows one of the entries not won, none twice.
  for (const auto& card : window->itemList) {
    if (card == picked) continue;
    ASSERT_TRUE(card->lukGot());
    EXPECT_FALSE(RollItemWindow::DataEqual(*card->lukGot(), *picked->lukGot()));
  }
  Picture("RollItemWindow");

  // Again: the three left are turned back and shuffled, and the next flip costs what the faces said.
  Tap("RollItemWindow/mainRoot/body/footer/again");
  Advance(4s);
  EXPECT_EQ(window->state, 2);
  const int64_t gold = server->CurrentPlayer().Count(10);
  // The card picked first stays open through the shuffle, so the search skips it and finds one of
  // the other three.
  const auto next = std::ranges::find_if(window->itemList, [](const auto& card) { return !card->isOpened; });
  Tap((*next)->node);
  Advance(3s);
  EXPECT_EQ(window->rollIndex, 2);
  // One request for each flip: the tap on "again" sent none.
  EXPECT_EQ(server->Received<CS_RollResLuck>().size(), 2u);
  // Only an upper bound, as the flip has its cost and may itself win the entry of 50 of item 10.
  EXPECT_LE(server->CurrentPlayer().Count(10), gold + 50);
}

TEST_F(HarvestFlipJourney, ARefusedFlipClosesTheWindowWithItsReason) {
  struct Case {
    std::optional<int32_t> result;
    std::string tip;
  };
  // A result of 0, a result of 2 and no answer at all each close the window; the last two give the
  // same tip.
  for (const auto& [result, tip] : {Case{0, "That did not go through. Please try again."},
                                    {2, "No more flips this time."},
                                    {std::nullopt, "No more flips this time."}}) {
    if (result) {
      server->Answer<CS_RollResLuck>(SC_RollResLuck{.Result = *result});
    } else {
      server->Withhold<CS_RollResLuck>();
    }
    const auto window = Open();
    Tap(window->itemList[0]->node);
    // Waits for the closing itself, as a withheld answer takes longer to end the flip than a
    // refusal.
    RunUntil([&] { return !IsShown("RollItemWindow"); });
    EXPECT_TRUE(Shows(tip)) << AllTexts();
    // Gives the tip time to go. The second and third cases expect the same words, so a tip left
    // over would satisfy the next check.
    Advance(3s);
  }
}

}  // namespace
}  // namespace game
