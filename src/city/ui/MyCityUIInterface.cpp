#include "city/ui/MyCityUIInterface.h"

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/BuildingLock.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/BuildeText.h"
#include "city/ui/TipLockBuildingSpace.h"
#include "city/ui/TipProgress.h"
#include "city/ui/TipUI.h"
#include "city/windows/BuildingChooseWindow.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(MyCityUIInterface, Component,
          FIELDS(tipMenu, tipUpGradingParent, tipUpGradingTemplate, buildeTextParent, buildeTextTemplate,
                 buildingLockSpaceParent, buildingLockSpaceTemplate),
          OPTIONAL(buildtextParent));

namespace {
Ref<MyCityUIInterface> instance;
}

Ref<MyCityUIInterface> MyCityUIInterface::Instance() { return instance; }

void MyCityUIInterface::OnCreate() {
  instance = this;
  tipMenu->node->SetActive(false);
  if (buildtextParent) buildtextParent->SetActive(true);
  tipUpGradingParent->SetActive(true);
  tipUpGradingTemplate->node->SetActive(false);
  buildeTextTemplate->node->SetActive(false);
  buildingLockSpaceTemplate->node->SetActive(false);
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

void MyCityUIInterface::ShowBuildingLockSpaceTip(Ref<BuildingLock> buildingLock) {
  Ref<TipLockBuildingSpace> note = BuildingLockSpaceDic.Get(buildingLock->spaceId);
  if (!note) {
    note = buildingLockSpaceTemplate->node->Instantiate(buildingLockSpaceParent)->Get<TipLockBuildingSpace>();
    note->node->SetName("spaceLock_" + std::to_string(buildingLock->spaceId));
    BuildingLockSpaceDic.Set(buildingLock->spaceId, note);
  }
  note->Show(buildingLock);
}

void MyCityUIInterface::HideBuildingLockSpaceTip(Ref<BuildingLock> buildingLock) {
  const auto note = BuildingLockSpaceDic.Get(buildingLock->spaceId);
  if (!note) return;
  note->node->Destroy();
  BuildingLockSpaceDic.erase(buildingLock->spaceId);
}

void MyCityUIInterface::ShowBuildName(Ref<CityBuildBase> cityBuildBase) {
  const int32_t land = cityBuildBase->landId;
  Ref<BuildeText> label = BuildeTextDic.Get(land);
  if (!label) {
    label = buildeTextTemplate->node->Instantiate(buildeTextParent)->Get<BuildeText>();
    BuildeTextDic.Set(land, label);
  }
  label->Show(cityBuildBase);
}

void MyCityUIInterface::HideBuildName(Ref<CityBuildBase> cityBuildBase) {
  if (const auto label = BuildeTextDic.Get(cityBuildBase->landId)) label->Hide();
}

Ref<BuildeText> MyCityUIInterface::GetBuildTextByLandId(int32_t landId) const { return BuildeTextDic.Get(landId); }

void MyCityUIInterface::ShowProgress(Ref<CityBuildBase> cityBuildBase, Ptr<ITipProgressBehavior> behavior,
                                     bool isUpgrade) {
  const int32_t land = cityBuildBase->landId;
  Ref<TipProgress> tip = UpGradingDic.Get(land);
  if (!tip) {
    if (!freeTips.empty()) {
      tip = freeTips.back();
      freeTips.pop_back();
    } else {
      tip = tipUpGradingTemplate->node->Instantiate(tipUpGradingParent)->Get<TipProgress>();
    }
    tip->node->SetName("tip_" + std::to_string(land));
    UpGradingDic.Set(land, tip);
  }
  tipProgress = tip;
  const int32_t left = behavior->DataSource();
  tip->Show(cityBuildBase, std::move(behavior));
  upgrading = isUpgrade;
  ShowHelpBtn();
  if (FreeBuildSeconds() >= left) tip->ShowFreeSpeedUpBtn();
}

void MyCityUIInterface::HideUpGrading(Ref<CityBuildBase> cityBuildBase) {
  const auto tip = UpGradingDic.Get(cityBuildBase->landId);
  if (!tip) return;
  tip->node->SetActive(false);
  tip->tipProgressBehavior = {};
  freeTips.push_back(tip);
  UpGradingDic.erase(cityBuildBase->landId);
}

void MyCityUIInterface::ShowHelpBtn() {
  if (!tipProgress) return;
  if (upgrading) {
    tipProgress->ShowHelpBtn();
  } else {
    tipProgress->HideHelpBtn();
  }
}

Ref<Node> MyCityUIInterface::GetSpeedUpObj(int32_t buildType) const {
  for (const auto& tip : UpGradingDic.Values()) {
    if (!tip || !tip->cityBuildBase || !tip->cityBuildBase->cityBuilding) continue;
    if (BuildingManager::TypeMatches(tip->cityBuildBase->cityBuilding->buildingData->BuildingType, buildType)) {
      return tip->speedUpButton;
    }
  }
  return {};
}

void MyCityUIInterface::CloseAllNameText() {
  if (buildtextParent) buildtextParent->SetActive(false);
}

}  // namespace game
