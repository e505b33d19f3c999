#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// The role's events count days that turn at midnight, as the daily limits do: the first is the day the role was made,
// whatever its hour, and an event of N days ends at the N-th midnight after it.

// The midnight that began the role's first day.
inline int64_t FirstDay(Player& player) { return player.Data().CreateTime / kDay * kDay; }

// Today's number among the role's days, 1 on the day it was made.
inline int RoleDay(Player& player) { return static_cast<int>(Today() - player.Data().CreateTime / kDay) + 1; }

// The rank races run for the role's first week; the activity that opens one ends with it.
inline constexpr int64_t kRaceLength = 7 * kDay;
inline int64_t RacesEnd(Player& player) { return FirstDay(player) + kRaceLength; }

}  // namespace sandbox
