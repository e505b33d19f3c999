/*
 * Takes a connection from connect through login to the verified state, and brings it back after a
 * drop. StartConnect makes one attempt, Reconnect repeats it within a rate limit, and
 * ReconnectOrReport adds the failure callback. The coroutines take turns by polling serverState_
 * and isReconnecting_ once a frame. Disconnect cancels reconnects by raising reconnectEra_, which
 * a running one compares with the value it began with. SetConnectInfo must come before the first
 * connect, since the login message and the callback start out empty.
 */
#include "network/connection/GameSvrConnectProcessor.h"

#include "common/text/Format.h"
#include "common/text/TextId.h"
#include "engine/io/Clock.h"
#include "engine/tasks/Waits.h"
#include "network/connection/GameNetworkSetting.h"
#include "network/connection/MessageProcessor.h"
#include "network/transport/IPersistentSolution.h"
#include "network/transport/NetworkLogger.h"
#include "protocol/app/Session.h"

namespace game {
namespace {

using State = ServerState;

constexpr TextId kLoginAccepted{10489};
constexpr TextId kWrongUserOrPassword{13276};
constexpr TextId kServerFull{13275};
constexpr TextId kOtherLoginError{14449};
constexpr TextId kNoRoom{10613};
constexpr TextId kNotSignedIn{13274};
constexpr TextId kUnknownLoginCode{14448};

constexpr const char* kEndedByClose = "Closed";

std::string_view NameOf(State state) {
  // Indexed by the enum's value, so the names must keep the order of ServerState: Verified is 3
  // and picks the fourth.
  constexpr std::string_view kNames[] = {"Idle", "Connecting", "InVerification", "Verified", "WaitForReconnect"};
  return kNames[std::to_underlying(state)];
}

// A code outside these cases, which a server can still send, leaves the switch and gets
// kUnknownLoginCode.
TextId TextOf(LoginRetcodeEnum code) {
  switch (code) {
    case LoginRetcodeEnum::ScreSuccess:
    case LoginRetcodeEnum::ScreNoRole: return kLoginAccepted;
    case LoginRetcodeEnum::ScreErrorUserOrPassword: return kWrongUserOrPassword;
    case LoginRetcodeEnum::ScreOnlinePlayersIsFull: return kServerFull;
    case LoginRetcodeEnum::ScreOtherError: return kOtherLoginError;
    case LoginRetcodeEnum::ScreNoRoom: return kNoRoom;
    case LoginRetcodeEnum::ScreNologin: return kNotSignedIn;
  }
  return kUnknownLoginCode;
}

}  // namespace

template <class TSend, class TRespond>
BaseConnectProcessor<TSend, TRespond>::BaseConnectProcessor(Ptr<IPersistentSolution> networkSolution,
                                                            Ptr<MessageProcessor> messageProcessor)
    : networkSolution_(std::move(networkSolution)), messageProcessor_(std::move(messageProcessor)) {
  networkSolution_->OnConnectionClosed.Add(this, &BaseConnectProcessor::OnConnectionClosed);
  networkSolution_->OnConnectError.Add(this, &BaseConnectProcessor::OnSvrError);
}

template <class TSend, class TRespond>
void BaseConnectProcessor<TSend, TRespond>::SetConnectInfo(std::string serverAddress, int port, TSend verifyMsg,
                                                           Action onReconnectFail) {
  serverAddress_ = std::move(serverAddress);
  port_ = port;
  verifyMsg_ = New<TSend>(std::move(verifyMsg));
  onReconnectFail_ = std::move(onReconnectFail);
}

template <class TSend, class TRespond>
auto BaseConnectProcessor<TSend, TRespond>::StartConnect() -> Task<Result> {
  // A second call waits here until the attempt under way has left Connecting and InVerification,
  // then makes an attempt of its own.
  co_await WaitForState();
  SetServerState(State::Connecting);
  const Result result = co_await ConnectAndVerify();
  // A line that was not signed is not kept: the server's late answer, and the role that follows it, would be taken
  // in over it, and a drop of it would go unseen. The next connect starts afresh.
  if (!result.IsSuccess() && networkSolution_->IsConnected()) networkSolution_->DisConnect();
  SetServerState(result.IsSuccess() ? State::Verified : State::Idle);
  co_return result;
}

template <class TSend, class TRespond>
auto BaseConnectProcessor<TSend, TRespond>::ConnectAndVerify() -> Task<Result> {
  if (const auto failure = co_await NetworkConnect()) co_return Result{.Info = *failure};

  SetServerState(State::InVerification);
  // Safe mode is off because the state is still InVerification: a safe send needs the verified
  // state that this very reply brings about.
  const auto reply = co_await messageProcessor_->Send(verifyMsg_, false).template WithAwaiter<TRespond>(true);
  if (!reply.IsSuccess()) co_return Result{.Info = reply.ToString()};

  const Verdict verdict = CheckRespond(reply.Result);
  // IsSuccess looks only at the Result pointer, so a refused reply must hand over its reason and
  // leave the pointer null.
  co_return verdict.accepted ? Result{.Result = reply.Result} : Result{.Info = verdict.reason};
}

template <class TSend, class TRespond>
Task<std::optional<std::string>> BaseConnectProcessor<TSend, TRespond>::NetworkConnect() {
  try {
    co_await networkSolution_->Connect(serverAddress_, port_);
  } catch (const Error& error) {
    co_return error.what();
  }
  co_return std::nullopt;
}

template <class TSend, class TRespond>
auto BaseConnectProcessor<TSend, TRespond>::Reconnect() -> Task<Result> {
  // The start is counted before the wait for a running sequence, so queued reconnects use up the
  // limit as well.
  if (!AddAndEstimateShouldReconnect()) co_return Result{.Info = "Estimate Failed"};
  const int era = reconnectEra_;
  while (isReconnecting_ && era == reconnectEra_) co_await NextFrame(this);
  // The wait also ends when the era moves on. isReconnecting_ is left alone on this path, and on
  // the one inside the loop, because EndReconnects has cleared it and a newer sequence may have
  // set it again.
  if (era != reconnectEra_) co_return Result{.Info = kEndedByClose};

  Note("Reconnect()");
  isReconnecting_ = true;
  const int tries = GameNetworkSetting::Value().GetContinueTryCount();
  const float interval = GameNetworkSetting::Value().GetContinueTryInterval();
  Result result{.Info = "No reconnect tries are allowed"};
  for (int i = 0; i < tries; ++i) {
    co_await WaitForState();
    // The era is tested on both sides of the attempt: a close during the wait above then opens no
    // new line, and a close during the attempt makes even a successful login end as closed.
    if (era == reconnectEra_) result = co_await StartConnect();
    if (era != reconnectEra_) co_return Result{.Info = kEndedByClose};
    if (result.IsSuccess()) break;
    // With 3 tries, the failures at i = 0 and i = 1 are followed by a pause, while i = 2 ends the
    // loop at once and leaves the state Idle, as StartConnect set it.
    if (i == tries - 1) {
      Note("Reconnect failed !");
    } else {
      Note(Format("Reconnect failed, {0} / {1}, wait {2} seconds.", i, tries - 1, interval));
      SetServerState(State::WaitForReconnect);
      co_await WaitSeconds(interval, this);
    }
  }
  isReconnecting_ = false;
  co_return result;
}

template <class TSend, class TRespond>
Task<> BaseConnectProcessor<TSend, TRespond>::ReconnectOrReport() {
  const int era = reconnectEra_;
  const Result result = co_await Reconnect();
  // A sequence that a close has ended also comes back without success; the era test keeps it from
  // being reported as a failed reconnect.
  if (!result.IsSuccess() && era == reconnectEra_) onReconnectFail_();
}

template <class TSend, class TRespond>
Task<> BaseConnectProcessor<TSend, TRespond>::WaitForState() {
  while (serverState_ == State::Connecting || serverState_ == State::InVerification) co_await NextFrame(this);
}

template <class TSend, class TRespond>
Task<> BaseConnectProcessor<TSend, TRespond>::Close() {
  co_await Disconnect();
  // A line closed on purpose ends the session, as at a log-out, a kick or a quit: no new session reads again what
  // it took, so nothing is held over it for one.
  if (messageProcessor_) messageProcessor_->EndLateReplies("the line was closed");
}

template <class TSend, class TRespond>
Task<> BaseConnectProcessor<TSend, TRespond>::Disconnect() {
  ++closeRequests_;
  // Ends the sequences before the wait, so that a running one makes no further try once its
  // current attempt is over.
  EndReconnects();
  co_await WaitForState();
  EndReconnects();  // A drop during the wait may have started another.
  Note("Close()");
  if (networkSolution_->IsConnected()) networkSolution_->DisConnect();
  SetServerState(State::Idle);
}

template <class TSend, class TRespond>
void BaseConnectProcessor<TSend, TRespond>::Reset() {
  Note("Reset()");
  CloseAndReconnect();
}

template <class TSend, class TRespond>
Task<> BaseConnectProcessor<TSend, TRespond>::CloseAndReconnect() {
  // Disconnect adds one to the counter. From 4 this expects 5; if another close or reset comes
  // during the wait the counter reads 6, and this call leaves the line to the later request.
  const int ownRequest = closeRequests_ + 1;
  co_await Disconnect();  // the session goes on over the new line
  if (closeRequests_ == ownRequest) co_await ReconnectOrReport();
}

template <class TSend, class TRespond>
void BaseConnectProcessor<TSend, TRespond>::EndReconnects() {
  ++reconnectEra_;
  isReconnecting_ = false;
}

template <class TSend, class TRespond>
bool BaseConnectProcessor<TSend, TRespond>::AddAndEstimateShouldReconnect() {
  const IGameNetworkSetting& setting = GameNetworkSetting::Value();
  const int64_t now = Clock::UnixMilliseconds() / 1000;
  // Walks back from the newest start and allows a new one as soon as a record is absent or has
  // left the window. With a limit of 3 in 60 seconds and starts at 100, 110 and 120, a call at 130
  // is refused, while one at 160 passes because 100 is then 60 seconds old. A limit below 1 counts
  // as 1.
  for (int newest = 1; newest <= std::max(setting.GetMaxStartReconnectCount(), 1); ++newest) {
    const int index = reconnectRecord_.Count() - newest;
    if (index < 0 || now - reconnectRecord_[index] >= setting.GetEstimateDurationInSec()) {
      reconnectRecord_.push_back(now);
      return true;
    }
  }
  // With the record empty, the next call after a refusal is allowed whatever the time.
  reconnectRecord_.clear();
  return false;
}

template <class TSend, class TRespond>
bool BaseConnectProcessor<TSend, TRespond>::IsValid() const {
  return serverState_ == State::Verified;
}

template <class TSend, class TRespond>
State BaseConnectProcessor<TSend, TRespond>::ServerState() const {
  return serverState_;
}

template <class TSend, class TRespond>
int64_t BaseConnectProcessor<TSend, TRespond>::ConnectServerTime() const {
  return connectServerTime_;
}

template <class TSend, class TRespond>
std::string BaseConnectProcessor<TSend, TRespond>::ToString() const {
  return Format("IP = {0}\nPort = {1}\nIsValid = {2}\nVerifyMsg = {3}\nState = {4}", serverAddress_, port_, IsValid(),
                verifyMsg_ ? verifyMsg_->ToString() : "", NameOf(serverState_));
}

// A drop during a connect or verification only ends that sequence, through its own failure or time-out.
template <class TSend, class TRespond>
void BaseConnectProcessor<TSend, TRespond>::OnConnectionClosed(const std::string& info) {
  Note(fmt::format("On connection closed {} {}", NameOf(serverState_), info));
  // Nothing awaits this task, so a final failure reaches the application through onReconnectFail_
  // alone.
  if (IsValid()) ReconnectOrReport();
}

template <class TSend, class TRespond>
void BaseConnectProcessor<TSend, TRespond>::OnSvrError(const std::string& info) {
  Note("OnSvrError:" + info);
}

template <class TSend, class TRespond>
void BaseConnectProcessor<TSend, TRespond>::SetServerState(State state) {
  // Stored before the event is raised, so a listener that asks IsValid or ServerState already sees
  // the new state.
  serverState_ = state;
  OnServerStateChanged.Raise(state);
}

template <class TSend, class TRespond>
void BaseConnectProcessor<TSend, TRespond>::Note(std::string_view line) const {
  NetworkLogger::Log(networkSolution_->Tag, line);
}

// The template's bodies are in this source file, and the header declares this pair extern; another
// pair of messages needs its own instantiation here.
template class BaseConnectProcessor<CS_Login, SC_Login>;

GameSvrConnectProcessor::GameSvrConnectProcessor(Ptr<IPersistentSolution> networkSolution,
                                                 Ptr<MessageProcessor> messageProcessor)
    : BaseConnectProcessor(std::move(networkSolution), std::move(messageProcessor)) {}

// ScreNoRole passes as well as ScreSuccess, so an account without a role still reaches Verified.
// The server's time is taken only from an accepted reply; a refusal keeps the one from the login
// before.
auto GameSvrConnectProcessor::CheckRespond(const Ptr<SC_Login>& respond) -> Verdict {
  if (!respond) return {.reason = "null"};
  if (respond->RetCode != LoginRetcodeEnum::ScreSuccess && respond->RetCode != LoginRetcodeEnum::ScreNoRole) {
    return {.reason = LoginRetcodeEnumToStr::ToDesc(respond->RetCode)};
  }
  connectServerTime_ = respond->Time;
  return {.accepted = true};
}

Callback<std::string(int)>& LoginRetcodeEnumToStr::ToLanguage() {
  // Created at the first call, so it can be set without depending on the order in which static
  // objects are initialised.
  static Resettable<Callback<std::string(int)>> lookUp;
  return *lookUp;
}

std::string LoginRetcodeEnumToStr::ToDesc(LoginRetcodeEnum code) { return ToLanguage()(TextOf(code)); }

}  // namespace game
