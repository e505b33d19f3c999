#pragma once

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "sandbox/GameServer.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"

namespace test {

/// The client's managers against the sandbox over real sockets, without the log-in screens: for the state of a feature
/// that windows read.
class SandboxClientTest : public ClientTest {
 protected:
  SandboxClientTest() {
    game::GameNetworkSetting::SetSetting(&settings, engine::kNoOwner);
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    game::ServerConnector::Init({.ToLanguage = [](int id) { return std::to_string(id); }});
    game::GameDocument::Init();
  }
  ~SandboxClientTest() override { game::GameDocument::Init(); }

  /// Connects and lets the log-in pushes arrive.
  void LogIn() {
    auto& connection = game::ServerConnector::GameSvrConnector();
    connection.SetConnectInfo("127.0.0.1", server->Port(), {.UserId = "ann", .Token = "hush"}, {});
    const auto connecting = connection.StartConnect();
    RunUntil([&] { return !connecting.IsPending(); });
    Frame(3);
  }

  /// As log-out does: the managers are made again and the line is closed.
  void LogOut() {
    game::GameDocument::Init();
    game::ServerConnector::Close();
    Frame(2);
  }

  template <class T>
  T Await(const engine::Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  }

  void Step(float seconds) override {
    server->Settle();
    ClientTest::Step(seconds);
  }

  NetworkSettings settings;
  std::optional<sandbox::GameServer> server;
};

}  // namespace test
