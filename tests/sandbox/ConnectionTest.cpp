/*
 * Drives the client's connection through log-in, refusal, silence, loss, reset and close, against
 * a sandbox server that is told how to behave. A test arranges the server first, starts an
 * operation, lets time pass in steps, and then reads the result. An outcome is judged from both
 * ends: the client's state, screen, log and reconnectFailures on one side, the requests that
 * reached the server on the other. The server's arrangements and the screen's text carry over
 * within a test, so the order of steps matters.
 */
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/scene/Time.h"
#include "network/connection/PingProcessor.h"
#include "protocol/guild/Membership.h"
#include "tests/sandbox/SandboxTest.h"

namespace game {
namespace {

using testing::HasSubstr;

class ConnectionTest : public test::SandboxTest {
 protected:
  // Counts the log-ins that arrived, so a try made while the server is unreachable adds nothing.
  int Logins() const { return server->Received<CS_Login>().Count(); }

  // Unreachable comes before the drop, or the client's own reconnect could succeed at once. It
  // returns while the client waits between tries, so the caller's next step falls inside a running
  // reconnect.
  void LoseTheServer() {
    server->SetReachable(false);
    server->DropConnections();
    RunUntil([] { return Connection().ServerState() == ServerState::WaitForReconnect; });
  }
};

TEST_F(ConnectionTest, VerifiesAnchorsTheClockAndPings) {
  // An hour and 123 ms past kStartTime: the first ping can carry this time only if the log-in's
  // reply set the clock. That reply's ScreNoRole still counts as a successful log-in.
  constexpr int64_t kServerTime = kStartTime + 3'600'123;
  server->Answer<CS_Login>(SC_Login{.RetCode = LoginRetcodeEnum::ScreNoRole, .Time = kServerTime});
  // The clock follows the client's own estimate: the time that a ping's reply carries is not read.
  server->Answer<CS_Ping>(SC_Ping{.ClientSendTime = 42});
  EXPECT_TRUE(LogIn().IsSuccess());
  EXPECT_TRUE(ServerConnector::EnsureNetworkState().Result());
  EXPECT_EQ(screen, "10421 10422 ");
  EXPECT_THAT(Connection().ToString(), testing::AllOf(HasSubstr("IsValid = True\n"), Not(HasSubstr("hush"))));

  Advance(10.5s);
  const auto pings = server->Received<CS_Ping>();
  ASSERT_EQ(pings.Count(), 2);
  EXPECT_EQ(pings[0]->SendTime, kServerTime);
  // The first ping has no earlier round trip to report, hence -1; the second carries a measured
  // one.
  EXPECT_EQ(pings[0]->PingCostTime, -1);
  EXPECT_NEAR(pings[1]->PingCostTime, 333, 1);

  // At scale 0 the pings stop, but the server's time runs on: 10.5 s before and 20 s now make the
  // 30'500 ms below.
  Time::SetScale(0);
  Advance(20s);
  EXPECT_EQ(server->Received<CS_Ping>().Count(), 2);
  EXPECT_NEAR(ServerConnector::GameSvrTime().ClientTimeMillisecond() - kServerTime, 30'500, 70);
}

TEST_F(ConnectionTest, AFailedConnectSaysWhyAndEndsIdle) {
  // Each arrangement stays in force for the cases after it: the second must make the server
  // reachable again before it can refuse, and the last withholds the reply although refusals are
  // still set.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { server->SetReachable(false); }, "refused"},
      {[&] {
         server->SetReachable(true);
         server->RefuseLogins(LoginRetcodeEnum::ScreErrorUserOrPassword);
       },
       "13276"},
      {[&] { server->RefuseLogins(LoginRetcodeEnum{7}); }, "14448"},
      {[&] { server->Withhold<CS_Login>(); }, "Send CS_Login Expect respond SC_Login timeout(5s)tcp socket 127.0.0.1"},
  };
  for (const auto& [arrange, info] : cases) {
    arrange();
    EXPECT_THAT(LogIn().Info, HasSubstr(info));
    EXPECT_EQ(Connection().ServerState(), ServerState::Idle);
  }
  // The tip's text may name the unanswered request and the reply it awaited.
  EXPECT_THAT(screen, testing::EndsWith("No answer to CS_Login, awaiting SC_Login. "));
}

// A port whose only place in the accept queue is taken, so that a connect to it is neither refused nor answered.
class FullPort {
 public:
  // Port 0 lets the system choose a free port, which getsockname reads back for the connect and
  // for the test. With a backlog of 0, the connection from queued_ takes the one place.
  FullPort() {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    listen(listener_, 0);
    connect(queued_, reinterpret_cast<sockaddr*>(&address), size);
    port = ntohs(address.sin_port);
  }
  ~FullPort() {
    close(queued_);
    close(listener_);
  }

