#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// What the technologies researched add to the lord's power: each level's own share, summed up to the level held.
int64_t ResearchPower(Player& player);

// What the lord's soldiers add to the power, idle and in the armies and the wall's teams, at each kind's `Power`.
int64_t TroopsPower(Player& player);

// What the lord's heroes add to the power: each one's own.
int64_t HeroesPower(Player& player);

// Counts the lord's power from the buildings, the research, the soldiers and the heroes, and pushes it. It is pushed
// by itself too, before anything else that a request or a job sends, whenever it has changed.
void SendPower(Player& player);

}  // namespace sandbox
