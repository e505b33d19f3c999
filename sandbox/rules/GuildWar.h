#pragma once

#include "protocol/guild/Membership.h"
#include "protocol/worldmap/Rallies.h"
#include "sandbox/core/Player.h"

namespace sandbox {

// The guild's treasury as the player sees it: the guild's stock, the player's salary and when it comes again, and
// the cities the guild holds.
SC_GangHouse Treasury(Player& player);

// The rally on its way to its target, taken from those marching as it arrives (rules/Marches.cpp fights it); none
// when it has already fought.
Ptr<SC_MassInfo> TakeMarchingRally(Player& player, int64_t massId);

}  // namespace sandbox
