#pragma once

#include "common/Prelude.h"

namespace game {
class CityBuildBase;
class CityBuilding;
}  // namespace game

// The jumps that lead to a building's windows: its details, its upgrade, or the speed-up of the upgrade under way.
namespace game::UIUtils {

void OpenBuildingDetailWindow(int32_t buidingID, Ref<CityBuildBase> building);
/// The upgrade window, hiding the one below; while the building upgrades, the speed-up window of its upgrade, or
/// nothing when the city scene has no object for it.
void OpenBuildingLevelUpWindow(Ptr<CityBuilding> building);
/// The last building of that configuration row, in the manager's order.
void OpenMaxLevelBuildingLeveupWindow(int32_t buildingConfigID);
/// The lowest building that can still be raised; tip 10596 when there is none.
void GoBuildLevelUpWindow();
Ptr<CityBuilding> GetMinOrMaxLevelLandData(bool isMin, bool isLevelMaxIgnore);

}  // namespace game::UIUtils
