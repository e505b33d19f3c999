#include "city/buildings/MainCityBuilding.h"

#include "city/overview/OverviewWindow.h"
#include "city/windows/HeroDispatchWindow.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(MainCityBuilding, CityBuildBase);

// The city stays shown under the posts and under the overview.
void MainCityBuilding::FunctionBtnClick_3() { UIManager::Instance().OpenWindow<HeroDispatchWindow>(kPopUp); }

void MainCityBuilding::FunctionBtnClick_4() {
  UIManager::Instance().OpenWindow<OverviewWindow>([](const Ref<OverviewWindow>& window) { window->MainGate(); },
                                                   kPopUp);
}

}  // namespace game
