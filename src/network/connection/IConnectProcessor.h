#pragma once

#include "common/Prelude.h"

namespace game {

enum class ServerState { Idle = 0, Connecting = 1, InVerification = 2, Verified = 3, WaitForReconnect = 4 };

class IConnectProcessor : public Object {
 public:
  virtual game::ServerState ServerState() const = 0;
  // Closes, then reconnects.
  virtual void Reset() = 0;
  // The server's clock at log-in, in milliseconds.
  virtual int64_t ConnectServerTime() const = 0;

  // Raised at every assignment, even of the state it already has.
  Event<game::ServerState> OnServerStateChanged;
};

}  // namespace game
