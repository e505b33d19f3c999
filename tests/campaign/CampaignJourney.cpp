#include "campaign/GodsWarManager.h"
#include "config/campaign/GodsWar.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

class CampaignJourney : public test::SandboxClientTest {
 protected:
  static GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

  static Ptr<GodsWarJindu> Progress(int32_t id, int32_t score) {
    return New<GodsWarJindu>(GodsWarJindu{.InsId = id, .SurplusNum = 3, .BestScore = score});
  }
};

TEST_F(CampaignJourney, InstancesOpenAsTheOnesTheyNeedAreCleared) {
  LogIn();
  EXPECT_TRUE(War().IsChapterUnLocked(0));
  EXPECT_FALSE(War().IsChapterUnLocked(101));
  EXPECT_EQ(War().GetNewChapterId(), 101);

  int changes = 0;
  War().OnChapterChange.Add(kNoOwner, [&] { ++changes; });
  server->Push(SC_GodsWarJindu{});  // empty: nobody is told
  server->Push(SC_GodsWarJindu{.Data = {Progress(101, 0)}});
  Frame(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(War().GetNewChapterId(), 101);  // a score of 0 clears nothing
  server->Push(SC_GodsWarJindu{.Data = {Progress(101, 2)}});
  Frame(2);
  EXPECT_EQ(War().GetNewChapterId(), 102);
  EXPECT_TRUE(War().IsChapterUnLocked(List<Maybe<const GodsWarDefine>>{ToGodsWarDefine(102), ToGodsWarDefine(201)}));
  EXPECT_FALSE(War().IsChapterUnLocked(List<Maybe<const GodsWarDefine>>{ToGodsWarDefine(201)}));
  EXPECT_FALSE(War().IsChapterUnLocked(List<Maybe<const GodsWarDefine>>{}));

  War().UpdateCurrentChapterId(103);  // not open yet: the newest open one
  EXPECT_EQ(War().CurrentChapterId(), 102);
  War().UpdateCurrentChapterId(101);
  EXPECT_EQ(War().CurrentChapterId(), 101);
  War().UpdateCurrentChapterId(0);
  EXPECT_EQ(War().CurrentChapterId(), 102);

  // The progress asked for is stored whatever the pushes did.
  server->CurrentPlayer().State<SC_GodsWarJindu>().Data = {Progress(102, 1)};
  EXPECT_TRUE(Await(War().QuestChapterProgress()));
  EXPECT_EQ(War().GetNewChapterId(), 103);
  server->Withhold<CS_GodsWarJindu>();
  EXPECT_FALSE(Await(War().QuestChapterProgress()));
}

TEST_F(CampaignJourney, ARunningWarIsAnnouncedAtLogInUntilTheMapHasReturnedToIt) {
  LogIn();
  EXPECT_FALSE(War().NeedReconnect());
  EXPECT_FALSE(War().InGodsWar());
  server->RunCommand("running war 102");
  LogOut();
  LogIn();
  EXPECT_TRUE(War().NeedReconnect());
  EXPECT_TRUE(War().InGodsWar());
  EXPECT_EQ(War().ChapterId, 102);
  War().DoAfterMapReconnected();
  EXPECT_FALSE(War().InGodsWar());

  server->Push(SC_GodsWarRepeat{.InsId = 0});
  Frame(2);
  EXPECT_FALSE(War().NeedReconnect());
  EXPECT_EQ(War().ChapterId, 0);
}

TEST_F(CampaignJourney, RequestsSendWhatTheyShouldAndReportRefusals) {
  LogIn();
  server->Refuse<CS_GodsWarJoin>();
  EXPECT_FALSE(Await(War().JoinMap(101, {New<HeroTeamInfo>(HeroTeamInfo{.HeroId = 101, .SoldNum = 5})})));
  EXPECT_EQ(War().ChapterId, 101);  // kept even so
  EXPECT_EQ(server->Received<CS_GodsWarJoin>().back()->Teams.size(), 1u);

  server->Refuse<CS_GodsWarBuy>();
  EXPECT_FALSE(Await(War().BuyTimes(101, 3)));
  ASSERT_EQ(server->Received<CS_GodsWarBuy>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GodsWarBuy>().back()->InsId, 101);

  server->Refuse<CS_GodsWarAuto>();
  EXPECT_FALSE(Await(War().SetAuto(true)));
  EXPECT_EQ(server->Received<CS_GodsWarAuto>().back()->IsAuto, 1);
  EXPECT_FALSE(War().warAuto);

  server->Push(SC_GodsWarAddRound{.Round = 4, .ArmyType = 6});
  Frame(2);
  server->Answer<CS_GodsWarAddRound>(SC_OperState{.MsgId = CS_GodsWarAddRound::kMsgId, .State = 1});
  EXPECT_TRUE(Await(War().StartNewRound()));
  EXPECT_EQ(server->Received<CS_GodsWarAddRound>().back()->Round, 4);
  EXPECT_EQ(server->Received<CS_GodsWarAddRound>().back()->ArmyType, 6);

  server->Withhold<CS_GodsWarClear>();
  EXPECT_FALSE(Await(War().ClearChapter(101, 2)));
}

}  // namespace
}  // namespace game
