/*
 * Exercises the client's GangManager against a sandbox server that answers its requests, holds
 * them back, refuses them or pushes messages unasked. Each test logs in first, because the manager
 * hangs on the session's GameDocument, and tests that need a guild found one through Found() or
 * join one. Requests are awaited as tasks, while pushes are only seen after some frames have run,
 * so Frame() stands between a push and the checks on it. The checks compare the manager's fields,
 * its event counters and the messages that the server received.
 */
#include "config/guild/Guild.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/rankings/RankRewards.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "sandbox/GameServer.h"
#include "social/chat/ChatManager.h"
#include "support/journey/SandboxClientTest.h"
#include "tests/support/TwinKeep.h"

namespace game {
namespace {

class GuildJourney : public test::SandboxClientTest {
 protected:
  // Looks the manager up at each call, so that no test holds a reference to it across a LogOut and
  // LogIn.
  static GangManager& Gang() { return *GameDocument::Instance()->GangManager; }

  // The end time is any value but 0, so that the science test can see SetScienceData put it back
  // to 0.
  static Ptr<GangScience> Science(int32_t id, int32_t level) {
    return New<GangScience>(GangScience{.Id = id, .Lv = level, .EndTime = 5000});
  }

  // A failed ASSERT in here ends only this helper, not the test that called it, which is why the
  // founding test asserts mainData before it reads it.
  void Found() {
    server->RunCommand("grant 10:500");
    ASSERT_TRUE(Await(Gang().CreateGang(New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                        "Oak Shield", "OAK", "All are welcome.")));
    // Lets what the server sends after its answer reach the manager before the caller looks at the
    // guild's state.
    Frame(2);
  }
};

TEST_F(GuildJourney, TheGuildListLoadsEveryPageAndResumesWhereItStopped) {
  LogIn();
  EXPECT_EQ(Gang().GetGangDuty(), 0);
  EXPECT_TRUE(Await(Gang().GetGangLists(0)));
  // Seven guilds come in pages of three, and each request carries the index at which the page
  // before it ended: 0, then 3, then 6 for the last guild.
  const auto pages = server->Received<CS_GangAllJoin>();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1]->Idx, 3);
  EXPECT_EQ(pages[2]->Idx, 6);
  EXPECT_EQ(Gang().gangSideDic.size(), 7u);
  EXPECT_EQ(Gang().gangSideDic.Keys().front(), 100);  // in the order they came
  EXPECT_FALSE(Await(Gang().GetGangListsOther()));    // complete: nothing is sent
  EXPECT_EQ(server->Received<CS_GangAllJoin>().size(), 3u);

  // A failed second page still counts the first, and the load resumes from it.
  Gang().Init();
  // Dropped as well, so that nothing of the finished load is left for the next one.
  Gang().GangAllJoin = nullptr;
  int otherLoads = 0;
  Gang().OnGangOtherLoad.Add(kNoOwner, [&] { ++otherLoads; });
  // This scripted page carries no guilds, only the index to go on from and an End of 0 for more to
  // come. That is why the list is still empty after a load that reports success, and why it ends
  // with 4 guilds instead of 7.
  server->Answer<CS_GangAllJoin>(SC_GangAllJoin{.LastIdx = 3, .End = 0});
  const Task<bool> load = Gang().GetGangLists(0);
  Frame(1);  // the first page is answered; the second is asked for
  // Must come after the frame above: held back any earlier, the first page would go unanswered
  // too, and there would be nothing to resume from.
  server->Withhold<CS_GangAllJoin>();
  EXPECT_TRUE(Await(load));
  EXPECT_TRUE(Gang().gangSideDic.empty());
  server->Restore<CS_GangAllJoin>();
  EXPECT_TRUE(Await(Gang().GetGangListsOther()));
  EXPECT_EQ(server->Received<CS_GangAllJoin>().back()->Idx, 6);
  // The resumed load takes two pages, from 3 and from 6, but is announced once.
  EXPECT_EQ(otherLoads, 1);
  EXPECT_EQ(Gang().gangSideDic.size(), 4u);  // the pages from 3 on

  // Applying is answered and the guild's record comes again.
  int listChanges = 0;
  Gang().OnJoinListChange.Add(kNoOwner, [&] { ++listChanges; });
  server->RunCommand("buildlv 0 10");  // a lord of the city level and power that the guild's card asks
  EXPECT_TRUE(Await(Gang().JoinGang(103, 1)));
  Frame(2);
  EXPECT_EQ(Gang().gangSideDic.at(103)->State, 1);
  EXPECT_EQ(listChanges, 1);
  EXPECT_FALSE(Await(Gang().JoinGang(4242, 1)));
}

