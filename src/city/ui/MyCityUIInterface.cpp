#include "city/ui/MyCityUIInterface.h"

#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/TipUI.h"
#include "city/windows/BuildingChooseWindow.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(MyCityUIInterface, Component, FIELDS(tipMenu), OPTIONAL(buildtextParent));

namespace {
Ref<MyCityUIInterface> instance;
}

Ref<MyCityUIInterface> MyCityUIInterface::Instance() { return instance; }

void MyCityUIInterface::OnCreate() {
  instance = this;
  tipMenu->node->SetActive(false);
  if (buildtextParent) buildtextParent->SetActive(true);
  // TODO(city): the pools of the name labels, progress tips and lock notes, and the harvest sound.
}

void MyCityUIInterface::OnDestroy() {
  if (instance.Get() == this) instance = {};
}

void MyCityUIInterface::ShowTipMenu(Ref<CityBuildBase> cityBuildBase) {
  if (!tipMenu) return;
  tipMenu->Show(cityBuildBase);
  MoveToBuild(cityBuildBase);
}

void MyCityUIInterface::HideTipMenu() {
  if (tipMenu) tipMenu->Hide();
}

void MyCityUIInterface::ToggleTipMenu(Ref<CityBuildBase> cityBuildBase) {
  if (tipMenu && tipMenu->node->ActiveSelf()) {
    HideTipMenu();
  } else {
    ShowTipMenu(std::move(cityBuildBase));
  }
}

void MyCityUIInterface::MoveToBuild(Ref<CityBuildBase> cityBuildBase) {
  const auto city = CitySceneManager::Instance();
  if (!city || !city->mCityCamera || !cityBuildBase) return;
  if (const auto pan = city->mCityCamera->node->Get<CameraTranslation>()) {
    const Vec3 at = cityBuildBase->node->Position();
    pan->SetTarget(Vec3(at.x, at.y, 0), false);
  }
}

void MyCityUIInterface::ShowBuildingChoose(const List<int32_t>& list, int32_t id) {
  selectedSpaceId = id;
  buildingChoose = UIManager::Instance().OpenWindowReturnWin<BuildingChooseWindow>(kPopUp);
  if (buildingChoose) buildingChoose->Show(list);
}

void MyCityUIInterface::HideBuildingChoose() {
  selectedSpaceId = 0;
  if (buildingChoose) buildingChoose->FinishWindow();
}

void MyCityUIInterface::CloseAllNameText() {
  if (buildtextParent) buildtextParent->SetActive(false);
}

}  // namespace game
