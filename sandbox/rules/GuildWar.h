#pragma once

#include "protocol/guild/Membership.h"
#include "sandbox/core/Player.h"

namespace sandbox {

// The guild's treasury as the player sees it: the guild's stock, the player's salary and when it comes again, and
// the cities the guild holds.
SC_GangHouse Treasury(Player& player);

}  // namespace sandbox
