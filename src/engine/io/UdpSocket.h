#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/io/Bytes.h"
#include "engine/io/IpAddress.h"
#include "engine/io/SocketStatus.h"

namespace engine {

struct Datagram {
  Endpoint sender;
  Bytes data;
};

/// Threads, handlers and closing are as for `TcpSocket`.
class UdpSocket {
 public:
  using Handler = std::function<void(SocketStatus)>;
  using ReceiveHandler = std::function<void(SocketStatus, Datagram)>;

  /// By default any free IPv4 port. Throws `IoError` when the port cannot be had.
  explicit UdpSocket(Endpoint local = {});
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket();  ///< closes

  std::uint16_t LocalPort() const;

  void Send(Endpoint remote, Bytes data, Handler done = {});
  /// One receive at a time. Ends with "TimedOut" after `timeout` on `Clock::Steady`; zero is no limit.
  void Receive(std::chrono::milliseconds timeout, ReceiveHandler done);

  void Close();

 private:
  class Port;
  std::shared_ptr<Port> port_;
};

}  // namespace engine
