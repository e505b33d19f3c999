#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// Lengthens common buff `buffId` by `seconds` (it starts now when it is not running) and pushes the list.
void GiveCommonBuff(Player& player, int buffId, int64_t seconds);

// Whether common buff `buffId` runs now.
bool CommonBuffRunning(Player& player, int buffId);

// Ends common buff `buffId` now, if it runs, and pushes the list.
void EndCommonBuff(Player& player, int buffId);

// The buff that shields a lord's city from other lords: a city under it is not attacked, scouted or rallied on.
inline constexpr int kProtectionBuff = 1013;

// A lord who acts against another lord (a scout or an attack sent to his city) gives up his own protection.
inline void ActAgainstLord(Player& player) { EndCommonBuff(player, kProtectionBuff); }

}  // namespace sandbox
