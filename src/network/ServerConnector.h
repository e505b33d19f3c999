#pragma once

#include "network/connection/GameSvrConnectProcessor.h"
#include "network/connection/MessageProcessor.h"
#include "network/connection/ServerTime.h"

namespace game {

class PingProcessor;

// The one way to the game server. Everything but Init and Instance throws before Init.
//
//     const auto reply = co_await ServerConnector::SendToGameSvr(CS_GangLvUp{}).WithAwaiter<SC_GangMain>();
//     if (reply.IsSuccess()) Show(reply.Result->Name);
class ServerConnector : public Object {
 public:
  static constexpr std::string_view TagGameServer = "gameSvr";

  // The connection's two bits of the global waiting view.
  enum class WaitingBit { Message = 1, Network = 8 };

  // What the connection needs from the layers above it: the application's settings, the texts and the screen.
  struct Setup {
    bool HideServerInfo = false;
    bool ShowMsgTimeoutTips = false;
    List<std::string> MessageLogBlocked;
    std::string MessageAwaitExceptionOverride;

    Callback<std::string(int textId)> ToLanguage;
    Callback<void(WaitingBit bit, bool on, const std::string& text)> SetWaiting;
    Callback<void(const std::string& text, float displaySeconds, float fadeSeconds)> ShowTip;
  };

  // GameNetworkSetting must be set before.
  static void Init(Setup setup);
  static Ref<ServerConnector> Instance();

  // In safe mode the message goes out only while the connection is verified.
  static MessageProcessor& SendToGameSvr(MessageView message, bool safeMode = true);

  static MessageProcessor& GameSvrMsgSender();
  static GameSvrConnectProcessor& GameSvrConnector();
  static PingProcessor& GameSvrPingProcessor();
  static ServerTime& GameSvrTime();
  // Gets each message first, then the shared one does, then the request that awaits it.
  static MessageDispatcher& MsgDispatcher();
  static MessageDispatcher& SharedMsgDispatcher();

  // Waits for a connect under way, then tells whether the connection is verified.
  static Task<bool> EnsureNetworkState();
  // Whether a request would go out now. When it would not, the player is told so as for a request that could not be
  // sent: a tap that would leave its window as done asks this first and stays.
  static bool CanSendNow();
  static void Close();
  static void Reset();

  explicit ServerConnector(Setup setup);
  ~ServerConnector() override;

 private:
  void SetMessageWaitingState(bool waiting);
  void OnServerStateChanged(ServerState state);
  void MessageTimeout(const MessagePromise& promise);
  void SendFailed(int16_t msgId);

  Setup setup_;
  int64_t notSentToldAt_ = -1;
  // The last time-out told, and when.
  int64_t timeoutToldAt_ = -1;
  std::string timeoutTold_;
  ServerState state_ = ServerState::Idle;
  Ptr<IPersistentSolution> gameSvrSolution_;
  Ptr<MessageProcessor> gameSvrMsgProcessor_;
  Ptr<GameSvrConnectProcessor> gameSvrConnectProcessor_;
  Ptr<PingProcessor> gameSvrPingProcessor_;
};

}  // namespace game
