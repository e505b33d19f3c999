#pragma once

#include "network/connection/IConnectProcessor.h"
#include "network/connection/ServerTime.h"

namespace game {

class IPersistentSolution;
class MessageProcessor;
class Timer;

// Pings while the connection is verified, resets it when a ping goes unanswered, and keeps the server clock.
class PingProcessor : public Object {
 public:
  static constexpr int OfflineValue = -1;

  PingProcessor(Ptr<IPersistentSolution> networkSolution, Ptr<MessageProcessor> messageProcessor,
                Ptr<IConnectProcessor> connectProcessor);
  ~PingProcessor() override;

  void Start();
  void Stop();
  void Send();

  // The last round trip in milliseconds, or OfflineValue.
  int PingValue() const;
  game::ServerTime& ServerTime();

 private:
  Task<> SendPing();
  void OnPingTimeout();
  void OnOnServerStateChanged(ServerState state);

  Ptr<IPersistentSolution> networkSolution_;
  Ptr<MessageProcessor> messageProcessor_;
  Ptr<IConnectProcessor> connectProcessor_;
  Ptr<Timer> timer_;
  game::ServerTime serverTime_;
  int pingValue_ = OfflineValue;
  bool pingSwitch_ = false;
};

}  // namespace game
