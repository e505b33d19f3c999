/*
 * Measures round trips and resets a connection that stops answering. The connect processor's state
 * drives it: Verified anchors the server clock and starts the repeating timer, and any other state
 * stops it. A tick that finds the line up launches SendPing, which waits for the reply and records
 * its delay, or on a timeout has the connection reset.
 */
#include "network/connection/PingProcessor.h"

#include "common/time/Timer.h"
#include "engine/io/Clock.h"
#include "network/connection/GameNetworkSetting.h"
#include "network/connection/MessageProcessor.h"
#include "network/transport/IPersistentSolution.h"
#include "network/transport/NetworkErrors.h"
#include "network/transport/NetworkLogger.h"
#include "protocol/app/Session.h"

namespace game {

PingProcessor::PingProcessor(Ptr<IPersistentSolution> networkSolution, Ptr<MessageProcessor> messageProcessor,
                             Ptr<IConnectProcessor> connectProcessor)
    : networkSolution_(std::move(networkSolution)),
      messageProcessor_(std::move(messageProcessor)),
      connectProcessor_(std::move(connectProcessor)),
      timer_(Timer::EndlessRepeat(GameNetworkSetting::Value().GetPingInternal(), {this, &PingProcessor::Send}, {},
                                  false)) {
  timer_->BindHost(this);
  connectProcessor_->OnServerStateChanged.Add(this, &PingProcessor::OnOnServerStateChanged);
}

PingProcessor::~PingProcessor() = default;

void PingProcessor::Start() {
  pingSwitch_ = true;
  timer_->Restart();
  // The first ping goes out at once instead of waiting for a tick; the switch has to be on by
  // then, since Send checks it.
  Send();
}

void PingProcessor::Stop() {
  pingSwitch_ = false;
  timer_->Pause();
}

void PingProcessor::Send() {
  if (pingSwitch_ && networkSolution_->IsConnected()) SendPing();
}

int PingProcessor::PingValue() const { return networkSolution_->IsConnected() ? pingValue_ : OfflineValue; }

ServerTime& PingProcessor::ServerTime() { return serverTime_; }

Task<> PingProcessor::SendPing() {
  const int64_t sendLocalTime = Clock::UnixMilliseconds();
  const CS_Ping ping{.SendTime = serverTime_.ClientTimeMillisecond(), .PingCostTime = PingValue()};
  try {
    co_await messageProcessor_->Send(ping, true).WithPromise(SC_Ping::kMsgId);
    // A ping sent at 5'000 and answered at 5'080 gives 80.
    pingValue_ = static_cast<int>(Clock::UnixMilliseconds() - sendLocalTime);
    serverTime_.SetTime(ping.SendTime + pingValue_);
  } catch (const Timeout&) {
    // A ping sent before Stop can time out after it, and must not reset the connection then.
    if (pingSwitch_) OnPingTimeout();
  } catch (const Error&) {
    // Not sent, or superseded by the next ping: that one will tell.
  }
}

void PingProcessor::OnPingTimeout() {
  pingValue_ = OfflineValue;
  NetworkLogger::Log(networkSolution_->Tag, "Ping timeout!");
  if (connectProcessor_->ServerState() == ServerState::Verified) connectProcessor_->Reset();
}

void PingProcessor::OnOnServerStateChanged(ServerState state) {
  if (state != ServerState::Verified) return Stop();
  // The clock is set first because Start pings at once, and the ping carries a reading of it.
  serverTime_.SetTime(connectProcessor_->ConnectServerTime());
  Start();
}

}  // namespace game
