#pragma once

#include <cstdint>

// A county's garrison: its window shows each group's power-up up to a top that follows the lord's level, and the
// stand-in raises the groups no further.
namespace game::garrison {

inline constexpr int32_t kLevelsAboveTheLord = 10;

// The highest level that the garrison's groups reach by power-ups, for a lord of that level.
inline int32_t PowerUpTop(int32_t lordLevel) { return lordLevel + kLevelsAboveTheLord; }

}  // namespace game::garrison
