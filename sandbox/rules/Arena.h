#pragma once

#include <string>

#include "protocol/army/Armies.h"
#include "sandbox/core/Player.h"
#include "sandbox/rules/BattleSimulator.h"

namespace sandbox {

// A place of the arena's ladder: the made-up lord who holds it, or the player.
struct ArenaPlace {
  int32_t rank = 0;
  int64_t id = 0;  // the lord's id as the arena's requests name it, or the player's
  std::string name;
  std::string head;
  int32_t power = 0;
  int32_t level = 0;
  bool player = false;
};

// The arena's first places, best first, the player among them where he stands: the order that its leaderboard and
// its worship list show.
List<ArenaPlace> ArenaLeaders(Player& player, int32_t count);
// The army that a made-up lord of the arena fights with, by the id that the arena's requests name him by: the side
// that the battle takes, its groups as a lord's army holds them, and their power, which is his card's.
struct ArenaArmy {
  SimSide side;
  List<Ptr<GroupInfo>> groups;
  int64_t power = 0;
};
ArenaArmy ArenaOpponent(Player& player, int64_t id);
// The player's place on the arena's ladder, the rank that the arena's window shows.
int32_t ArenaRank(Player& player);

}  // namespace sandbox
