#pragma once

#include <cstdint>

namespace game {

/// The gold item: the currency that buys, finishes and unlocks. Its row is item 10 of the item table.
inline constexpr int32_t kGold = 10;

}  // namespace game
