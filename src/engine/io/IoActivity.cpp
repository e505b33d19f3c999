#include "engine/io/IoActivity.h"

#include <thread>

#include "engine/io/detail/Activity.h"

namespace engine {

io_detail::Counters io_detail::counters;

namespace IoActivity {

bool WaitUntilIdle(const std::function<int()>& heldRequests, std::chrono::milliseconds patience) {
  const auto limit = std::chrono::steady_clock::now() + patience;
  while (true) {
    // A handler that ran during the look may have started work where we had looked already.
    const Totals before = GetTotals();
    if (io_detail::SocketsAreIdle() && io_detail::HttpIsIdle(heldRequests ? heldRequests() : 0) &&
        GetTotals() == before) {
      return true;
    }
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

Totals GetTotals() {
  using io_detail::counters;
  return {counters.completions, counters.tcpBytesSent, counters.tcpBytesReceived};
}

}  // namespace IoActivity
}  // namespace engine
