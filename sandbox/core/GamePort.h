#pragma once

#include <functional>

#include "sandbox/core/Prelude.h"

namespace sandbox {

// Throws for a message that has no id or does not fit a frame.
Bytes MakeFrame(MessageView message);

// The listening socket and its connections. It has no thread and never waits: everything happens inside Poll.
class GamePort {
 public:
  struct Handlers {
    // A failure closes that connection.
    std::function<void(int connection, ByteView packet)> onPacket;
    std::function<void(int connection)> onClosed;
  };

  // On loopback. Number 0 takes a free port. Throws IoError.
  GamePort(uint16_t number, Handlers handlers);
  ~GamePort();

  uint16_t Number() const;
  // While it is off, connects are refused and the number stays reserved.
  void SetListening(bool listening);

  // Accepts, reads and writes whatever is ready, and tells whether anything was.
  bool Poll();
  void Send(int connection, ByteView bytes);
  // Takes effect in the next Poll, after what was sent before.
  void CloseAll();

  int ConnectionCount() const;
  // Whether that connection is there and not closing.
  bool IsOpen(int connection) const;
  // Whether a connect waits to be accepted, or bytes are on their way either way between this port and a client of
  // this process, or a connection waits to be closed: the next Poll has something to do, or soon will.
  bool HasUndelivered() const;
  uint64_t BytesReceived() const;
  uint64_t BytesSent() const;

 private:
  struct Sockets;
  std::unique_ptr<Sockets> sockets_;
};

}  // namespace sandbox
