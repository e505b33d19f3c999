#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// Gives the role that hero, or pushes it again when the role has it.
void AddHero(Player& player, int heroId);

}  // namespace sandbox
