/*
 * Opens the full-screen warehouse window from the building's own function and leaves all other
 * behaviour to the base class.
 */
#include "city/buildings/WarehouseBuilding.h"

#include "city/windows/WarehouseWindow.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(WarehouseBuilding, CityBuildBase);

void WarehouseBuilding::FunctionBtnClick_3() { UIManager::Instance().OpenWindow<WarehouseWindow>(kFullScreen); }

}  // namespace game