TEST_F(GuildJourney, FoundingAGuildFillsItsStateAndQuittingEmptiesIt) {
  LogIn();
  int mainChanges = 0, guildChanges = 0, kicks = 0, joined = 0;
  Gang().OnGangMainDataChange.Add(kNoOwner, [&] { ++mainChanges; });
  Gang().OnGangChange.Add(kNoOwner, [&] { ++guildChanges; });
  Gang().OnBeKick.Add(kNoOwner, [&] { ++kicks; });
  Gang().OnJoinSuccess.Add(kNoOwner, [&] { ++joined; });
  Found();
  ASSERT_TRUE(Gang().mainData);
  EXPECT_EQ(Gang().mainData->Gang->Name, "Oak Shield");
  EXPECT_EQ(Gang().GetGangDuty(), GangManager::kLeaderDuty);
  EXPECT_EQ(joined, 1);
  // Only a lower bound, since the record may be refreshed more than once while founding; the
  // joining above is told exactly once.
  EXPECT_GE(mainChanges, 1);
  ASSERT_TRUE(Await(Gang().GetMemberList()));
  EXPECT_EQ(Gang().memberList.size(), 5u);
  EXPECT_GT(Gang().memberRefreshTime, 0);
  // Never the player, whom the record names.
  const auto recipients = Gang().GetGangMailLists();
  // The five members less the player.
  EXPECT_EQ(recipients.size(), 4u);
  for (const auto& recipient : recipients) EXPECT_NE(recipient->PlayerName, OwnPlayerData()->Name);
  EXPECT_EQ(Gang().GangName(), "Oak Shield");

  const auto main = Await(Gang().GangMain());
  ASSERT_TRUE(main);
  EXPECT_EQ(Gang().mainData, main);

  // Guild chat is heard now (the caravan's call is already there); quitting empties it.
  const size_t heard = GameDocument::Instance()->ChatManager->gangMsgList.size();
  EXPECT_TRUE(Await(GameDocument::Instance()->ChatManager->SendMsg("Hail!", ChatChanel::GangChanel)));
  Frame(2);
  EXPECT_EQ(GameDocument::Instance()->ChatManager->gangMsgList.size(), heard + 1);
  // Its founder leaves as the members window lets its leader: the lead handed to a mate first.
  ASSERT_TRUE(Await(Gang().GetMemberList()));
  // Any mate will do as the new leader; the loop keeps the last one that is not the player.
  int64_t mate = 0;
  for (const auto& [id, member] : Gang().memberList) {
    if (id != OwnPlayerData()->Id) mate = id;
  }
  // LeaveGang hands over the lead and leaves the player in the guild; it is GangQuit that takes
  // him out.
  ASSERT_TRUE(Await(Gang().LeaveGang(mate, "")));
  // Counted afresh, so that the check below sees the changes of the quitting alone.
  guildChanges = 0;
  ASSERT_TRUE(Await(Gang().GangQuit()));
  Frame(2);
  EXPECT_EQ(guildChanges, 1);
  EXPECT_EQ(kicks, 0);
  EXPECT_TRUE(Gang().memberList.empty());
  EXPECT_EQ(Gang().GetGangDuty(), 0);
  EXPECT_TRUE(GameDocument::Instance()->ChatManager->gangMsgList.empty());
  ASSERT_TRUE(OwnPlayerData());
  EXPECT_EQ(OwnPlayerData()->GangId, 0);
  EXPECT_EQ(Gang().GangName(), "No guild");
  // Unanswered past its time-out, the leave waits for its own answer: a refusal that comes late ends it.
  server->Withhold<CS_GangQuit>();
  const Task<bool> late = Gang().GangQuit();
  // The sender gives up waiting at its own time-out, and that must not complete the task.
  RunUntil([] { return !ServerConnector::GameSvrMsgSender().IsWaiting(); }, 20s);
  Advance(2s);
  EXPECT_TRUE(late.IsPending());
  server->Restore<CS_GangQuit>();
  // Hands the held request to the server once more, which now answers it. The player is in no
  // guild by then, so the answer is a refusal, and it completes the task that was still pending.
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_GangQuit")));
  EXPECT_FALSE(Await(late));
}

TEST_F(GuildJourney, AMemberLoggingInHearsOfTheGuildUnasked) {
  LogIn();
  Found();
  server->RunCommand("helpasks 2");
  // Founding has already filled the manager, so only a new login shows what the server sends by
  // itself.
  LogOut();
  LogIn();
  Frame(3);
  ASSERT_TRUE(Gang().activeInfo);
  EXPECT_EQ(Gang().GetGangDuty(), GangManager::kLeaderDuty);
  ASSERT_TRUE(Gang().mainData);
  EXPECT_EQ(Gang().mainData->Gang->Name, "Oak Shield");
  ASSERT_TRUE(Gang().gangHouseData);
  EXPECT_EQ(Gang().gangHelpCount, 2);
  EXPECT_TRUE(server->Received<CS_GangMain>().empty());  // nothing was asked for
}

