#pragma once

#include <vector>

#include "sandbox/core/Player.h"
#include "sandbox/rules/BattleSimulator.h"

namespace sandbox {

// Fights a battle of the player's at once and invites the client to watch it (`SC_ReadyJoinBattle`); its ticks follow
// once the client is ready. A monster attack from the map and a team battle end here. `lose` and `repeat` are tick
// orders that the stream leaves out once or sends twice (0: none), as a poor line would.
void StartBattle(Player& player, const std::vector<SimSide>& sides, int battleType, int lose = 0, int repeat = 0);

// A sample battle kept as a record of that name without being watched, as a report's engagement names one.
void KeepRecord(Player& player, const std::string& name);

// The player's side of a sample battle, and the bandits it meets.
std::vector<SimSide> SampleArmies(Player& player);

}  // namespace sandbox
