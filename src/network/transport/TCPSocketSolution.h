#pragma once

#include "network/transport/BasePersistentSolution.h"
#include "network/transport/TCPSocketBuffer.h"

namespace engine {
class TcpSocket;
struct SocketStatus;
}  // namespace engine

namespace game {

// Frames over one TCP connection at a time. Its operations belong to the main thread.
class TCPSocketSolution final : public BasePersistentSolution {
 public:
  TCPSocketSolution(std::string tag, bool hideServerInfo);
  ~TCPSocketSolution() override;

  Bytes CreateRawPacket(int& offset, int packageLength) const override;
  bool Send(Bytes frame) override;
  bool IsConnected() const override;
  std::string ToString() const override;
  int ReceivingLink() const override;
  bool IsCurrentLink(int link) const override;

 private:
  // A socket and what its handlers, which run on the I/O thread, need to report back.
  struct Link {
    TcpSocket* socket;
    int generation;
  };

  void _Connect(const std::string& address, int port) override;
  void _DisConnect() override;
  void DestroySocket();

  // These run on the I/O thread.
  void OnConnected(Link link, SocketStatus status);
  void Receive(Link link);
  void KeepConnect(Link link, SocketStatus status, size_t count);
  void OnWholePacketDataReceived(ByteView packet) const;
  void Lose(Link link, std::string reason);
  void PostIfCurrent(Link link, std::function<void()> report) const;

  const bool hideServerInfo_;
  const Ref<TCPSocketSolution> self_ = this;
  TCPSocketBuffer buff_;  // Only the current socket's handlers touch it.
  std::unique_ptr<TcpSocket> socket_;
  int generation_ = 0;
  int receiving_ = 0;  // The generation whose frames are being delivered; only the current socket's handlers touch it.
};

}  // namespace game
