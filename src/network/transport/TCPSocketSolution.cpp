#include "network/transport/TCPSocketSolution.h"

#include "common/flow/MainThreadSynchronizer.h"
#include "common/net/NetBufferExtension.h"
#include "engine/io/TcpSocket.h"

namespace game {
namespace {

constexpr std::chrono::milliseconds kSendTimeout{3000};

}  // namespace

TCPSocketSolution::TCPSocketSolution(std::string tag, bool hideServerInfo)
    : hideServerInfo_(hideServerInfo), buff_(tag, [this](ByteView packet) { OnWholePacketDataReceived(packet); }) {
  Tag = std::move(tag);
}

TCPSocketSolution::~TCPSocketSolution() { DestroySocket(); }

Bytes TCPSocketSolution::CreateRawPacket(int& offset, int packageLength) const {
  const int length = packageLength + TCPSocketBuffer::HeaderBytesCount;
  // The socket's sent frames are reused, so the heartbeat's frame is no allocation.
  Bytes frame = socket_ ? socket_->Buffer(length) : Bytes(length);
  NetBufferExtension::WriteInt32(frame, offset, length);
  return frame;
}

bool TCPSocketSolution::Send(Bytes frame) {
  if (!IsConnected()) return false;
  // Small enough to be held without an allocation, as every heartbeat sends one. A connection made since has put
  // this one's socket away already.
  socket_->Send(std::move(frame), [this, generation = generation_](SocketStatus status) {
    if (!status.Ok() && generation == generation_ && socket_) Lose(Link{socket_.get(), generation}, status.Text());
  });
  return true;
}

bool TCPSocketSolution::IsConnected() const { return socket_ && socket_->IsConnected(); }

int TCPSocketSolution::ReceivingLink() const { return receiving_; }

// A server's close leaves the generation as it is: what came before it, a kick-out's reason say, is still dispatched.
bool TCPSocketSolution::IsCurrentLink(int link) const { return link == generation_; }

std::string TCPSocketSolution::ToString() const {
  return hideServerInfo_ ? "tcp socket" : fmt::format("tcp socket {}:{}", CurServerAddress, CurPort);
}

void TCPSocketSolution::_Connect(const std::string& address, int port) {
  DestroySocket();
  if (!std::in_range<uint16_t>(port)) throw ArgumentError(fmt::format("There is no port {}.", port));
  const Endpoint remote{IpAddress::Parse(address), static_cast<uint16_t>(port)};
  CurServerAddress = address;
  CurPort = port;

  socket_ = std::make_unique<TcpSocket>(TcpSocket::Options{.noDelay = true, .sendTimeout = kSendTimeout});
  socket_->Connect(remote,
                   [this, link = Link{socket_.get(), generation_}](SocketStatus status) { OnConnected(link, status); });
}

void TCPSocketSolution::_DisConnect() { DestroySocket(); }

// Closing waits for a running handler and lets no other start, which is why the handlers need no lock of ours.
void TCPSocketSolution::DestroySocket() {
  if (socket_) socket_->Close();
  socket_ = nullptr;
  ++generation_;
}

void TCPSocketSolution::OnConnected(Link link, SocketStatus status) {
  if (status.Ok()) {
    buff_.Reset();
    Receive(link);
    PostIfCurrent(link, [this] { OnCreateConnectionSuccess(); });
    return;
  }
  link.socket->Close();
  PostIfCurrent(link, [this, status] {
    OnConnectError.Raise(status.Name() + ": " + status.Text());
    OnCreateConnectionFailed(std::make_exception_ptr(IoError(status.Text())));
  });
}

void TCPSocketSolution::Receive(Link link) {
  link.socket->Receive(buff_.FreeSpace(),
                       [this, link](SocketStatus status, size_t count) { KeepConnect(link, status, count); });
}

void TCPSocketSolution::KeepConnect(Link link, SocketStatus status, size_t count) {
  if (!status.Ok() || count == 0) return Lose(link, status.Name());
  try {
    receiving_ = link.generation;
    buff_.OnReceived(count);
  } catch (const std::exception& error) {
    std::string reason = error.what();
    PostIfCurrent(link, [reason] { Log::Error(reason); });
    return Lose(link, std::move(reason));
  }
  Receive(link);
}

void TCPSocketSolution::OnWholePacketDataReceived(ByteView packet) const {
  for (const auto& handler : OnPacketDataReceived) handler(packet);
}

void TCPSocketSolution::Lose(Link link, std::string reason) {
  link.socket->Close();
  PostIfCurrent(link, [this, reason = std::move(reason)] { OnConnectionClosed.Raise(reason); });
}

void TCPSocketSolution::PostIfCurrent(Link link, std::function<void()> report) const {
  MainThreadSynchronizer::Dispatch([self = self_, generation = link.generation, report = std::move(report)] {
    if (self && self->generation_ == generation) report();
  });
}

}  // namespace game
