#pragma once

#include <atomic>
#include <cstdint>

/// What the sockets and the web client tell `IoActivity`.
namespace engine::io_detail {

struct Counters {
  std::atomic<std::uint64_t> completions;
  std::atomic<std::uint64_t> tcpBytesSent;
  std::atomic<std::uint64_t> tcpBytesReceived;
};
extern Counters counters;

/// Both also set off the time-outs that are due.
bool SocketsAreIdle();
bool HttpIsIdle(int heldRequests);

}  // namespace engine::io_detail
