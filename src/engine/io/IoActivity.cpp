/*
 * Finds out whether the network has come to rest by asking the sockets and the web client again
 * and again, until they report idle while no counter moved, or the patience runs out. It also
 * defines the counters behind the totals, to which finished web requests add.
 */
#include "engine/io/IoActivity.h"

#include <thread>

#include "engine/io/detail/Activity.h"

namespace engine {

io_detail::Counters io_detail::counters;

namespace IoActivity {

static bool WaitUntil(const std::function<bool()>& isIdle, std::chrono::milliseconds patience) {
  const auto limit = std::chrono::steady_clock::now() + patience;
  while (true) {
    // A handler that ran during the look may have started work where we had looked already.
    const Totals before = GetTotals();
    if (isIdle() && GetTotals() == before) return true;
    // Tested after the look, so even a patience of zero gets one full look.
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

bool WaitUntilIdle(const std::function<int()>& heldRequests, std::chrono::milliseconds patience) {
  return WaitUntil(
      [&] { return io_detail::SocketsAreIdle() && io_detail::HttpIsIdle(heldRequests ? heldRequests() : 0); },
      patience);
}

bool WaitUntilSocketsIdle(std::chrono::milliseconds patience) { return WaitUntil(io_detail::SocketsAreIdle, patience); }

Totals GetTotals() {
  using io_detail::counters;
  return {counters.completions, counters.tcpBytesSent, counters.tcpBytesReceived};
}

}  // namespace IoActivity
}  // namespace engine
