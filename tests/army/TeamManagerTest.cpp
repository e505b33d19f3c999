/*
 * Drives the team manager against a scripted server: a test pushes or prepares messages, runs
 * frames so that they arrive, then checks the events raised, the awaited results and the requests
 * the server recorded. The log-in in the fixture's constructor comes first, because the manager's
 * open-team list is filled by it.
 */
#include "army/TeamManager.h"
#include "heroes/RosterTest.h"
#include "network/connection/ServerTime.h"
#include "protocol/worldmap/Teams.h"

namespace game {
namespace {

class TeamManagerTest : public test::RosterTest {
 protected:
  TeamManagerTest() { LogIn(); }
  static TeamManager& Teams() { return *Document().TeamManager; }
};

TEST_F(TeamManagerTest, TheCityButtonShowsWhileSomeTeamIsOpen) {
  int lists = 0;
  // Added after the log-in, so the list that came with it is not counted and the first push below
  // makes the count 1.
  Teams().OnListChange.Add(kNoOwner, [&](const Ptr<SC_TeamListInfo>&) { ++lists; });
  // The log-in brings the open teams: a stand-in lord's team against the nearest world boss.
  ASSERT_TRUE(Teams().listInfo);
  EXPECT_TRUE(Teams().ShowCityBtn());
  server->Push(SC_TeamListInfo{});
  Frame(2);
  EXPECT_EQ(lists, 1);
  EXPECT_FALSE(Teams().ShowCityBtn());
  ASSERT_TRUE(Await(Teams().GetTeamList(0)));  // the reply counts as a push
  EXPECT_EQ(lists, 2);
  EXPECT_TRUE(Teams().ShowCityBtn());
}

TEST_F(TeamManagerTest, PushesBecomeEvents) {
  List<std::string> heard;
  Teams().OnTeamChange.Add(kNoOwner, [&](const Ptr<TeamInfoMsg>& team) {
    // A push without a team reaches the listener as null. One with a team must carry BaseInfo,
    // which is read here unchecked.
    heard.push_back(team ? std::to_string(team->BaseInfo->TeamId) : "none");
  });
  Teams().OnQuit.Add(kNoOwner, [&](int32_t oper) { heard.push_back(fmt::format("quit{}", oper)); });
  server->Push(
      SC_TeamInfo{.TeamInfo = New<TeamInfoMsg>(TeamInfoMsg{.BaseInfo = New<TeamListInfo>(TeamListInfo{.TeamId = 4})})});
  server->Push(SC_TeamInfo{});
  server->Push(SC_TeamKickSucc{.Oper = 3});
  Frame(2);
  EXPECT_EQ(heard, (List<std::string>{"4", "none", "quit3"}));
}

TEST_F(TeamManagerTest, RequestsSendTheirFieldsAndTellTheOutcome) {
  server->Answer<CS_TeamCrate>(SC_OperState{.MsgId = CS_TeamCrate::kMsgId, .State = 1});
  // The id is above the 32-bit range, so a narrowed field would show, and the negative limit must
  // go out unchanged.
  EXPECT_TRUE(Await(Teams().CreateTeam(2, 1, 1, 7'000'000'001, 300, 410, -5)));
  const auto& sent = *server->Received<CS_TeamCrate>()[0];
  EXPECT_EQ((std::tuple{sent.SceneType, sent.SceneTypeSub, sent.ArmyId, sent.Id, sent.Posx, sent.Posy, sent.LimtPower}),
            (std::tuple{2, 1, 1, int64_t{7'000'000'001}, 300, 410, int64_t{-5}}));
  server->Refuse<CS_TeamGo>();
  EXPECT_FALSE(Await(Teams().StartTeam(9)));

  // Without a verified connection a request fails at once.
  ServerConnector::Close();
  AllowError("");
  const auto joining = Teams().JoinTeam(1, 2, 3, 4);
  Frame();
  EXPECT_FALSE(Await(joining));
  EXPECT_TRUE(server->Received<CS_TeamJion>().empty());
}

// A team request takes only the operation state that names it as its answer: another request's is not its success.
TEST_F(TeamManagerTest, ATeamRequestTakesOnlyTheOperationStateOfItsOwnRequest) {
  server->Answer<CS_TeamJion>(SC_OperState{.MsgId = CS_TeamCrate::kMsgId, .State = 1});
  // The server answers at once, but with another request's id, so the task must outlast three
  // frames and finish only on the push that follows.
  const Task<bool> joining = Teams().JoinTeam(1, 2, 3, 4);
  Frame(3);
  EXPECT_TRUE(joining.IsPending());
  server->Push(SC_OperState{.MsgId = CS_TeamJion::kMsgId, .State = 1});
  EXPECT_TRUE(Await(joining));
  // Here the id matches and the state is 0: the request ends with false instead of staying
  // pending.
  server->Answer<CS_TeamQuit>(SC_OperState{.MsgId = CS_TeamQuit::kMsgId, .State = 0});
  EXPECT_FALSE(Await(Teams().QuitTeam(1, 1)));
}

TEST_F(TeamManagerTest, InvitationsCoolDownForTheSetTime) {
  EXPECT_FALSE(Teams().IsBtnInCD());
  Teams().SetTime();
  EXPECT_EQ(Teams().GetTime(), ServerConnector::GameSvrTime().ClientTimeMillisecond());
  EXPECT_TRUE(Teams().IsBtnInCD());
  // The time set lies between these two steps: still cooling after 59 s, over after 59 + 2 = 61 s.
  Advance(59s);
  EXPECT_TRUE(Teams().IsBtnInCD());
  Advance(2s);
  EXPECT_FALSE(Teams().IsBtnInCD());
}

}  // namespace
}  // namespace game
