/*
 * Plays the city wall's windows against the sandbox server: the defence window with its free and
 * paid repairs, the window of repair costs, and the switches over the garrison editor. The tests
 * set up a state by a server command, a request or a direct call, tap nodes by their paths, and
 * then check both what the player reads and which messages the server received. The received
 * messages add up over a test, so a later count includes the earlier sends.
 */
#include "city/wall/WallDefWindow.h"
#include "city/wall/WallManager.h"
#include "city/wall/WallRepairViews.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Wall.h"
#include "sandbox/core/Player.h"
#include "tests/troops/TroopsJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

class WallJourney : public TroopsJourney {
 protected:
  static WallManager& Wall() { return *GameDocument::Instance()->WallManager; }
  // Does not open the window itself: it asks for the wall's data, waits for that request to end
  // and gives the window three frames to appear. The result is null when no window came up, so
  // check it before use. Each call sends a request, which the count of CS_WallDefenseInfo in the
  // first test relies on.
  Ref<WallDefWindow> Open() {
    const auto asking = Wall().Send_RequestData();
    RunUntil([&] { return !asking.IsPending(); });
    Frame(3);
    return UIManager::Instance().FindWindow<WallDefWindow>();
  }
};

TEST_F(WallJourney, AFullWallRefusesRepairsAndADamagedOneIsRepairedAndCountsDown) {
  auto window = Open();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->ui.hpCount->Value(), "1400/1400");
  EXPECT_FALSE(window->ui.fastBtnCountdownObj->ActiveSelf());
  // Half the gauge: 0.5 × 0.88 + 0.06.
  EXPECT_FLOAT_EQ(window->ui.supportSlider->FillAmount(), 0.5f);
  Tap("WallDefWindow/repair");
  EXPECT_TRUE(Shows("The wall is already at full strength."));
  // The client refuses by itself: no repair request reaches the server.
  EXPECT_TRUE(server->Received<CS_WallDefenseFix>().empty());
  Advance(2s);  // the tip fades first
  Picture("WallDefWindow");
  // Closed here so that the second Open starts from the server's new figures.
  window->OnClose();
  Frame(2);

  server->RunCommand("damage 700");
  window = Open();
  EXPECT_EQ(window->ui.hpCount->Value(), "700/1400");
  Advance(3s);
  Tap("WallDefWindow/repair");
  // The request goes out only after this confirmation, which the full wall above never reached.
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_WallDefenseFix>().size(), 1u);
  // Type 1 is the free repair; the quick repair for gold sends 2.
  EXPECT_EQ(server->Received<CS_WallDefenseFix>().back()->FixType, 1);
  // 700 + 280 = 980: the free repair mends a part of the damage and starts the count-down.
  EXPECT_EQ(window->ui.hpCount->Value(), "980/1400");
  EXPECT_TRUE(window->ui.fastBtnCountdownObj->ActiveSelf());
  Picture("WallDefWindowRepairing");

  // A second free repair before the rest is over is refused.
  Advance(3s);
  Tap("WallDefWindow/repair");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_TRUE(Shows("The wall could not be repaired."));
  // Past the end the window asks again and hides the count-down.
  Advance(601s);
  Frame(3);
  // The two calls of Open account for two requests, so the third is the window's own. The check is
  // a lower bound, since the window may ask more than once.
  EXPECT_GE(server->Received<CS_WallDefenseInfo>().size(), 3u);
}

TEST_F(WallJourney, AQuickRepairAsksWithItsPriceAndRestoresTheWallForGold) {
  server->RunCommand("damage 700");
  auto window = Open();
  ASSERT_TRUE(window);
  // Read before the purchase, so the last check measures the difference and not a fixed balance.
  const int64_t gold = server->CurrentPlayer().Count(sandbox::kGold);
  Tap("WallDefWindow/quick/quickRepair");
  Frame(2);
  EXPECT_TRUE(Shows("Repair the wall at once for 100 gold?"));
  Picture("WallDefWindowQuickRepair");
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_WallDefenseFix>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WallDefenseFix>().back()->FixType, 2);
  // From the same 700 points the free repair reaches only 980; the paid one fills the wall.
  EXPECT_EQ(window->ui.hpCount->Value(), "1400/1400");
  EXPECT_EQ(server->CurrentPlayer().Count(sandbox::kGold), gold - 100);
}