  int port = 0;

 private:
  // Both sockets are open before the constructor's body runs. Nothing accepts queued_, so the
  // place stays taken until the destructor closes it.
  int listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int queued_ = socket(AF_INET, SOCK_STREAM, 0);
};

TEST_F(ConnectionTest, AConnectWithoutAnAnswerGivesUpAfterThreeSeconds) {
  server.reset();
  const FullPort full;
  Connection().SetConnectInfo("127.0.0.1", full.port, {}, {});
  const auto result = Connection().StartConnect();
  // The two steps bracket the limit: still pending at 2.8 s, given up by 3.2 s.
  Advance(2.8s);
  EXPECT_TRUE(result.IsPending());
  Advance(0.4s);
  ASSERT_TRUE(result.IsDone());
  EXPECT_EQ(result.Result().Info, fmt::format("Connect.... ip:127.0.0.1 port:{} Timeout!", full.port));
  EXPECT_EQ(Connection().ServerState(), ServerState::Idle);
  EXPECT_EQ(screen, "10421 ");
}

TEST_F(ConnectionTest, ALocalCloseStaysClosed) {
  LogIn();
  List<ServerState> states;
  Connection().OnServerStateChanged.Add(kNoOwner, [&](ServerState state) { states.push_back(state); });
  ServerConnector::Close();
  // Long enough for a reconnect or further pings to show: one log-in and one ping in all mean that
  // neither followed the close.
  Advance(30s);
  EXPECT_EQ(Connection().ServerState(), ServerState::Idle);
  // Every assignment is announced, also of the state it already has.
  ServerConnector::Close();
  Frame();
  EXPECT_EQ(states, (List<ServerState>{ServerState::Idle, ServerState::Idle}));
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(server->Received<CS_Ping>().Count(), 1);
  EXPECT_EQ(reconnectFailures, 0);
  EXPECT_FALSE(Await(ServerConnector::SendToGameSvr(CS_GangLvUp{}).WithAwaiter<SC_GangMain>()).IsSuccess());
  EXPECT_TRUE(server->Received<CS_GangLvUp>().empty());
}

// A plain awaiter is not ended by the close; its own five seconds go on, so it is pending at 4 s
// and timed out by 6 s.
TEST_F(ConnectionTest, ARequestUnderWayOutlivesTheConnectionAndTimesOut) {
  LogIn();
  server->Withhold<CS_GangLvUp>();
  const auto request = ServerConnector::SendToGameSvr(CS_GangLvUp{}).WithAwaiter<SC_GangMain>();
  ServerConnector::Close();
  Advance(4s);
  EXPECT_TRUE(request.IsPending());
  Advance(2s);
  EXPECT_THAT(request.Result().ToString(), HasSubstr("timeout(5s)"));
}

// A request that names its reply is held over a lost line, past its time-out, for the new session to read again what
// it may have done. A line closed on purpose (a log-out, a kick, a quit) ends the session: no re-read follows, and
// what was held ends with the close, however the close was asked for.
TEST_F(ConnectionTest, AClosedLineEndsWhatALostOneHeldForItsSession) {
  const std::pair<const char*, std::function<void()>> closes[] = {
      {"the line's own close, as at a log-out", [] { Connection().Close(); }},
      {"the connector's close, as at a quit", [] { ServerConnector::Close(); }},
  };
  for (const auto& [name, close] : closes) {
    SCOPED_TRACE(name);
    // The round before left the server unreachable, and this round needs a fresh log-in.
    server->SetReachable(true);
    LogIn();
    server->Withhold<CS_GangLvUp>();
    MessageProcessor& sent = ServerConnector::SendToGameSvr(CS_GangLvUp{});
    const auto operation = sent.WithAwaiter<SC_GangMain>(true, {}, AnswersLastSent(sent));
    LoseTheServer();
    // Far past the five-second time-out, so the request is still pending only because it is held.
    Advance(30s);
    ASSERT_FALSE(operation.IsDone()) << "held over the lost line";
    close();
    Frame();
    ASSERT_TRUE(operation.IsDone()) << "still held after the session ended";
    EXPECT_FALSE(operation.Result().IsSuccess());
    EXPECT_EQ(Connection().ServerState(), ServerState::Idle);
  }
}

// The second connect is asked for while the first is under way. It opens no new socket but sends
// its own log-in, hence two log-ins and one reuse in the log.
TEST_F(ConnectionTest, ASecondConnectWaitsAndReusesTheSocket) {
  Connection().SetConnectInfo("127.0.0.1", server->Port(), {}, {});
  const auto first = Connection().StartConnect();
  EXPECT_TRUE(Await(Connection().StartConnect()).IsSuccess());
  EXPECT_TRUE(first.Result().IsSuccess());
  EXPECT_EQ(Logins(), 2);
  EXPECT_EQ(Logged("reuse it!"), 1);
}

TEST_F(ConnectionTest, DropsReconnectWithinTheRateLimit) {
  LogIn();
  for (int drop = 0; drop < 4; ++drop) {
    server->DropConnections();
    Advance(2s);
  }
  // The first log-in and one for each of the first three drops; the fourth drop within the window
  // is refused and reported as the one failure.
  EXPECT_EQ(Logins(), 4);
  EXPECT_EQ(reconnectFailures, 1);
  EXPECT_TRUE(Connection().IsValid());

  // The refusal emptied the record, and old starts leave the window.
  for (int start = 0; start < 3; ++start) EXPECT_TRUE(Connection().AddAndEstimateShouldReconnect());
  // Three starts have filled the record again, so another would be refused if the minute did not
  // pass first.
  Clock::Advance(60s);
  EXPECT_TRUE(Connection().AddAndEstimateShouldReconnect());
}

TEST_F(ConnectionTest, AnUnansweredPingResetsTheConnection) {
  // Withheld before the log-in, so that the very first ping goes unanswered. No round trip is ever
  // measured, and the ping value stays at -1 after the reconnect.
  server->Withhold<CS_Ping>();
  LogIn();
  Advance(6s);
  EXPECT_EQ(Logged("gameSvr Ping timeout!"), 1);
  EXPECT_EQ(Logins(), 2);
  EXPECT_EQ(ServerConnector::GameSvrPingProcessor().PingValue(), -1);
}

TEST_F(ConnectionTest, TheLastFailedTryIsReportedOnce) {
  LogIn();
  Frame();
  screen.clear();
  LoseTheServer();
  Advance(30s);
  EXPECT_EQ(screen, "10421 10423 10421 10423 10421 ");
  // Two tries leave two lines, the first announcing a wait and the last the end, yet the failure
  // is reported once.
  EXPECT_EQ(Logged("Reconnect failed, 1 / 2, wait 2 seconds.") + Logged("Reconnect failed !"), 2);
  EXPECT_EQ(reconnectFailures, 1);

  // With no tries allowed, a reconnect must still finish, as a failure.
  settings.tries = 0;
  EXPECT_FALSE(Await(Connection().Reconnect()).IsSuccess());
}

TEST_F(ConnectionTest, CloseEndsRunningAndQueuedReconnects) {
  LogIn();
  LoseTheServer();
  const auto queued = Connection().Reconnect();
  // Reachable again, so a reconnect that survived the close would get through and show as a second
  // log-in.
  server->SetReachable(true);
  ServerConnector::Close();
  Advance(30s);
  EXPECT_FALSE(queued.Result().IsSuccess());
  EXPECT_EQ(Connection().ServerState(), ServerState::Idle);
  EXPECT_EQ(Logins(), 1);
  EXPECT_EQ(reconnectFailures, 0);
}

TEST_F(ConnectionTest, AResetDuringAReconnectEndsItAndStartsItsOwn) {
  LogIn();
  LoseTheServer();
  server->SetReachable(true);
  ServerConnector::Reset();
  Advance(30s);
  EXPECT_TRUE(Connection().IsValid());
  EXPECT_EQ(Logins(), 2);
  // One reconnect began with the loss and one with the reset; only one of them logged in, and the
  // one cut short is not reported as a failure.
  EXPECT_EQ(Logged("gameSvr Reconnect()"), 2);
  EXPECT_EQ(reconnectFailures, 0);
}

TEST_F(ConnectionTest, CloseOvertakesAResetThatIsStillWaiting) {
  LogIn();
  Connection().StartConnect();
  ServerConnector::Reset();
  ServerConnector::Close();
  Advance(30s);
  EXPECT_EQ(Connection().ServerState(), ServerState::Idle);
  // The fixture's log-in and the connect's. A third would mean that the waiting reset went on
  // after the close.
  EXPECT_EQ(Logins(), 2);
}

}  // namespace
}  // namespace game