TEST_F(GuildJourney, PushesFollowTheServerAndAKickResetsTheLists) {
  LogIn();
  Found();
  server->Push(SC_GangApplyList{.Infos = {New<GangApplyList>(GangApplyList{.PlayerId = 55, .Name = "Bors"})}});
  server->Push(SC_GangUnitInfo{.Usal = New<GangUnitMsg>(GangUnitMsg{.PlayerId = 56, .Name = "Cai", .Duty = 8})});
  server->Push(SC_GangUnitInfo{});  // no member: nothing
  server->Push(SC_GangScienceOne{.JxNum = 2, .JxMax = 10, .Science = Science(1, 3)});
  server->Push(SC_GangHelpInfo{.OtherInfo = {New<GangHelpBeInfo>(), New<GangHelpBeInfo>()}});
  Frame(2);
  EXPECT_TRUE(Gang().applyList.contains(55));
  EXPECT_TRUE(Gang().memberList.contains(56));
  EXPECT_EQ(Gang().scienceDonateMax, 10);
  EXPECT_EQ(Gang().gangHelpCount, 2);
  // This test has not asked for the member list, so the pushed Cai is the one recipient.
  ASSERT_EQ(Gang().GetGangMailLists().size(), 1u);
  EXPECT_EQ(Gang().GetGangMailLists()[0]->PlayerName, "Cai");

  // The help count: the same number is no news.
  std::vector<std::string> heard;
  Gang().OnGangHelpInfoDirtyChange.Add(kNoOwner, [&] { heard.push_back("dirty"); });
  Gang().OnGangHelpCountChange.Add(kNoOwner, [&](int32_t count) { heard.push_back(std::to_string(count)); });
  server->Push(SC_GangHelpSize{.Num = 2});
  server->Push(SC_GangHelpSize{.Num = 5});
  server->Push(SC_GangHelpInfo{});
  Frame(2);
  // A size equal to the kept 2 raises the count event alone. 5 differs, so the dirty event comes
  // first and the count after it. The empty SC_GangHelpInfo brings the count to 0 without a dirty
  // event.
  EXPECT_EQ(heard, (std::vector<std::string>{"2", "dirty", "5", "0"}));

  // A panel of another guild is passed on, not kept.
  int panels = 0;
  Gang().OnGangFlagPanelChange.Add(kNoOwner, [&](const auto&) { ++panels; });
  server->Push(SC_GangCastlePanel{.Base = New<GangCantleBase>(GangCantleBase{.GangId = 4242})});
  Frame(2);
  EXPECT_EQ(panels, 1);
  EXPECT_FALSE(Gang().gangFlagData);
  // The manager compares the panel's guild with the one in activeInfo, so the same push with the
  // player's own id is kept.
  server->Push(SC_GangCastlePanel{.Base = New<GangCantleBase>(GangCantleBase{.GangId = Gang().activeInfo->GangId})});
  Frame(2);
  EXPECT_TRUE(Gang().gangFlagData);

  int kicks = 0;
  Gang().OnBeKick.Add(kNoOwner, [&] { ++kicks; });
  server->Push(SC_GangBeKick{});
  Frame(2);
  EXPECT_EQ(kicks, 1);
  EXPECT_TRUE(Gang().memberList.empty());
  EXPECT_TRUE(Gang().applyList.empty());
  EXPECT_TRUE(Gang().gangScienceList.empty());
  EXPECT_FALSE(Gang().activeInfo);
  EXPECT_EQ(Gang().GetGangDuty(), 0);
  // The duty reads 0 while this record still stands, so a filled mainData is no proof of
  // membership.
  EXPECT_TRUE(Gang().mainData);        // kept
  EXPECT_EQ(Gang().gangHelpCount, 0);  // kept, as the last push left it
  EXPECT_TRUE(Gang().gangFlagData);    // kept
}

