#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

/// Lets a test wait for the network without sleeping.
namespace engine::IoActivity {

/// Blocks until the I/O threads have nothing left to do: every connect, send and web request has ended, every time-out
/// due on `Clock::Steady` has fired, all that has arrived has gone to a waiting receive, and the handlers have
/// returned. What they posted to the main thread then runs with the next frame. Waiting for a peer to speak counts as
/// idle.
///
/// `heldRequests` tells how many web requests a server is leaving unanswered on purpose; it is asked repeatedly.
/// False when `patience` (real time) runs out first.
bool WaitUntilIdle(const std::function<int()>& heldRequests = {},
                   std::chrono::milliseconds patience = std::chrono::seconds(30));

/// The same for the sockets alone.
bool WaitUntilSocketsIdle(std::chrono::milliseconds patience);

/// Totals since the process began. A client and its server are both at rest when each is idle and each has received
/// what the other has sent; more simply, when `completions` stands still over one round of waiting for both.
struct Totals {
  std::uint64_t completions = 0;
  std::uint64_t tcpBytesSent = 0;
  std::uint64_t tcpBytesReceived = 0;

  bool operator==(const Totals&) const = default;
};
Totals GetTotals();

/// What one connected TCP socket of this process has sent and received, so that a server in the same process can tell
/// what is still on its way to or from it.
struct LinkTotals {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
};
/// The open, connected socket with these ports, if there is one.
std::optional<LinkTotals> TotalsOf(std::uint16_t localPort, std::uint16_t remotePort);

}  // namespace engine::IoActivity
