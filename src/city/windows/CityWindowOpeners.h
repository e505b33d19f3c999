#pragma once

#include "common/Prelude.h"

namespace engine {
class Node;
}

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
/// The camp window on the last camp that trains, else on the first camp; nothing without a camp.
void GotoSoldierCamp();
/// The hospital window over the one below, which stays hidden behind it.
void GotoHospital();
/// For the tutorial: the open upgrade window's free instant button while its instant group shows without a price,
/// otherwise its upgrade button; none while the window is not open.
Ref<Node> GetSpeedUpWindowBtn();

}  // namespace game::UIUtils