TEST_F(WallJourney, TheRepairCostsMarkWhatIsShortAndTheConfirmationRunsItsAction) {
  // The window is opened directly in the city, without the wall's data: its amounts come from the
  // SetCost calls below.
  LoadScene(AC_Scenes::Items::MyCity);
  const auto window = UIManager::Instance().OpenWindowReturnWin<WallRepairWindow>(kPopUp);
  ASSERT_TRUE(window);
  Frame(2);
  const int64_t food = server->CurrentPlayer().Count(sandbox::kFood);
  ASSERT_EQ(window->ui.costs.Count(), 5);
  // A price equal to the stock counts as covered: the row shows its tick and hides its button.
  window->SetCost(window->ui.costs[1], 1, static_cast<int>(food));
  EXPECT_EQ(window->ui.costs[1].yes->GetSprite()->name, "TY096_GouXuan02");
  EXPECT_FALSE(window->ui.costs[1].btn->ActiveSelf());
  // Three times the food held serves as an amount beyond the player's stock of kind 4, so this row
  // gets the cross and its button. More starting stock of that kind could turn the result round.
  window->SetCost(window->ui.costs[4], 4, static_cast<int>(food) * 3);
  EXPECT_EQ(window->ui.costs[4].yes->GetSprite()->name, "TY097_Cha01");
  EXPECT_TRUE(window->ui.costs[4].btn->ActiveSelf());
  Frame(2);
  Picture("WallRepairWindow");
  int confirmed = 0;
  window->callback = Action(kNoOwner, [&] { ++confirmed; });
  Tap("WallRepairWindow/body/footer/confirm");
  Frame(2);
  // One tap runs the action once and closes the window as well.
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(UIManager::Instance().FindWindow<WallRepairWindow>());
}

TEST_F(WallJourney, ASwitchSendsOnlyItsOwnSetting) {
  // The switches lie over the garrison editor, which the wall's garrison request opens.
  Wall().Send_RequestWallArmy(2, {});
  // Asserted because the next line uses the window without a null check.
  ASSERT_TRUE(RunUntil([&] { return IsShown("WallArmyWindow/autoSoldier/on"); }, 5s));
  // Gives the switches a set starting state, so the taps do not depend on what the server holds.
  UIManager::Instance().FindWindow<WallArmyWindow>()->InitSwitch(0, 1);
  Frame(3);
  Tap("WallArmyWindow/autoSoldier/on");
  Frame(3);
  ASSERT_EQ(server->Received<CS_WallArmySet>().size(), 1u);
  EXPECT_EQ(server->Received<CS_WallArmySet>().back()->Info->AutoSold, 1);
  // -1 marks the setting that is not being changed, so that one switch does not overwrite the
  // other's value.
  EXPECT_EQ(server->Received<CS_WallArmySet>().back()->Info->BattleSort, -1);
  EXPECT_TRUE(Shows("The setting has been saved."));
  Advance(2s);  // the tip fades first
  Picture("WallArmyWindow");

  // A refused switch says so and stays where the player moved it.
  server->Answer<CS_WallArmySet>(SC_OperState{.State = 0});
  Tap("WallArmyWindow/priority/on");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_WallArmySet>().size(), 2u);
  EXPECT_EQ(server->Received<CS_WallArmySet>().back()->Info->BattleSort, 1);
  EXPECT_EQ(server->Received<CS_WallArmySet>().back()->Info->AutoSold, -1);
  EXPECT_TRUE(Shows("The setting could not be saved."));
  EXPECT_EQ(TextOf("WallArmyWindow/priority/tag/priorityTag"), "Army first");
  // Compared with the node of the "on" side and not with a number, so the check survives a change
  // of layout.
  EXPECT_EQ(Find("WallArmyWindow/priority/tag")->LocalPosition().x,
            Find("WallArmyWindow/priority/on")->LocalPosition().x);
}

}  // namespace
}  // namespace game
