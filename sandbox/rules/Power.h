#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// What the technologies researched add to the lord's power: each level's own share, summed up to the level held.
int64_t ResearchPower(Player& player);

// Counts the lord's power from the buildings and the research, and pushes it.
void SendPower(Player& player);

}  // namespace sandbox
