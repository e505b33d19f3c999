#pragma once

#include <cstdint>

// The tavern's muster of five heroes, as the lord's record tells its state (`TiggerVisitState`): the tavern's cards
// open once the muster is taken, and until then the tavern shows the muster instead.
namespace game::muster {

inline constexpr int32_t kNotDealt = 0, kDealt = 1, kTaken = 2;

}  // namespace game::muster
