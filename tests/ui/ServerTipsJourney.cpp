/*
 * Runs the client's generic request helper and its tip manager against a sandbox server on the
 * local machine. The fixture starts the server, logs in and waits for the connection before a test
 * body begins. Every simulated step first lets the server settle and then advances the client, so
 * replies arrive while RunUntil or Advance is running. Tests script the server by answering,
 * refusing, withholding or pushing messages, and then check the task's result or the tips shown.
 */
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "protocol/app/Session.h"
#include "sandbox/GameServer.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"
#include "ui/helpers/Dialogs.h"
#include "ui/tips/MsgManager.h"

namespace game {
namespace {

// The client's tips and generic requests against the sandbox, over a real socket.
class ServerTipsJourney : public test::ClientTest {
 protected:
  ServerTipsJourney() {
    // The order matters: settings and connector are set up before connecting, and the server must
    // exist before its port can be read.
    GameNetworkSetting::SetSetting(&network, kNoOwner);
    ServerConnector::Init({});
    server.emplace(sandbox::GameServer::Options{.accountsFolder = (Folder() / "accounts").string()});
    server->AutoRoleName = "Ann";
    ServerConnector::GameSvrConnector().SetConnectInfo("127.0.0.1", server->Port(), {.UserId = "ann", .Token = "t"},
                                                       {});
    const auto connected = ServerConnector::GameSvrConnector().StartConnect();
    RunUntil([&] { return !connected.IsPending(); });
  }
  // The connection is closed here while the server and the settings still exist, as members are
  // destroyed only after this body has run.
  ~ServerTipsJourney() override { ServerConnector::Close(); }

  template <class T>
  T Await(const Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); }, 20s);
    return task.Result();
  }

  void Step(float seconds) override {
    server->Settle();
    ClientTest::Step(seconds);
  }

  test::NetworkSettings network;
  // Optional so that it can be built inside the constructor, after the settings are in place.
  // Being declared after them, it is also destroyed before them.
  std::optional<sandbox::GameServer> server;
};

TEST_F(ServerTipsJourney, ANormalRequestIsTrueOnlyWhenTheServerAgrees) {
  server->Answer<InnerStopGame>(SC_OperState{.MsgId = InnerStopGame::kMsgId, .State = 1});
  EXPECT_TRUE(Await(UIUtils::NormalRequest(InnerStopGame{})));
  server->Refuse<InnerStopGame>();
  EXPECT_FALSE(Await(UIUtils::NormalRequest(InnerStopGame{})));
  // Unanswered, it waits past its time-out for its own answer: one that comes late still tells the server's word.
  server->Withhold<InnerStopGame>();
  AllowError("InnerStopGame");
  const Task<bool> late = UIUtils::NormalRequest(InnerStopGame{});
  // The sender stops waiting at its time-out, but the task stays pending; the two ends must not be
  // confused.
  RunUntil([] { return !ServerConnector::GameSvrMsgSender().IsWaiting(); }, 20s);
  Advance(2s);
  EXPECT_TRUE(late.IsPending());
  // Both pushes carry State 1 and differ only in MsgId, so this one proves that an answer is
  // matched to its request by that id.
  server->Push(SC_OperState{.MsgId = CS_ShareGame::kMsgId, .State = 1});
  Advance(1s);
  EXPECT_TRUE(late.IsPending()) << "another request's answer is not its own";
  server->Push(SC_OperState{.MsgId = InnerStopGame::kMsgId, .State = 1});
  EXPECT_TRUE(Await(late));
  // One left unanswered ends false with the line.
  const Task<bool> lost = UIUtils::NormalRequest(InnerStopGame{});
  RunUntil([] { return !ServerConnector::GameSvrMsgSender().IsWaiting(); }, 20s);
  // Closing the connection is what ends the unanswered task; without it the request would go on
  // waiting for a late answer.
  ServerConnector::Close();
  EXPECT_FALSE(Await(lost));

  // Without a connection it fails at once.
  server->Restore<InnerStopGame>();
  // The normal answer was restored first, so the false result comes from the closed connection and
  // not from a withheld reply.
  EXPECT_FALSE(Await(UIUtils::NormalRequest(InnerStopGame{})));
}

TEST_F(ServerTipsJourney, PushedTipsAreShownFilled) {
  const Ptr<MsgManager> manager = New<MsgManager>();
  // The manager has to be listening before the commands run, or the pushed tips would find nobody
  // to show them.
  manager->InitMessageDispatcher();
  List<std::string> heard;
  manager->MsgEvent.Add(kNoOwner, [&](const std::string& text) { heard.push_back(text); });
  server->RunCommand("tip 20022 0 Ann");
  server->RunCommand("tip 20024 0 Xiangyang");
  RunUntil([&] { return heard.Count() == 2; });
  EXPECT_THAT(heard, testing::ElementsAre("Ann has joined your guild.", "The granaries of Xiangyang are open to all."));
  EXPECT_TRUE(Shows("Ann has joined your guild."));
  EXPECT_TRUE(Shows("The granaries of Xiangyang are open to all."));

  // A name is what its player wrote: its tags open nothing.
  server->RunCommand("tip 20022 0 <size=90>Bea");
  RunUntil([&] { return heard.Count() == 3; });
  // A zero-width space after "<" breaks the tag, so the name is shown letter by letter, just as it
  // was written.
  EXPECT_EQ(heard.back(), "<\u200Bsize=90>Bea has joined your guild.");
  // Stops listening before the manager and the list its handler writes to go out of scope.
  manager->RemoveListener();
}

}  // namespace
}  // namespace game
