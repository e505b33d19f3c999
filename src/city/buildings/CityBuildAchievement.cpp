/*
 * Answers a tap that CityBuildBase passes on as the building's own action by opening
 * AchievementWindow full screen and calling ShowData in the callback that receives the window.
 */
#include "city/buildings/CityBuildAchievement.h"

#include "engine/scene/Reflect.h"
#include "events/honors/AchievementWindow.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(CityBuildAchievement, CityBuildBase);

void CityBuildAchievement::BuildingClick() {
  UIManager::Instance().OpenWindow<AchievementWindow>([](const Ref<AchievementWindow>& window) { window->ShowData(); },
                                                      kFullScreen);
}

}  // namespace game
