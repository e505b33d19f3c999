#pragma once

#include <optional>

#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/worldmap/Rallies.h"
#include "sandbox/core/Player.h"

namespace sandbox {

// The guild's treasury as the player sees it: the guild's stock, the player's salary and when it comes again, and
// the cities the guild holds.
SC_GangHouse Treasury(Player& player);

// The fortress of the guild that the lord serves, as its panel shows it: one for all the members of a guild that
// accounts of this world founded, the lord's own record of it for a stand-in's guild.
SC_GangCastlePanel& GuildFortress(Player& player);

// The rally on its way to its target, taken from those marching as it arrives (rules/Marches.cpp fights it); none
// when it has already fought.
Ptr<SC_MassInfo> TakeMarchingRally(Player& player, int64_t massId);
// The player's army leaves a rally that still gathers: the player's entry goes, and a rally that the player leads is
// called off (rules/Marches.cpp brings the armies home).
void LeaveRally(Player& player, int64_t massId);
// The player has left the guild: its rallies that still gather are no longer the player's (the player's armies in them
// come home), and the next guild's mates open a rally of their own.
void GuildLeft(Player& player);
// A stand-in member has left the guild: the rallies that they lead are called off (the player's armies in them come
// home), and their armies leave the others.
void MateLeft(Player& player, int64_t mateId);
// The city of a guild mate who leads a rally still gathering, as the map draws it (MateCityAt): his entry of the
// rally and where his city stands; none without one.
struct MatesCity {
  Ptr<MassUnitInfo> mate;
  int32_t x = 0, y = 0;
};
std::optional<MatesCity> RallyLeadersCity(Player& player);
// The mates open their rally on the warcamp nearest the lord's city, as the battle list finds it, unless one of theirs
// still gathers.
void SeedMatesRally(Player& player);
// The player's entry among those who answer a rally or a call for help: the army's own power and how it set out, and
// when it arrives.
Ptr<MassUnitInfo> ArmyEntry(Player& player, int32_t army, int64_t arrives);
// A speed-up of an army waiting for the rally: its gathering ends that much sooner, not before now. The new end, or 0
// for a rally that no longer gathers.
int64_t HastenRally(Player& player, int64_t massId, int64_t cut);

}  // namespace sandbox
