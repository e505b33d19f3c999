#include "network/ServerConnector.h"

#include "common/text/Format.h"
#include "common/text/TextId.h"
#include "engine/io/Clock.h"
#include "network/connection/PingProcessor.h"
#include "network/transport/TCPSocketSolution.h"
#include "protocol/MessageHub.h"

namespace game {
namespace {

constexpr TextId kConnecting{10421};
constexpr TextId kVerifying{10422};
constexpr TextId kWaitingToReconnect{10423};
constexpr TextId kRequestTimedOut{10425};

// Requests that fail together, such as a window's several reads, are told once.
constexpr int64_t kNotSentToldEvery = 2'000;

constexpr float kTipSeconds = 0.6f;
constexpr float kTipFadeSeconds = 1.2f;
// How long a time-out's tip is up once told: its stay and its fade.
constexpr int64_t kTimeoutToldFor = 1'800;

Resettable<Ptr<ServerConnector>> instance;

std::optional<TextId> WaitingTextOf(ServerState state) {
  switch (state) {
    case ServerState::Connecting: return kConnecting;
    case ServerState::InVerification: return kVerifying;
    case ServerState::WaitForReconnect: return kWaitingToReconnect;
    default: return std::nullopt;
  }
}

}  // namespace

void ServerConnector::Init(Setup setup) {
  LoginRetcodeEnumToStr::ToLanguage() = setup.ToLanguage;
  *instance = New<ServerConnector>(std::move(setup));
}

ServerConnector::ServerConnector(Setup setup)
    : setup_(std::move(setup)),
      gameSvrSolution_(New<TCPSocketSolution>(std::string(TagGameServer), setup_.HideServerInfo)),
      gameSvrMsgProcessor_(New<MessageProcessor>(gameSvrSolution_, New<MessageDispatcher>())),
      gameSvrConnectProcessor_(New<GameSvrConnectProcessor>(gameSvrSolution_, gameSvrMsgProcessor_)),
      gameSvrPingProcessor_(New<PingProcessor>(gameSvrSolution_, gameSvrMsgProcessor_, gameSvrConnectProcessor_)) {
  gameSvrMsgProcessor_->AddCheckNetState({gameSvrConnectProcessor_, &GameSvrConnectProcessor::IsValid});
  gameSvrMsgProcessor_->SetMessageBlocked(setup_.MessageLogBlocked);
  gameSvrMsgProcessor_->AddWaitingCallback({this, &ServerConnector::SetMessageWaitingState});
  gameSvrMsgProcessor_->AddTimeoutCallback({this, &ServerConnector::MessageTimeout});
  gameSvrMsgProcessor_->AddSendFailedCallback({this, &ServerConnector::SendFailed});
  gameSvrConnectProcessor_->OnServerStateChanged.Add(this, &ServerConnector::OnServerStateChanged);
  gameSvrMsgProcessor_->LoadMsgAwaitExceptionOverride(setup_.MessageAwaitExceptionOverride);
}

ServerConnector::~ServerConnector() = default;

Ref<ServerConnector> ServerConnector::Instance() { return *instance; }

MessageProcessor& ServerConnector::SendToGameSvr(MessageView message, bool safeMode) {
  return GameSvrMsgSender().Send(message, safeMode);
}

MessageProcessor& ServerConnector::GameSvrMsgSender() { return *Instance()->gameSvrMsgProcessor_; }

GameSvrConnectProcessor& ServerConnector::GameSvrConnector() { return *Instance()->gameSvrConnectProcessor_; }

PingProcessor& ServerConnector::GameSvrPingProcessor() { return *Instance()->gameSvrPingProcessor_; }

ServerTime& ServerConnector::GameSvrTime() { return GameSvrPingProcessor().ServerTime(); }

MessageDispatcher& ServerConnector::MsgDispatcher() { return GameSvrMsgSender().PrivateMsgDispatcher; }

MessageDispatcher& ServerConnector::SharedMsgDispatcher() { return *GameSvrMsgSender().SharedMsgDispatcher; }

Task<bool> ServerConnector::EnsureNetworkState() {
  co_await GameSvrConnector().WaitForState();
  co_return GameSvrConnector().IsValid();
}

bool ServerConnector::CanSendNow() {
  if (GameSvrConnector().IsValid()) return true;
  Instance()->SendFailed(0);
  return false;
}

void ServerConnector::Close() { GameSvrConnector().Close(); }

void ServerConnector::Reset() { GameSvrConnector().Reset(); }

void ServerConnector::SetMessageWaitingState(bool waiting) { setup_.SetWaiting(WaitingBit::Message, waiting, ""); }

void ServerConnector::OnServerStateChanged(ServerState state) {
  const std::optional<TextId> text = WaitingTextOf(state);
  setup_.SetWaiting(WaitingBit::Network, text.has_value(), text ? setup_.ToLanguage(*text) : "");
  // A request written just before the line went, with no word from the server since, most likely never arrived: the
  // player is told, as for one that could not be written at all. What did arrive is read again once the line is back.
  const ServerState was = std::exchange(state_, state);
  if (was == ServerState::Verified && state != ServerState::Verified) {
    // A reply can no longer come on this line: the server answers on the line that the request came by. A request
    // that may have been done waits for what the new session reads again.
    gameSvrMsgProcessor_->HoldOverTheLine("the line went");
    if (gameSvrMsgProcessor_->SentSinceLastWord()) SendFailed(gameSvrMsgProcessor_->LastSendMsgId);
  }
}

// The text may name the request that went unanswered ({0}) and the reply it awaited ({1}). Requests that a silent line
// leaves unanswered together, such as a window's several reads, time out together: words already up, or waiting to
// show, are not told again while they are, so the player reads them once.
void ServerConnector::MessageTimeout(const MessagePromise& promise) {
  if (!setup_.ShowMsgTimeoutTips) return;
  std::string text = Format(setup_.ToLanguage(kRequestTimedOut), MessageHub::MsgIdToString(promise.SendMsgId),
                            MessageHub::MsgIdToString(promise.ExpectedMsgId));
  const int64_t now = Clock::UnixMilliseconds();
  if (timeoutToldAt_ >= 0 && now - timeoutToldAt_ < kTimeoutToldFor && text == timeoutTold_) return;
  timeoutToldAt_ = now;
  timeoutTold_ = text;
  setup_.ShowTip(text, kTipSeconds, kTipFadeSeconds);
}

// A tap whose request could not go out says so, whatever the feature does with the failure: nothing reached the server,
// so nothing was done or taken.
void ServerConnector::SendFailed(int16_t /*msgId*/) {
  const int64_t now = Clock::UnixMilliseconds();
  if (notSentToldAt_ >= 0 && now - notSentToldAt_ < kNotSentToldEvery) return;
  notSentToldAt_ = now;
  setup_.ShowTip(setup_.ToLanguage(kWaitingToReconnect), kTipSeconds, kTipFadeSeconds);
}

}  // namespace game
