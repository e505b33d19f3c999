#pragma once

#include "protocol/city/Queues.h"
#include "sandbox/Rules.h"

namespace sandbox {

// Every queue slot and every job that holds one: building upgrades, the research under way, training batches and
// the own armies out on the map.
SC_Queues Queues(Player& player);

// The research under way as a job of the research queue, null when none runs.
Ptr<Queue> ResearchQueue(Player& player);

}  // namespace sandbox
