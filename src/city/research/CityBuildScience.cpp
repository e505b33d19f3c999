#include "city/research/CityBuildScience.h"

#include "city/research/ScienceWindow.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(CityBuildScience, CityBuildBase);

// TODO(city): SetTipProgressBehavior adds a TipProgressScience as the college's work behaviour.
void CityBuildScience::FunctionBtnClick_3() {
  UIManager::Instance().OpenWindow<ScienceWindow>([](Ref<ScienceWindow> window) { window->ShowData(); }, kFullScreen);
}

}  // namespace game