TEST_F(GuildJourney, ScienceStagesUnlockWhenTheStageBeforeIsComplete) {
  LogIn();
  ASSERT_EQ(Gang().scienceDefs.Keys(), (List<int32_t>{1, 2}));
  EXPECT_FALSE(Gang().IsLock(1));
  EXPECT_TRUE(Gang().IsLock(2));
  // Keys here are science ids, while IsLock takes a stage. Stage 2 stays locked with science 1 at
  // level 3 alone, and also with science 2 at level 2; it opens once science 2 reaches 3.
  Gang().gangScienceList.Set(1, Science(1, 3));
  EXPECT_TRUE(Gang().IsLock(2));
  Gang().gangScienceList.Set(2, Science(2, 2));
  EXPECT_TRUE(Gang().IsLock(2));
  int changes = 0;
  Gang().OnScienceChange.Add(kNoOwner, [&] { ++changes; });
  Gang().SetScienceData(2);
  EXPECT_EQ(Gang().gangScienceList.at(2)->Lv, 3);
  EXPECT_EQ(Gang().gangScienceList.at(2)->EndTime, 0);
  EXPECT_FALSE(Gang().IsLock(2));
  // An id that is not in the list changes nothing and raises no event, so the count stays at 1.
  Gang().SetScienceData(99);
  EXPECT_EQ(changes, 1);
}

TEST_F(GuildJourney, BossRewardsAreParsedOnceAndUnknownBossesAreNotCached) {
  LogIn();
  const auto rewards = Gang().GetGangBossRewards(5001);
  ASSERT_TRUE(rewards);
  // The second call returns the same object, not a newly parsed one.
  EXPECT_EQ(Gang().GetGangBossRewards(5001), rewards);
  ASSERT_EQ(rewards->rewards.size(), 3u);
  EXPECT_EQ(rewards->rewards[0]->fixRewards.size(), 2u);
  // A place without an entry of its own falls to the nearest better rank: place 3 to the entry of
  // rank 2, place 9 to that of rank 4. Place 0 comes before them all and gets null.
  EXPECT_EQ(rewards->GetReward(3)->rank, 2);
  EXPECT_EQ(rewards->GetReward(9)->rank, 4);
  EXPECT_EQ(rewards->GetReward(0), nullptr);
  // The unknown boss is expected to log an error, which has to be allowed before the lookup.
  AllowError("");
  EXPECT_FALSE(Gang().GetGangBossRewards(777));
  EXPECT_FALSE(Gang().gangBossRewards.contains(777));
}

TEST_F(GuildJourney, RequestsWithoutAnAnswerChangeNothingAndALogOutIsSafe) {
  LogIn();
  Found();
  ASSERT_TRUE(Await(Gang().GetMemberList()));
  server->Refuse<CS_GangKick>();
  EXPECT_FALSE(Await(Gang().GangMemberKick(Gang().memberList.Keys().back())));
  // The member goes from the list only when the server agrees to the kick.
  EXPECT_EQ(Gang().memberList.size(), 5u);
  server->Withhold<CS_GangHouse>();
  // Without an answer this request ends as false at its time-out, unlike GangQuit, which goes on
  // waiting.
  EXPECT_FALSE(Await(Gang().GetGangHouse()));
  server->Restore<CS_GangHouse>();
  ASSERT_TRUE(Await(Gang().GetGangHouse()));
  EXPECT_EQ(Gang().gangHouseData->Salary, 1);

  server->Withhold<CS_GangUnits>();
  const Task<bool> pending = Gang().GetMemberList();
  LogOut();
  // Logging out ends the open request with false instead of leaving its caller waiting, and the
  // five members loaded earlier are gone too.
  EXPECT_FALSE(Await(pending));
  EXPECT_TRUE(Gang().memberList.empty());
}

// A member put out by a leader who is another account is told as one put out by a stand-in: the kick and its tip.
TEST_F(GuildJourney, AMemberPutOutByALeaderWhoIsAnAccountIsToldSo) {
  LogIn();
  const int64_t ann = GameDocument::Instance()->PlayerManager->mPlayerData->Id;
  // Set before the sign-in, so that the new account takes this name.
  server->AutoRoleName = "Bob2";
  sandbox::Player& bob = server->SignInAway("bob");
  ASSERT_TRUE(test::FoundTwinKeep(*server));
  // Bob's guild id is read only now, because he has a guild only once the keep is founded.
  ASSERT_TRUE(Await(Gang().JoinGang(bob.Data().GangId, 1)));
  Frame(3);
  // Any duty but 0 shows that she is in; which one she holds does not matter.
  ASSERT_NE(Gang().GetGangDuty(), 0) << "Ann serves in his guild";
  int kicks = 0;
  Gang().OnBeKick.Add(kNoOwner, [&] { ++kicks; });
  // Bob has no client in this test, so his kick is handed to the server directly.
  ASSERT_TRUE(server->Receive(New<CS_GangKick>(CS_GangKick{.PlayerId = ann})));
  Frame(2);
  EXPECT_EQ(kicks, 1);
  EXPECT_TRUE(Shows("You have been removed from your guild."));
  EXPECT_FALSE(Gang().activeInfo);
  Picture("GuildKickedByAnAccount");
}

}  // namespace
}  // namespace game
