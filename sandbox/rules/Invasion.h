#pragma once

#include <cstdint>

namespace sandbox {

class Player;

/// Leaves the player inside counter-attack `instance` (0 ends it), as a reconnect at the next log-in finds it.
void SetCounterAttack(Player& player, int32_t instance);

}  // namespace sandbox
