#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// Adds VIP points, which may raise the VIP level, and pushes the new VIP record.
void AddVipPoints(Player& player, int64_t points);

}  // namespace sandbox
