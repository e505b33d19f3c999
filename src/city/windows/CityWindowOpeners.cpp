/*
 * Takes the player from a building, a configuration id or nothing at all to the window that fits.
 * The upgrade routes meet in OpenBuildingLevelUpWindow, which looks at the building's state and
 * opens either the upgrade window or the speed-up menu. No state is kept here: buildings and camps
 * are read from GameDocument at each call, and a window that does not open is skipped without a
 * message.
 */
#include "city/windows/CityWindowOpeners.h"

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hospital/HospitalManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/speedup/BuildingUpLevelSpeedUpMenu.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/ui/CityCameraMoves.h"
#include "city/windows/BuildDetailsWindow.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "config/city/Buildings.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

constexpr TextId kNothingToUpgrade{10596};

}  // namespace

void OpenBuildingDetailWindow(int32_t buidingID, Ref<CityBuildBase> building) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<BuildDetailsWindow>(kPopUp)) {
    window->OpenBuildDescription(buidingID, std::move(building));
  }
}

void OpenBuildingLevelUpWindow(Ptr<CityBuilding> building) {
  // Null is accepted and opens nothing.
  if (!building) return;
  if (building->buildingState != BuildingState::BdstUpgrade) {
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<BuildLevelUpWindow>(kFullScreen)) {
      window->OpenBuildLevelupWindow(std::move(building));
    }
    return;
  }
  const auto scene = CitySceneManager::Instance();
  if (!scene) return;
  // The scene's objects are looked up by the building's own Id, not by the configuration id that
  // OpenMaxLevelBuildingLeveupWindow compares.
  if (const auto object = scene->cityBuildDic.Get(building->buildingData->Id))
    BuildingUpLevelSpeedUpMenu::OpenFor(object);
}

void OpenMaxLevelBuildingLeveupWindow(int32_t buildingConfigID) {
  Ptr<CityBuilding> found;
  for (const auto& [land, building] : GameDocument::Instance()->BuildingManager->CityBuildingDic) {
    const auto row = building->StaticData();
    // The loop runs on after a match, so a later one replaces an earlier one: with matches at the
    // second and fifth entries, the fifth is opened.
    if (row && row->Id == buildingConfigID) found = building;
  }
  if (!found) {
    Log::Error("建筑不存在或者未解锁");
    return;
  }
  OpenBuildingLevelUpWindow(found);
}

void GoBuildLevelUpWindow() {
  const auto building = GetMinOrMaxLevelLandData(true, true);
  if (!building) {
    SimpleTips(ToLanguage(kNothingToUpgrade));
    return;
  }
  // The camera is sent by building type, while the window gets the very building that was found.
  MoveCameraToBuild(building->buildingData->BuildingType);
  OpenBuildingLevelUpWindow(building);
}

Ptr<CityBuilding> GetMinOrMaxLevelLandData(bool isMin, bool isLevelMaxIgnore) {
  return GameDocument::Instance()->BuildingManager->GetMinOrMaxLevelLandData(isMin, isLevelMaxIgnore);
}

void GotoSoldierCamp() {
  List<SoldierCampChoice> camps;
  for (const auto& [land, camp] : GameDocument::Instance()->SoldierCampManager->SoldierCampDic) {
    // ChooseSoldierCamp sees only the land id and the training flag, so the choice does not depend
    // on the camp objects.
    camps.push_back({.landId = land, .isTraining = camp->isTraining()});
  }
  const auto chosen = ChooseSoldierCamp(camps);
  if (!chosen) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SoldierCampWindow>(kFullScreen)) {
    window->Set(*chosen, static_cast<int>(GetSoldierTypeByLandId(*chosen)), true, -1, nullptr, 0);
  }
}

void GotoHospital() { HospitalManager::openHospitalWindow(); }

Ref<Node> GetSpeedUpWindowBtn() {
  const auto window = UIManager::Instance().FindWindow<BuildLevelUpWindow>();
  if (!window) return {};
  if (!window->LvUpAtOnce->ActiveSelf() || window->costObj->ActiveSelf()) return window->lvUpBtnObj;
  return window->freeBtnObj;
}

}  // namespace game::UIUtils
