// The day's change. At each midnight while the lord is online the core raises NewDay; a feature's Player::Daily state
// starts again by itself on the day's first use, also for a lord who comes back on a later day.

#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr std::string_view kNewDayJob = "day";

void WaitForMidnight(Player& player) { player.StartTimer(kNewDayJob, 0, (Today() + 1) * kDay); }

}  // namespace

SANDBOX_RULES(Days) {
  rules.OnLogin(WaitForMidnight, Order::First);
  rules.OnTimer(std::string(kNewDayJob), [](Player& player, int64_t) {
    WaitForMidnight(player);
    player.Raise(NewDay{});
  });
}

}  // namespace sandbox
