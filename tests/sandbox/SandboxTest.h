#pragma once

#include "sandbox/GameServer.h"
#include "support/NetworkTest.h"

namespace test {

/// The client's network layer against the sandbox, over a real socket.
class SandboxTest : public NetworkTest {
 protected:
  SandboxTest() {
    StartServer();
    game::ServerConnector::Init({
        .ShowMsgTimeoutTips = true,
        .MessageLogBlocked = {"CsPing", "ScPing"},
        .ToLanguage = [](int id) { return id == 10425 ? "No answer to {0}, awaiting {1}." : std::to_string(id); },
        .SetWaiting = {engine::kNoOwner,
                       [this](auto bit, bool on, const std::string& text) {
                         if (bit == game::ServerConnector::WaitingBit::Message) {
                           if (onMessageMask) onMessageMask(on);
                         } else if (on) {
                           screen += text + " ";
                         }
                       }},
        .ShowTip = {engine::kNoOwner, [this](const std::string& text, float, float) { screen += text + " "; }},
    });
  }

  void StartServer() {
    server.reset();
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
  }

  static game::GameSvrConnectProcessor& Connection() { return game::ServerConnector::GameSvrConnector(); }

  template <class T>
  T Await(const engine::Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  }

  game::ConnectResult<proto::SC_Login> LogIn() {
    Connection().SetConnectInfo("127.0.0.1", server->Port(), {.UserId = "../ann", .Token = "hush"},
                                {engine::kNoOwner, [this] { ++reconnectFailures; }});
    return Await(Connection().StartConnect());
  }

  void Step(float seconds) override {
    if (server) server->Settle();
    NetworkTest::Step(seconds);
  }

  std::optional<sandbox::GameServer> server;
  std::string screen;  ///< The waiting texts and tips shown so far.
  std::function<void(bool on)> onMessageMask;
  int reconnectFailures = 0;
};

}  // namespace test
