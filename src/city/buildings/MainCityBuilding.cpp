#include "city/buildings/MainCityBuilding.h"

#include "city/windows/HeroDispatchWindow.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(MainCityBuilding, CityBuildBase);

// The city stays shown under the posts.
void MainCityBuilding::FunctionBtnClick_3() { UIManager::Instance().OpenWindow<HeroDispatchWindow>(kPopUp); }

void MainCityBuilding::FunctionBtnClick_4() {
  // TODO(city): open OverviewWindow over the city and call its MainGate.
}

}  // namespace game
