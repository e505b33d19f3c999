#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// Gives the role that hero, or pushes it again when the role has it.
void AddHero(Player& player, int heroId);
// The row's attributes at the hero's level, growing a tenth a level, the power they make and the troops it leads.
// Experience, loyalty and the rest stay.
void SetLevelAttributes(HeroInfoOne& hero);

}  // namespace sandbox
