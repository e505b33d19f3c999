/*
 * Opens a full-screen window for each of two building buttons: button 3 opens the card draw and
 * calls its Show if a window came back, button 4 just opens the hero party.
 */
#include "heroes/recruit/BarCityBuilding.h"

#include "engine/scene/Reflect.h"
#include "heroes/recruit/HeroPartyWindow.h"
#include "heroes/recruit/RoleCardWindow.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(BarCityBuilding, CityBuildBase);

void BarCityBuilding::FunctionBtnClick_3() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RoleCardWindow>(kFullScreen)) window->Show();
}

void BarCityBuilding::FunctionBtnClick_4() { UIManager::Instance().OpenWindow<HeroPartyWindow>(kFullScreen); }

}  // namespace game
