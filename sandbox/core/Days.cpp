// The day's change. A day turns for a lord by one path, whether he is online across its midnight or away over it: at
// its midnight while he is online the core raises NewDay, and a lord who was away raises it as he comes back, once
// for the day he comes back on, however many midnights passed meanwhile. Every Player::Daily state the lord has starts
// anew here, before NewDay's listeners and before any request of the day reads it.

#include "sandbox/Rules.h"

namespace sandbox {
namespace {

void WaitForMidnight(Player& player) { player.StartTimer(kNewDayJob, 0, (Today() + 1) * kDay); }

}  // namespace

SANDBOX_RULES(Days) {
  rules.OnLogin(WaitForMidnight, Order::First);
  rules.OnTimer(std::string(kNewDayJob), [](Player& player, int64_t) {
    WaitForMidnight(player);
    // A midnight that a later one followed while the lord was away is no day of his: the last one turns his day.
    if (ClockToday() != Today()) return;
    for (const auto startAnew : DailyKinds()) startAnew(player);
    player.Raise(NewDay{});
  });
}

}  // namespace sandbox
