#pragma once

#include <map>

#include "network/SendMessageExtension.h"
#include "protocol/MsgIdEnum.h"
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

  /// Sends as a window does and waits: the reply, or none when the server refused it or stayed silent.
  template <class Reply>
  engine::Ptr<Reply> Ask(const auto& request) {
    const auto reply = Await(game::ServerConnector::SendToGameSvr(request, true).template WithAwaiter<Reply>(true));
    return reply.IsSuccess() ? reply.Result : nullptr;
  }
  /// From now on the client's last message of each of these types is kept for Last, and each arrival in `pushed`.
  void Keep(std::initializer_list<int16_t> ids) {
    for (const int16_t id : ids) {
      game::ServerConnector::MsgDispatcher().On(proto::MsgIdEnum{id},
                                                {engine::kNoOwner, [this](proto::IMessage message) {
                                                   pushed.push_back(message.Type().id);
                                                   last[message.Type().id] = message;
                                                 }});
    }
  }
  /// The last kept message of that type, or none.
  template <class Pushed>
  engine::Ptr<Pushed> Last() {
    return last.contains(Pushed::kMsgId) ? last.at(Pushed::kMsgId).template As<Pushed>() : nullptr;
  }

  std::optional<sandbox::GameServer> server;
  std::string screen;  ///< The waiting texts and tips shown so far.
  std::function<void(bool on)> onMessageMask;
  int reconnectFailures = 0;
  engine::List<int16_t> pushed;
  std::map<int16_t, proto::IMessage> last;
};

}  // namespace test
