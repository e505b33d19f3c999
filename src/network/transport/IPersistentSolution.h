#pragma once

#include <functional>

#include "common/Prelude.h"
#include "engine/io/Bytes.h"

namespace game {

// Carries packets, each a message id and a body, to a server and back.
class INetworkSolution : public Object {
 public:
  // A frame with room for `packageLength` bytes. `offset` is moved to where they go.
  virtual Bytes CreateRawPacket(int& offset, int packageLength) const = 0;
  // False when there is no connection.
  virtual bool Send(Bytes frame) = 0;
  virtual std::string ToString() const = 0;

  // Which connection the packet being delivered came on: asked inside a packet handler, on the I/O thread.
  virtual int ReceivingLink() const = 0;
  // Whether that connection is still the one in use, or was since closed or replaced by the client: asked on the main
  // thread, where what it had already delivered is dispatched.
  virtual bool IsCurrentLink(int link) const = 0;

  // The connection's name in the log.
  std::string Tag;
  // Called on the I/O thread with bytes that last only for the call; a failure closes the connection.
  // Add to it before the first connect.
  std::vector<std::function<void(ByteView packet)>> OnPacketDataReceived;
};

class IPersistentSolution : public INetworkSolution {
 public:
  // Fails with the connect error, a Timeout, or an OperationOverride when a later Connect or DisConnect ends it.
  virtual Task<> Connect(const std::string& address, int port) = 0;
  // Raises no OnConnectionClosed.
  virtual void DisConnect() = 0;
  virtual bool IsConnected() const = 0;

  // Both are raised on the main thread, with the reason.
  Event<const std::string&> OnConnectionClosed;
  Event<const std::string&> OnConnectError;
};

}  // namespace game
