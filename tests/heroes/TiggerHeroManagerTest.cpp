#include "heroes/RosterTest.h"
#include "heroes/recruit/TiggerHeroManager.h"
#include "protocol/heroes/Recruiting.h"

namespace game {
namespace {

class TiggerHeroManagerTest : public test::RosterTest {
 protected:
  TiggerHeroManagerTest() { LogIn(); }
  static TiggerHeroManager& Event() { return *Document().TiggerHeroManager; }
};

TEST_F(TiggerHeroManagerTest, TheButtonKeepsTheLastStateAndTellsOfEach) {
  EXPECT_FALSE(Event().btnData);
  List<int> heard;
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
  server->Answer<CS_TiggerHeroPanel>(SC_TiggerHeroPanel{.Id = 3});
  const auto asking = Event().GetPanel();
  const auto panel = Await(asking);
  story += "caller";
  ASSERT_TRUE(panel);
  EXPECT_EQ(story, "event3 caller");

  server->Withhold<CS_TiggerHeroPanel>();
  AllowError("");  // the time-out is logged
  const auto silent = Event().GetPanel();
  Advance(30s);
  EXPECT_FALSE(Await(silent));
}

TEST_F(TiggerHeroManagerTest, AClaimSucceedsOnlyWhenTheServerSaysSo) {
  server->Answer<CS_TiggerHeroConReward>(SC_OperState{.MsgId = CS_TiggerHeroConReward::kMsgId, .State = 1});
  EXPECT_TRUE(Await(Event().GetConReward(7)));
  EXPECT_EQ(server->Received<CS_TiggerHeroConReward>()[0]->ConId, 7);
  server->Answer<CS_TiggerHeroReward>(SC_OperState{.MsgId = CS_TiggerHeroReward::kMsgId, .State = 0});
  EXPECT_FALSE(Await(Event().GetLastReward(1)));
}

}  // namespace
}  // namespace game
