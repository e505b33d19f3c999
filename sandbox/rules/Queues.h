#pragma once

#include "protocol/city/Queues.h"
#include "sandbox/Rules.h"

namespace sandbox {

// Every queue slot and every job that holds one: building upgrades, the research under way, training batches and
// the own armies out on the map.
SC_Queues Queues(Player& player);

// The armies away on a job that the map draws no march for, each holding its army slot: guarding the lord's cart or
// exploring the ruins (rules/Escort.cpp), and standing in a team against a world boss (rules/Teams.cpp).
List<Ptr<Queue>> ErrandQueues(Player& player);
List<Ptr<Queue>> TeamQueues(Player& player);
// The army riding with a guild caravan on the road, until the caravan is home (rules/GuildCaravan.cpp).
List<Ptr<Queue>> CaravanQueues(Player& player);

// Opens the timed building queue until then, or leaves it open longer where it was bought for longer; pushes the
// queues.
void OpenTimedQueue(Player& player, int64_t until);

// Takes seconds off a building's running upgrade, as a guild mate's help does, and pushes the building and the
// queues; false when the building is not being raised.
bool HelpUpgrade(Player& player, int32_t land, int64_t seconds);

// The research under way as a job of the research queue, null when none runs.
Ptr<Queue> ResearchQueue(Player& player);

}  // namespace sandbox
