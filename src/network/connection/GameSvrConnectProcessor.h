#pragma once

#include "network/connection/IConnectProcessor.h"

namespace proto {
enum class LoginRetcodeEnum : int32_t;
struct CS_Login;
struct SC_Login;
}  // namespace proto

namespace game {

class IPersistentSolution;
class MessageProcessor;

template <class TRespond>
struct ConnectResult {
  std::string Info;  // Why it failed.
  Ptr<TRespond> Result;

  bool IsSuccess() const { return static_cast<bool>(Result); }
};

// Connects, proves the client with one message and its reply, reconnects within a rate limit, and closes.
// No operation throws for a network problem.
template <class TSend, class TRespond>
class BaseConnectProcessor : public IConnectProcessor {
 public:
  using Result = ConnectResult<TRespond>;

  // Reconnects use these too. `onReconnectFail` is called when a reconnect that nobody awaits has finally failed.
  void SetConnectInfo(std::string serverAddress, int port, TSend verifyMsg, Action onReconnectFail);

  Task<Result> StartConnect();
  Task<Result> Reconnect();
  // Ends when no connect or verification is under way.
  Task<> WaitForState();
  // Lets a connect under way finish first, and ends every running and queued reconnect. This ends the session: what
  // waits past its time-out for a late answer, or is held over a lost line for a new session's re-read, ends too.
  Task<> Close();
  void Reset() final;

  // Whether a reconnect may start now. An allowed start is recorded; a refusal clears the record.
  bool AddAndEstimateShouldReconnect();
  bool IsValid() const;
  game::ServerState ServerState() const final;
  int64_t ConnectServerTime() const final;
  std::string ToString() const;

 protected:
  struct Verdict {
    bool accepted = false;
    std::string reason;
  };

  BaseConnectProcessor(Ptr<IPersistentSolution> networkSolution, Ptr<MessageProcessor> messageProcessor);

  virtual Verdict CheckRespond(const Ptr<TRespond>& respond) = 0;

  int64_t connectServerTime_ = 0;

 private:
  // Gives the failure's text, or nothing once connected.
  Task<std::optional<std::string>> NetworkConnect();
  Task<Result> ConnectAndVerify();
  Task<> ReconnectOrReport();
  Task<> CloseAndReconnect();
  // Closes the line and leaves the session's late waits standing.
  Task<> Disconnect();
  void EndReconnects();
  void OnConnectionClosed(const std::string& info);
  void OnSvrError(const std::string& info);
  void SetServerState(game::ServerState state);
  void Note(std::string_view line) const;

  Ptr<IPersistentSolution> networkSolution_;
  Ptr<MessageProcessor> messageProcessor_;
  std::string serverAddress_;
  int port_ = 0;
  Ptr<TSend> verifyMsg_;
  Action onReconnectFail_;
  List<int64_t> reconnectRecord_;
  bool isReconnecting_ = false;
  int reconnectEra_ = 0;  // A reconnect that began in an earlier era has been ended.
  int closeRequests_ = 0;
  game::ServerState serverState_ = game::ServerState::Idle;
};

extern template class BaseConnectProcessor<CS_Login, SC_Login>;

class GameSvrConnectProcessor final : public BaseConnectProcessor<CS_Login, SC_Login> {
 public:
  GameSvrConnectProcessor(Ptr<IPersistentSolution> networkSolution, Ptr<MessageProcessor> messageProcessor);

 private:
  Verdict CheckRespond(const Ptr<SC_Login>& respond) override;
};

namespace LoginRetcodeEnumToStr {

// Gives the text of a text id. ServerConnector::Init sets it.
Callback<std::string(int)>& ToLanguage();
std::string ToDesc(LoginRetcodeEnum code);

}  // namespace LoginRetcodeEnumToStr
}  // namespace game
