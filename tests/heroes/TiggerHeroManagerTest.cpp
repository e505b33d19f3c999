/*
 * Checks the event manager against a scripted server: pushed button states, the order in which a
 * panel reaches its listeners and the caller, and claims judged by the state sent back. The log-in
 * runs first and already delivers one button state, so a listener added in a test hears only later
 * pushes. A second fixture covers how the player's visit stage names a city button through the
 * config rows.
 */
#include "config/city/Buildings.h"
#include "config/heroes/Recruiting.h"
#include "heroes/RosterTest.h"
#include "heroes/recruit/TiggerHeroManager.h"
#include "player/PlayerManager.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Unlocks.h"

namespace game {
namespace {

class TiggerHeroManagerTest : public test::RosterTest {
 protected:
  TiggerHeroManagerTest() { LogIn(); }
  static TiggerHeroManager& Event() { return *Document().TiggerHeroManager; }
};

TEST_F(TiggerHeroManagerTest, TheButtonKeepsTheLastStateAndTellsOfEach) {
  // The log-in's push is the first state.
  ASSERT_TRUE(Event().btnData);
  EXPECT_EQ(Event().btnData->Id, 1);
  List<int> heard;
  // Added after the log-in, so that first state is missing from the list. The two pushes must be
  // told separately and in order, not merged into the last.
  Event().OnCityBtnChange.Add(kNoOwner, [&](const Ptr<SC_TiggerHeroBtn>& button) { heard.push_back(button->State); });
  server->Push(SC_TiggerHeroBtn{.Id = 1, .State = 1});
  server->Push(SC_TiggerHeroBtn{.Id = 1, .State = 2});
  Frame(2);
  EXPECT_EQ(heard, (List<int>{1, 2}));
  EXPECT_EQ(Event().btnData->State, 2);
}

TEST_F(TiggerHeroManagerTest, APanelReachesTheListenersBeforeTheCaller) {
  std::string story;
  Event().OnPanelChange.Add(kNoOwner,
                            [&](const Ptr<SC_TiggerHeroPanel>& panel) { story += fmt::format("event{} ", panel->Id); });
  // The canned Id 3 reappears in the story, which shows that the listener got this very answer.
  server->Answer<CS_TiggerHeroPanel>(SC_TiggerHeroPanel{.Id = 3});
  const auto asking = Event().GetPanel();
  const auto panel = Await(asking);
  story += "caller";
  ASSERT_TRUE(panel);
  EXPECT_EQ(story, "event3 caller");

  server->Withhold<CS_TiggerHeroPanel>();
  AllowError("");  // the time-out is logged
  // An unanswered request must still finish: with 30 seconds gone, the await yields a null panel.
  const auto silent = Event().GetPanel();
  Advance(30s);
  EXPECT_FALSE(Await(silent));
}

TEST_F(TiggerHeroManagerTest, AClaimSucceedsOnlyWhenTheServerSaysSo) {
  // State 1 counts as success, State 0 as a refusal.
  server->Answer<CS_TiggerHeroConReward>(SC_OperState{.MsgId = CS_TiggerHeroConReward::kMsgId, .State = 1});
  EXPECT_TRUE(Await(Event().GetConReward(7)));
  EXPECT_EQ(server->Received<CS_TiggerHeroConReward>()[0]->ConId, 7);
  server->Answer<CS_TiggerHeroReward>(SC_OperState{.MsgId = CS_TiggerHeroReward::kMsgId, .State = 0});
  EXPECT_FALSE(Await(Event().GetLastReward(1)));
}

// The visit event's stage names the event's city button while the player is in it.
class TiggerHeroNameTest : public test::RosterTest {
 protected:
  TiggerHeroNameTest() {
    UseRows<TiggerHeroDefine>("TiggerHero", {{.Id = 3, .NameId = 14601}});
    LogIn();
  }
  static void Visit(int stage) { Document().PlayerManager->mPlayerData->TiggerVisitType = stage; }
};

TEST_F(TiggerHeroNameTest, TheCityButtonOfTheVisitTakesTheNameOfTheCurrentStage) {
  // The bag's Id equals the stage number, 3, yet it keeps its own name: the choice goes by the
  // button.
  const CityBtnUnlockDefine visitButton{.Id = 17, .NameId = 47601}, bag{.Id = 3, .NameId = 47603};
  Visit(3);
  EXPECT_EQ(UIUtils::GetTiggerHeroName(), "Aldric the Bold");
  EXPECT_EQ(UIUtils::ToCityBtnUnlockName(&visitButton), "Aldric the Bold");
  EXPECT_EQ(UIUtils::ToCityBtnUnlockName(&bag), "Bag");

  // A stage without a row leaves the button its own name; the look-up alone says so.
  Visit(4);
  EXPECT_EQ(UIUtils::ToCityBtnUnlockName(&visitButton), "Heroes");
  ExpectError("TiggerHeroDefine 解锁配置丢失！:4");
  EXPECT_EQ(UIUtils::GetTiggerHeroName(), "");
}

}  // namespace
}  // namespace game
