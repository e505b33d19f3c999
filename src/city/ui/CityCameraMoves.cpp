/*
 * Helpers that move the city camera to a building or a piece of land, open a building's menu and
 * hand out scene nodes. The asynchronous moves all end in GlideTo, which passes on the camera's
 * own result and gives false when camera or target is missing. Callers therefore need not check
 * that the city is loaded: absent scene, overlay or building turns into false, an empty reference
 * or no action.
 */
#include "city/ui/CityCameraMoves.h"

#include <algorithm>

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/TipUI.h"
#include "config/city/Buildings.h"
#include "engine/render/Camera.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"

namespace game::UIUtils {
namespace {

// Goes from the type to the player's building record, and from its config row's id to the object
// in the scene. Any gap on the way gives an empty reference.
Ref<CityBuildBase> HighestOfType(int buildType) {
  const auto city = CitySceneManager::Instance();
  const auto building = GameDocument::Instance()->BuildingManager->GetBuildingDataById(buildType, false);
  if (!city || !building || !building->StaticData()) return {};
  return city->GetCityBuildBaseById(building->StaticData()->Id);
}

Ref<CameraTranslation> CityCamera() {
  const auto city = CitySceneManager::Instance();
  if (!city || !city->mCityCamera) return {};
  return city->mCityCamera->node->Get<CameraTranslation>();
}

Task<bool> GlideTo(Ref<Node> target) {
  const auto camera = CityCamera();
  if (!camera || !target) co_return false;
  // Only x and y are taken from the target; the goal's depth is always 0.
  const Vec3 at = target->Position();
  co_return co_await camera->SetTargetAsync(Vec3(at.x, at.y, 0), false);
}

}  // namespace

void MoveCameraToBuild(int buildType) {
  const auto build = HighestOfType(buildType);
  const auto overlay = MyCityUIInterface::Instance();
  // Unlike the asynchronous form, this goes through the overlay and reports nothing back.
  if (build && overlay) overlay->MoveToBuild(build);
}

Task<bool> MoveCameraToBuildAsync(int buildType) {
  const auto build = HighestOfType(buildType);
  co_return co_await GlideTo(build ? build->node : nullptr);
}

Task<bool> MoveCameraToSpaceAsync(int landId) {
  const auto city = CitySceneManager::Instance();
  const auto space = city ? city->GetCitySpace(landId, false) : nullptr;
  co_return co_await GlideTo(space ? space->node : nullptr);
}

Task<bool> MoveCameraToCanGatherBuild() {
  const auto ready = GameDocument::Instance()->BuildingManager->GetCanGatherBuild();
  if (!ready) co_return false;
  // The record's Pos serves as the land id here.
  co_return co_await MoveCameraToSpaceAsync(ready->Pos);
}

void OpenBuildBaseOperBtn(int buildType) {
  const auto city = CitySceneManager::Instance();
  const auto overlay = MyCityUIInterface::Instance();
  const auto building = GameDocument::Instance()->BuildingManager->GetBuildingDataById(buildType, true);
  if (!city || !overlay || !building) return;
  // Looks the scene object up by the record's own id, not by its config row as HighestOfType does,
  // so the menu opens on that very building.
  if (const auto build = city->GetCityBuildBaseByLandId(building->buildingData->Id)) overlay->ShowTipMenu(build);
}

Task<bool> CityCameraArrived() {
  const auto camera = CityCamera();
  if (!camera) co_return false;
  co_return co_await camera->WaitArrived();
}

Ref<Node> GetBuildOperBtn(int index) {
  const auto overlay = MyCityUIInterface::Instance();
  if (!overlay || !overlay->tipMenu) return {};
  // The index counts from 1: 3 gives Btns[2], while 0 and negative values are raised to 1 and give
  // the first button.
  return overlay->tipMenu->Btns[std::max(1, index) - 1];
}

Ref<Node> GetCitySpaceItem(int landId) {
  const auto city = CitySceneManager::Instance();
  const auto space = city ? city->GetCitySpace(landId, true) : nullptr;
  return space ? space->node : nullptr;
}

}  // namespace game::UIUtils
