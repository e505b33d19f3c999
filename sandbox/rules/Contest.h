#pragma once

#include "protocol/guild/Records.h"
#include "sandbox/core/Player.h"

namespace sandbox {

// The great cities that the player holds with the guild, as the guild's treasury lists them: each with the award that
// a claim of it (`CS_CityAward`) pays and the time it is ready.
List<Ptr<GangHouseCity>> GuildCities(Player& player);
// How many cities the player holds, on either tab of his cities' list.
int32_t HeldCityCount(Player& player);
// What those cities score together, by their rows' `Score`.
int32_t GuildCityScore(Player& player);

}  // namespace sandbox
