/*
 * Makes the college's working tip follow the research under way and its third function button open
 * the research window on its general view.
 */
#include "city/research/CityBuildScience.h"

#include "city/research/ScienceWindow.h"
#include "city/research/TipProgressScience.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(CityBuildScience, CityBuildBase);

void CityBuildScience::SetTipProgressBehavior() {
  // The base goes first, so the assignment below has the last word on `behavior_Working`.
  CityBuildBase::SetTipProgressBehavior();
  behavior_Working = New<TipProgressScience>(this);
}

void CityBuildScience::FunctionBtnClick_3() {
  UIManager::Instance().OpenWindow<ScienceWindow>([](Ref<ScienceWindow> window) { window->ShowData(); }, kFullScreen);
}

}  // namespace game
