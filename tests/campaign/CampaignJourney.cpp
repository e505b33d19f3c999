/*
 * Plays the campaign's war through a client logged in to a sandbox server and checks what
 * GodsWarManager makes of the messages. Tests push server messages, run a few frames so that they
 * are handled, then read the manager's state and the events it raised. For requests the server is
 * told beforehand to answer, refuse or stay silent, and the test checks both the awaited result
 * and the message received. Together they follow chapter progress, the return to a running war,
 * the units and queued actions of a battle, and its end.
 */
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
  // Looked up afresh at each call, so no test holds on to a manager across a log-out.
  static GodsWarManager& War() { return *GameDocument::Instance()->GodsWarManager; }

  static Ptr<GodsWarJindu> Progress(int32_t id, int32_t score) {
    return New<GodsWarJindu>(GodsWarJindu{.InsId = id, .SurplusNum = 3, .BestScore = score});
  }
};

TEST_F(CampaignJourney, InstancesOpenAsTheOnesTheyNeedAreCleared) {
  LogIn();
  // With no progress stored, 101 is already the newest chapter although it does not yet count as
  // unlocked.
  EXPECT_TRUE(War().IsChapterUnLocked(0));
  EXPECT_FALSE(War().IsChapterUnLocked(101));
  EXPECT_EQ(War().GetNewChapterId(), 101);

  int changes = 0;
  War().OnChapterChange.Add(kNoOwner, [&] { ++changes; });
  server->Push(SC_GodsWarJindu{});  // empty: nobody is told
  server->Push(SC_GodsWarJindu{.Data = {Progress(101, 0)}});
  // Pushed messages are handled as frames run, so the checks come after a few frames.
  Frame(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(War().GetNewChapterId(), 101);  // a score of 0 clears nothing
  // A score above 0 clears 101, and that opens 102.
  server->Push(SC_GodsWarJindu{.Data = {Progress(101, 2)}});
  Frame(2);
  EXPECT_EQ(War().GetNewChapterId(), 102);
  // One open chapter in the list is enough: 102 is open and 201 is not. A list with none open, or
  // an empty one, gives false.
  EXPECT_TRUE(War().IsChapterUnLocked(List<Maybe<const GodsWarDefine>>{ToGodsWarDefine(102), ToGodsWarDefine(201)}));
  EXPECT_FALSE(War().IsChapterUnLocked(List<Maybe<const GodsWarDefine>>{ToGodsWarDefine(201)}));
  EXPECT_FALSE(War().IsChapterUnLocked(List<Maybe<const GodsWarDefine>>{}));

  War().UpdateCurrentChapterId(103);  // not open yet: the newest open one
  EXPECT_EQ(War().CurrentChapterId(), 102);
  War().UpdateCurrentChapterId(101);
  EXPECT_EQ(War().CurrentChapterId(), 101);
  // An id of 0 also selects the newest open chapter.
  War().UpdateCurrentChapterId(0);
  EXPECT_EQ(War().CurrentChapterId(), 102);

  // The progress asked for is stored whatever the pushes did.
  server->CurrentPlayer().State<SC_GodsWarJindu>().Data = {Progress(102, 1)};
  // The reply carries a score of 1 for 102, which clears it and opens 103.
  EXPECT_TRUE(Await(War().QuestChapterProgress()));
  EXPECT_EQ(War().GetNewChapterId(), 103);
  // Without a reply the request ends as false, not as an endless wait.
  server->Withhold<CS_GodsWarJindu>();
  EXPECT_FALSE(Await(War().QuestChapterProgress()));
}

TEST_F(CampaignJourney, ARunningWarIsAnnouncedAtLogInUntilTheMapHasReturnedToIt) {
  LogIn();
  EXPECT_FALSE(War().NeedReconnect());
  EXPECT_FALSE(War().InGodsWar());
  // The running war reaches the client at the next log-in, hence the log-out and log-in before the
  // checks.
  server->RunCommand("running war 102");
  LogOut();
  LogIn();
  EXPECT_TRUE(War().NeedReconnect());
  EXPECT_TRUE(War().InGodsWar());
  EXPECT_EQ(War().ChapterId, 102);
  // Once the map is back, InGodsWar turns false without any message from the server.
  War().DoAfterMapReconnected();
  EXPECT_FALSE(War().InGodsWar());

  // An InsId of 0 says that no war is running, which clears both the reconnect flag and the
  // chapter.
  server->Push(SC_GodsWarRepeat{.InsId = 0});
  Frame(2);
  EXPECT_FALSE(War().NeedReconnect());
  EXPECT_EQ(War().ChapterId, 0);
}

TEST_F(CampaignJourney, TheWarStateFollowsItsMessagesAndTheEndEmptiesIt) {
  LogIn();
  // Each unit's values follow from its id: unit 2 has hero 102 and stands at X 2, Y 1. Later
  // checks can thus find it by hero or by place.
  const auto area = [](int32_t id, int32_t round, int32_t side, int32_t die = 0) {
    return New<GodsWarArea>(GodsWarArea{.Id = id,
                                        .CurrPoint = New<GodsWarPoint>(GodsWarPoint{.X = id, .Y = 1}),
                                        .Round = round,
                                        .ArmyType = side,
                                        .IsDie = die,
                                        .Hero = New<GodsWarHero>(GodsWarHero{.HeroId = 100 + id})});
  };
  EXPECT_TRUE(War().CanAction(area(1, 9, 6)));  // before the first round state anyone may act

  int infos = 0, rounds = 0;
  War().OnWarInfoChange.Add(kNoOwner, [&](const auto&) { ++infos; });
  War().OnWarRoundChange.Add(kNoOwner, [&](const auto&) { ++rounds; });
  const SC_GodsWarInfo info{.Round = 3, .TimeType = 4, .ArmyType = 6};
  // The same state is sent twice on purpose: OnWarInfoChange fires for each message,
  // OnWarRoundChange only when the round changes.
  server->Push(info);
  server->Push(info);
  // In round 3 with side 6 to move, unit 1 has acted in round 3 already, unit 2 last acted in
  // round 2 and may act, and unit 3 is on the other side. Unit 0 is not kept at all.
  server->Push(SC_GodsWarAreas{.Gwas = {area(0, 1, 6), area(1, 3, 6), area(2, 2, 6), area(3, 2, 5)}});
  Frame(2);
  EXPECT_EQ(infos, 2);
  EXPECT_EQ(rounds, 1);
  EXPECT_TRUE(War().IsSelfRound());
  EXPECT_TRUE(War().IsNight());
  EXPECT_EQ(War().normalAreaDic.Keys(), (List<int32_t>{1, 2, 3}));
  EXPECT_FALSE(War().CanAction(War().GetNormalAreaById(1)));  // already acted this round
  EXPECT_EQ(War().GetCanActionArea()->Id, 2);
  EXPECT_TRUE(War().IsSelf(102));
  EXPECT_FALSE(War().IsSelf(103));
  EXPECT_EQ(War().GetWarAreaByTerrain(3, 1)->Id, 3);

  // A unit that falls moves to the dead; the queue gives actions oldest first.
  server->Push(
      SC_GodsWarAction{.Gwa = New<GodsWarAction>(GodsWarAction{.Att = area(2, 3, 6), .Def = area(3, 2, 5, 1)})});
  Frame(2);
  // Taking the action out of the queue does not apply it; UpdateAreaToDictionary below does, and
  // moves unit 3 to the dead.
  const auto action = War().GetNextAction();
  ASSERT_TRUE(action);
  EXPECT_TRUE(War().IsActionComplete());
  War().UpdateAreaToDictionary(*action);
  EXPECT_FALSE(War().GetNormalAreaById(3));
  // The lookup over all units still finds the fallen one.
  EXPECT_EQ(War().GetAreaFromAllById(3)->IsDie, 1);
  EXPECT_FALSE(War().CanAction(War().GetDiedAreaById(3)));

  // Newcomers stand where the fallen stood, the one fallen last first: unit 4 now comes before unit 2, and is the
  // first own unit that may act.
  server->Push(SC_GodsWarAreas{.Gwas = {area(1, 3, 6, 1), area(2, 2, 6), area(4, 2, 6), area(5, 2, 5)}});
  Frame(2);
  // The places held 1, 2, 3. Unit 3 left the third and then unit 1 the first, so 4 takes the first
  // and 5 the third.
  EXPECT_EQ(War().normalAreaDic.Keys(), (List<int32_t>{4, 2, 5}));
  EXPECT_EQ(War().GetCanActionArea()->Id, 4);
  // The dead are listed in the order they fell.
  EXPECT_EQ(War().diedAreaDic.Keys(), (List<int32_t>{3, 1}));

  server->Push(SC_GodsWarRepot{.Repots = {New<GodsWarRepot>(), New<GodsWarRepot>()}});
  Frame(2);
  EXPECT_EQ(War().reports.size(), 2u);
  int ends = 0;
  War().OnWarEnd.Add(kNoOwner, [&](const auto&) {
    ++ends;
    EXPECT_TRUE(War().normalAreaDic.empty());  // released before anyone hears
  });
  server->Push(SC_GodsWarEnd{.InsId = 101, .IsSucc = 1});
  Frame(2);
  // Also proves that the handler ran, since the check inside it would otherwise be skipped
  // unnoticed.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(War().warInfo);
  EXPECT_TRUE(War().reports.empty());
  EXPECT_TRUE(War().diedAreaDic.empty());
}

TEST_F(CampaignJourney, TheEndHandshakeWaitsForTheQueueAndTriesFiveTimes) {
  LogIn();
  // Three waiting actions hold the reply back: nothing may be sent while the queue has entries.
  for (int i = 0; i < 3; ++i) War().AddToActionQueue(New<GodsWarAction>());
  server->Refuse<CS_GodsEndWait>();
  server->Push(SC_GodsEndWait{});
  Frame(4);
  EXPECT_TRUE(server->Received<CS_GodsEndWait>().empty());
  // GetNextAction gives null once the queue is empty, which ends the loop.
  while (War().GetNextAction()) {
  }
  // Each refusal leads to another try until five have been sent; twenty frames leave room for a
  // sixth, which must not come.
  Frame(20);
  EXPECT_EQ(server->Received<CS_GodsEndWait>().size(), 5u);
}

TEST_F(CampaignJourney, RequestsSendWhatTheyShouldAndReportRefusals) {
  LogIn();
  server->Refuse<CS_GodsWarJoin>();
  EXPECT_FALSE(Await(War().JoinMap(101, {New<HeroTeamInfo>(HeroTeamInfo{.HeroId = 101, .SoldNum = 5})})));
  EXPECT_EQ(War().ChapterId, 101);  // kept even so
  EXPECT_EQ(server->Received<CS_GodsWarJoin>().back()->Teams.size(), 1u);

  server->Refuse<CS_GodsWarBuy>();
  EXPECT_FALSE(Await(War().BuyTimes(101, 3)));
  // ASSERT stops the test here if nothing was sent, since back() on an empty list is undefined.
  ASSERT_EQ(server->Received<CS_GodsWarBuy>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GodsWarBuy>().back()->InsId, 101);

  server->Refuse<CS_GodsWarAuto>();
  EXPECT_FALSE(Await(War().SetAuto(true)));
  EXPECT_EQ(server->Received<CS_GodsWarAuto>().back()->IsAuto, 1);
  // The flag keeps its old value when the server refuses; the chapter id above is kept despite a
  // refusal.
  EXPECT_FALSE(War().warAuto);

  // StartNewRound takes no arguments: it sends back the round and side announced here.
  server->Push(SC_GodsWarAddRound{.Round = 4, .ArmyType = 6});
  Frame(2);
  // The reply is a general one, tied to the request by its message id; a State of 1 counts as
  // success.
  server->Answer<CS_GodsWarAddRound>(SC_OperState{.MsgId = CS_GodsWarAddRound::kMsgId, .State = 1});
  EXPECT_TRUE(Await(War().StartNewRound()));
  EXPECT_EQ(server->Received<CS_GodsWarAddRound>().back()->Round, 4);
  EXPECT_EQ(server->Received<CS_GodsWarAddRound>().back()->ArmyType, 6);

  server->Withhold<CS_GodsWarClear>();
  EXPECT_FALSE(Await(War().ClearChapter(101, 2)));
}

}  // namespace
}  // namespace game
