#include "city/buildings/SoldierCampBuilding.h"

#include "city/troops/window/SoldierCampWindow.h"
#include "city/ui/TipProgress.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"

namespace game {

COMPONENT(SoldierCampBuilding, CityBuildBase);

void SoldierCampBuilding::SetTipProgressBehavior() {
  CityBuildBase::SetTipProgressBehavior();
  behavior_Working = New<TipProgressTrainSodier>(landId);
}

void SoldierCampBuilding::FunctionBtnClick_3() {
  // The main city's camp on this land: no camp level, no second city.
  const int32_t land = landId;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SoldierCampWindow>(kFullScreen))
    window->Set(land, static_cast<int>(UIUtils::GetSoldierTypeByLandId(land)), true, -1, {}, 0);
}

}  // namespace game
