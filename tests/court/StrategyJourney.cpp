/*
 * Drives the strategy window from the world map against the sandbox server: opening it on another
 * city, buying and using a strategy, choosing another, and reading the window again. Each test
 * goes onto the map first and needs the `king` command before the window will open. Taps act on
 * the client, while `RunCommand` and `Answer` change what the server does, so a scripted panel
 * answer has to be in place before the window asks for it. The checks then compare the window's
 * fields with the messages the server received.
 */
#include "config/court/Offices.h"
#include "court/palace/StrategyWindow.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"
#include "protocol/court/Offices.h"
#include "sandbox/core/Player.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/UIManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/menu/WorldMapMenu.h"

namespace game {
namespace {

class StrategyJourney : public test::MapJourney {
 protected:
  // The tactics button of another lord's city.
  Ref<StrategyWindow> OpenStrategiesOnALord() {
    const auto menu = WorldMapControl::Instance().MapMenuUI();
    // Without a map menu the result is empty, just as when the window is refused, so the test of
    // the refusal also looks for its text.
    if (!menu) return {};
    // A tap on the city whose menu is open closes it.
    for (int i = 0; i < 2 && !menu->GetMenuState(); ++i) {
      // An open menu gets no tap at all. If the first tap leaves it closed, one more follows,
      // never a third.
      TapTile(Nearest(10));
      Advance(1s);
    }
    for (const auto& item : menu->menuItems) {
      // An inactive item is passed over even if its label matches. With no match nothing is
      // tapped, and the search for the window below decides the result.
      if (item->node->ActiveSelf() && item->name->Value() == "Tactics") {
        Tap(item->button->node);
        break;
      }
    }
    Advance(1s);
    return UIManager::Instance().FindWindow<StrategyWindow>();
  }

  // The last strategy listed other than the first.
  static Ref<StrategyItem> AnotherThanTheFirst(const Ref<StrategyWindow>& strategies) {
    Ref<StrategyItem> other;
    for (const auto& entry : strategies->Entries()) {
      // Each match overwrites the one before: ids 1, 2, 3 in that order give 3. Entries without a
      // definition are skipped, so callers may read `def` of a result that is not empty.
      if (entry->def && entry->def->Id != 1) other = entry;
    }
    return other;
  }
};

TEST_F(StrategyJourney, TheKingUsesAStrategyOnALordAndBuysAnotherUse) {
  ASSERT_TRUE(OntoTheMap());
  EXPECT_FALSE(OpenStrategiesOnALord()) << "a lord without office may use none";
  EXPECT_TRUE(Shows("You may use strategies only on lords of a lower office."));

  server->RunCommand("king");
  Advance(1s);
  const auto strategies = OpenStrategiesOnALord();
  ASSERT_TRUE(strategies);
  ASSERT_EQ(strategies->Entries().Count(), 4);
  EXPECT_EQ(strategies->selectedId, 1) << "the first by its sort";
  EXPECT_TRUE(strategies->useBtn->ActiveSelf()) << "the king may use them all";
  EXPECT_EQ(strategies->useTimeTxt->Value(), "2");
  EXPECT_EQ(strategies->Entries()[0]->useTimeTxt->Value(), "On this lord: 0/3");
  Picture("StrategyWindow");

  server->RunCommand("grant 10:1000");
  Tap("StrategyWindow/mainRoot/body/body/detail/buy");
  Advance(1s);
  ASSERT_TRUE(IsShown("MsgWindow"));
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_BuyCelueTime>().back()->Id, 1);
  // The same window reference is read before and after the buy: 2 uses and the one bought make 3.
  EXPECT_EQ(strategies->useTimeTxt->Value(), "3") << "a fresh panel keeps the choice";
  EXPECT_EQ(strategies->selectedId, 1);

  // The table sells this strategy twice; past that the buy is refused before anything is asked or sent.
  Tap("StrategyWindow/mainRoot/body/body/detail/buy");
  Advance(1s);
  ASSERT_TRUE(IsShown("MsgWindow"));
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_BuyCelueTime>().size(), 2u);
  Tap("StrategyWindow/mainRoot/body/body/detail/buy");
  Frame(2);
  EXPECT_TRUE(Shows("No more uses of this strategy can be bought today.")) << AllTexts();
  EXPECT_FALSE(IsShown("MsgWindow"));
  Advance(1s);
  // Counted after a further second, so that a third request still on its way would show up here.
  EXPECT_EQ(server->Received<CS_BuyCelueTime>().size(), 2u);

