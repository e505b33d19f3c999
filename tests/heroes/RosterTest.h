#pragma once

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "sandbox/GameServer.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"

namespace test {

/// The client's managers with the sample content, logged in to the sandbox as a new role.
class RosterTest : public ClientTest {
 protected:
  RosterTest() {
    game::GameNetworkSetting::SetSetting(&settings, engine::kNoOwner);
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    game::ServerConnector::Init({.ToLanguage = [](int id) { return std::to_string(id); }});
    game::GameDocument::Init();
  }
  ~RosterTest() override { game::GameDocument::Init(); }

  void LogIn() {
    auto& connection = game::ServerConnector::GameSvrConnector();
    connection.SetConnectInfo("127.0.0.1", server->Port(), {.UserId = "ann", .Token = "hush"}, {});
    const auto connecting = connection.StartConnect();
    RunUntil([&] { return !connecting.IsPending(); });
    Frame(3);
  }

  template <class T>
  T Await(const engine::Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  }

  static game::GameDocument& Document() { return *game::GameDocument::Instance(); }

  void Step(float seconds) override {
    server->Settle();
    ClientTest::Step(seconds);
  }

  NetworkSettings settings;
  std::optional<sandbox::GameServer> server;
};

}  // namespace test
