/*
 * Registers the prison building and makes its third function button open the captives' window at
 * full screen.
 */
#include "court/captive/CaptiveBuilding.h"

#include "court/captive/CaptiveWindow.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(CaptiveBuilding, CityBuildBase);

void CaptiveBuilding::FunctionBtnClick_3() { UIManager::Instance().OpenWindow<CaptiveWindow>(kFullScreen); }

}  // namespace game
