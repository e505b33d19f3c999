/*
 * Handles two function buttons of a city building: one calls into the hot-update code to open a
 * wiki group, the other opens the soldier promotion window as a pop-up.
 */
#include "army/DrillGroundOfCity.h"

#include "city/troops/window/SoldierUpgradeWindow.h"
#include "engine/scene/Reflect.h"
#include "hotfix/HotMgr.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(DrillGroundOfCity, CityBuildBase);

namespace {
constexpr TextId kArmyGuideGroup{11089};
}  // namespace

void DrillGroundOfCity::FunctionBtnClick_3() {
  const hotfix::Domain domain = HotMgr::Appdomain();
  // Without the update's guide the entry does nothing.
  if (!domain.Has("hot.HotUtils", "OpenWikiByGroupName")) return;
  // The method is found by name, so these strings must match the ones tested above.
  domain.Invoke("hot.HotUtils", "OpenWikiByGroupName", ToLanguage(kArmyGuideGroup));
}

void DrillGroundOfCity::FunctionBtnClick_4() { UIManager::Instance().OpenWindow<SoldierUpgradeWindow>(kPopUp); }

}  // namespace game