  Tap("StrategyWindow/mainRoot/body/body/detail/use");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_Celue>().back()->Id, 1);
  EXPECT_FALSE(IsShown("StrategyWindow"));
  ASSERT_TRUE(IsShown("ShowGiveWindow")) << "the reward confirmed";
  EXPECT_TRUE(Shows("with 500.")) << AllTexts();
  Picture("ShowGiveWindow-strategy");
}

// The time left of the strategy that runs on the lord stays on its entry when another strategy is chosen.
TEST_F(StrategyJourney, TheRunningStrategysTimeStaysThroughAChoice) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("king");
  Advance(1s);
  // Set before the window opens, because opening it asks for this panel. The end is (now + 120) *
  // 1000, so a clock at 1,000 gives 1,120,000. The cast comes before the product, since a time
  // above 2,147,483 multiplied by 1000 no longer fits 32 bits.
  server->Answer<CS_CeLuePanel>(
      SC_CeLuePanel{.Result = 1,
                    .BuffCelue = 1,
                    .BuffEndTime = (static_cast<int64_t>(ServerConnector::GameSvrTime().ClientTime()) + 120) * 1000});
  const auto strategies = OpenStrategiesOnALord();
  ASSERT_TRUE(strategies);
  const auto timeOf = [&](int32_t id) {
    for (const auto& entry : strategies->Entries()) {
      if (entry->def && entry->def->Id == id) return entry->timeTxt->Value();
    }
    return std::string("no entry");
  };
  EXPECT_NE(timeOf(1), "");
  const Ref<StrategyItem> other = AnotherThanTheFirst(strategies);
  ASSERT_TRUE(other);
  const int32_t chosen = other->def->Id;
  Tap(other->node);
  // One frame is far less than a second, so a time text that only a later tick fills in would
  // still be blank here.
  Frame(1);
  ASSERT_EQ(strategies->selectedId, chosen);
  EXPECT_NE(timeOf(1), "") << "not blank until the next second";
  EXPECT_EQ(timeOf(chosen), "");
}

// Read again (the line back, a late reply, a new day) the window asks for the lord's panel as its opening did, shows
// what changed meanwhile and keeps the strategy the player chose.
TEST_F(StrategyJourney, ReadAgainItAsksForTheLordsPanelAndKeepsTheStrategyChosen) {
  ASSERT_TRUE(OntoTheMap());
  server->RunCommand("king");
  Advance(1s);
  const auto strategies = OpenStrategiesOnALord();
  ASSERT_TRUE(strategies);
  const Ref<StrategyItem> other = AnotherThanTheFirst(strategies);
  ASSERT_TRUE(other);
  const int32_t chosen = other->def->Id;
  Tap(other->node);
  Frame(1);
  const auto runningOne = [&] {
    for (const auto& entry : strategies->Entries()) {
      if (entry->def && entry->def->Id == 1) return entry->timeTxt->Value();
    }
    // Differs from a blank text, so the check that nothing runs yet fails if the entry is missing.
    return std::string("no entry");
  };
  ASSERT_EQ(runningOne(), "");

  // Meanwhile a strategy began on the lord.
  server->Answer<CS_CeLuePanel>(
      SC_CeLuePanel{.Result = 1,
                    .BuffCelue = 1,
                    .BuffEndTime = (static_cast<int64_t>(ServerConnector::GameSvrTime().ClientTime()) + 120) * 1000});
  // Counted after the opening has sent its own request, so the difference of one belongs to the
  // second reading alone.
  const size_t asked = server->Received<CS_CeLuePanel>().size();
  UIManager::Instance().ReadAgain();
  Advance(1s);
  ASSERT_TRUE(IsShown("StrategyWindow"));
  EXPECT_EQ(server->Received<CS_CeLuePanel>().size(), asked + 1);
  EXPECT_EQ(server->Received<CS_CeLuePanel>().back()->SpritId, strategies->objId) << "the same lord";
  EXPECT_NE(runningOne(), "") << "the strategy that began";
  EXPECT_EQ(strategies->selectedId, chosen);
  Picture("StrategyWindow-read-again");
}

}  // namespace
}  // namespace game
