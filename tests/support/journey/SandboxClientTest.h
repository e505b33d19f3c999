#pragma once

#include <map>

#include "city/hud/BtnUnlockController.h"
#include "config/ConfigInitRuntime.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/SceneGraph.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "protocol/wire/ConfDefine.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Tables.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"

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
  ~SandboxClientTest() override {
    game::GameDocument::Init();
    if (!tables_.empty()) {
      game::ConfigInitRuntime::Install();
      game::TableLoader::Load();
    }
  }

  /// The client reads these rows for the table, and the sample content's for the others. The sandbox is not told.
  template <class Row>
  void UseRows(std::string table, std::initializer_list<Row> rows) {
    game::ConfDefine<Row> file;
    for (const Row& row : rows) file.Rows.push_back(engine::New<Row>(row));
    tables_[std::move(table)] = file.ToByteArray();
    game::TableLoader::SetBytesDicFunc([tables = tables_] {
      game::TableFiles files = game::ReadTableFolder(sandbox::DefaultTablesFolder());
      for (auto& file : files) {
        if (const auto replaced = tables.find(file.name); replaced != tables.end()) file.bytes = replaced->second;
      }
      return files;
    });
    game::TableLoader::Load();
    game::TableLoaderExtension::Bake();
  }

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

  /// The line drops while the last `Request` that the server withheld is out; with `done` the server does it then, its
  /// answer lost with the line. The line stays down for `down` (past the heartbeat's time-out, with tries enough to
  /// outlast it), then comes back, and the client signs in again and settles. `eachStep` runs every tenth of a second.
  template <class Request>
  void LineDropsWithTheAnswerTo(bool done, Seconds down, const std::function<void()>& eachStep) {
    settings.tries = std::max(settings.tries, 60);
    server->SetReachable(false);
    server->DropConnections();
    auto& connection = game::ServerConnector::GameSvrConnector();
    const auto play = [&](Seconds time, const std::function<bool()>& until) {
      for (Seconds played{0}; played < time && !(until && until()); played += Seconds(0.1)) {
        Advance(Seconds(0.1));
        if (eachStep) eachStep();
      }
    };
    play(Seconds(20), [&] { return connection.ServerState() == game::ServerState::WaitForReconnect; });
    // Only now, with no line to answer on.
    server->Restore<Request>();
    if (done) ASSERT_TRUE(server->Receive(server->Received<Request>().back()));
    play(down, {});
    server->SetReachable(true);
    play(Seconds(60), [&] { return connection.ServerState() == game::ServerState::Verified; });
    ASSERT_EQ(connection.ServerState(), game::ServerState::Verified);
    play(Seconds(4), {});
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
  bool ServerHoldsBack() const override { return server && server->CurrentMood() != sandbox::GameServer::Mood::Normal; }
  std::function<bool()> WatchWhatTheServerKeeps() override {
    return server ? WatchWhatItKeeps(*server) : std::function<bool()>();
  }
  std::function<bool()> WatchWhatTheLordHolds() override {
    return server ? test::WatchWhatTheLordHolds(*server) : std::function<bool()>();
  }
  int LinesMade() const override { return server ? server->ReceivedCount("CS_Login") : 0; }

  NetworkSettings settings;
  std::optional<sandbox::GameServer> server;

 private:
  std::map<std::string, engine::Bytes> tables_;
};

/// Signed in and standing in the city with its HUD, past the notices it opens with, as a player's own screens open over
/// the city; the windows and the HUD's unlock state go with the test.
class SignedInOverCityTest : public SandboxClientTest {
 protected:
  SignedInOverCityTest() {
    LogIn();
    EnterCity();
  }
  ~SignedInOverCityTest() override {
    game::UIManager::Instance().FinishAllWindow();
    game::BtnUnlockController::ResetInstance();
  }
};

}  // namespace test
