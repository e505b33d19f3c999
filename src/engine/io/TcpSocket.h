#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/io/Bytes.h"
#include "engine/io/IpAddress.h"
#include "engine/io/SocketStatus.h"

namespace engine {

/// One outgoing TCP connection; make a new socket for each attempt. Every operation may be called on any thread,
/// handlers included. Handlers run on the I/O thread, one at a time, and never inside the call that started them.
/// Every operation but `IsConnected` waits for a running handler: do not call one while holding a lock that a handler
/// takes.
class TcpSocket {
 public:
  struct Options {
    bool noDelay = true;
    /// Longest that a send may make no headway, on `Clock::Steady`; zero is no limit.
    std::chrono::milliseconds sendTimeout{0};
  };
  using Handler = std::function<void(SocketStatus)>;
  /// A count of 0 with an ok status is the peer's orderly close.
  using ReceiveHandler = std::function<void(SocketStatus, std::size_t count)>;

  TcpSocket();
  explicit TcpSocket(Options options);
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;
  ~TcpSocket();  ///< closes

  void Connect(Endpoint remote, Handler done);
  bool IsConnected() const;

  /// Sends are whole and in order. Not connected is a failure that goes to the handler like any other.
  void Send(Bytes data, Handler done = {});
  /// `size` zero bytes to fill and send. The socket keeps a few small buffers whose sends went out and hands them out
  /// again here, so a steady rhythm of sends stops allocating.
  Bytes Buffer(std::size_t size);
  /// One receive at a time. The buffer must last until the handler runs or the socket is closed.
  void Receive(std::span<std::uint8_t> buffer, ReceiveHandler done);

  /// Once this returns no handler is running or will run, and the buffer is left alone, so handlers may capture their
  /// owner. What was handed to `Send` before still goes out, as far as the system takes it without waiting.
  void Close();

 private:
  class Connection;
  std::shared_ptr<Connection> connection_;
};

}  // namespace engine
