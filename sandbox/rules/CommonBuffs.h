#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// Lengthens common buff `buffId` by `seconds` (it starts now when it is not running) and pushes the list.
void GiveCommonBuff(Player& player, int buffId, int64_t seconds);

}  // namespace sandbox
