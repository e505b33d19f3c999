#pragma once

#include <cstdint>

#include "engine/core/List.h"

// What an empty plot's choice list offers, read by the plot's window and by the stand-in's gate alike: the types of
// the plot's row when it names more than one (a plot of one type offers no choice), each open once the building that
// its row waits for stands at the row's level.
namespace game::building_choice {

// The plot's list, from its row of the plot table.
template <class SpaceRow>
engine::List<int32_t> ChoiceOf(const SpaceRow& row) {
  if (row.CanBuildID.Count() < 2) return {};
  return engine::List<int32_t>(row.CanBuildID.begin(), row.CanBuildID.end());
}

// Whether a type's row (of the building table) is open, `levelOf(type)` being the level of the highest building of a
// type that the lord holds, 0 for none.
template <class BuildingRow, class LevelOf>
bool Unlocked(const BuildingRow& row, const LevelOf& levelOf) {
  return row.UnlockNeedBuildingID <= 0 || levelOf(row.UnlockNeedBuildingID) >= row.UnlockValue;
}

}  // namespace game::building_choice
