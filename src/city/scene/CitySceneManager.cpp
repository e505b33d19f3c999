/*
 * Builds the city scene from the game document's data and keeps it in step as that data changes.
 * OnCreate gathers the spaces and the building manager; the first frame subscribes to troop,
 * tutorial and connection events, then runs the set-up steps. Two dictionaries keyed by land id
 * carry the rest: citySpaceDic, filled from the scene, says where a building can be placed, and
 * cityBuildDic, filled through AddCityBuildDic, holds the buildings already standing. An update
 * for a land with neither a building nor a space creates nothing.
 */
#include "city/scene/CitySceneManager.h"

#include "assets/AC_UI.h"
#include "battle/view/CharacterAnimation.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/BuildingLock.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySpace.h"
#include "city/scene/TrainSoldierGenerator.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "city/ui/MyCityUIInterface.h"
#include "common/pool/MaterialPool.h"
#include "config/army/Armies.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(CitySceneManager, Component, FIELDS(go_CitySpaceParent),
          OPTIONAL(mCityCamera, buildingSpaceLocks, BuildDetailCamera, bubing, qiangbing, gongbing, qibing,
                   trainSoldierGenerators, guideBuidLock));

namespace {

// An update with this BuildingType makes UpdateOneBuild take the standing building down instead of
// refreshing it.
constexpr int32_t kRemovedType = 1000;
Ref<CitySceneManager> instance;

}  // namespace

Ref<CitySceneManager> CitySceneManager::Instance() { return instance; }

void CitySceneManager::OnCreate() {
  instance = this;
  citySpaces.clear();
  for (const auto& space : go_CitySpaceParent->GetAllInChildren<CitySpace>()) citySpaces.push_back(space);
  // Kept from creation so that Init can tell whether the document's manager has been replaced
  // since.
  buildingManager = GameDocument::Instance()->BuildingManager;
}

void CitySceneManager::OnFirstFrame() {
  Subscribe(true);
  setUp_ = true;
  Init();
}

void CitySceneManager::Subscribe(bool on) {
  const auto document = GameDocument::Instance();
  if (!document) return;
  auto& connection = ServerConnector::GameSvrConnector();
  if (on) {
    if (document->SoldierManager) document->SoldierManager->idleEvent.Add(this, &CitySceneManager::HaveTimeOffSoldier);
    if (document->GuideManager)
      document->GuideManager->OnMustGuideChange.Add(this, &CitySceneManager::OnGuideBuildChange);
    connection.OnServerStateChanged.Add(this, &CitySceneManager::ServerState);
  } else {
    if (document->SoldierManager)
      document->SoldierManager->idleEvent.Remove(this, &CitySceneManager::HaveTimeOffSoldier);
    if (document->GuideManager)
      document->GuideManager->OnMustGuideChange.Remove(this, &CitySceneManager::OnGuideBuildChange);
    connection.OnServerStateChanged.Remove(this, &CitySceneManager::ServerState);
  }
}

void CitySceneManager::OnDestroy() {
  Subscribe(false);
  if (materialPool) materialPool->Clear();
  // A newer city may have set the instance in its own OnCreate before this one is destroyed; the
  // comparison keeps that entry.
  if (instance.Get() == this) instance = {};
}

// Read from the document at each call, so it follows a replaced manager, unlike buildingManager,
// which stays the one taken in OnCreate.
Ref<SoldierManager> CitySceneManager::SoldierManager() const { return GameDocument::Instance()->SoldierManager; }

MaterialPool& CitySceneManager::GetMaterialPool() {
  if (!materialPool) materialPool = std::make_unique<MaterialPool>();
  return *materialPool;
}

void CitySceneManager::Init() {
  // A log-out that came before this scene's first frame has made the managers again: this city is on its way out.
  if (!buildingManager || buildingManager != GameDocument::Instance()->BuildingManager) return;
  // The order matters: SetLand fills citySpaceDic, and SetBuilding looks there for the node to
  // build on, so with the two swapped no building would find its space.
  SetUI();
  SetLand();
  SetBuildingSpace();
  SetBuilding();
  SetDrillGround();
  OnGuideBuildChange(0);
}

// ---- Troops in the city

void CitySceneManager::GenerateTrainSoldier(int32_t pos, int32_t soldierId) {
  const auto generator =
      trainSoldierGenerators.Find([&](const Ref<TrainSoldierGenerator>& g) { return g && g->posId == pos; });
  if (!generator) return;
  const auto row = ToSoldierDefine(soldierId);
  if (!row) return;
  generator->Generate(GameplayNameExtension::GetLowModelName(row->BattleModel));
}

// Returns the highest index of the figures to show, not a count: -1 for no troops, 0 for 1 to
// 5000, 1 for 5001 to 20000, and 2 above that.
int CitySceneManager::CheckSoldierNum(const Ptr<Soldier>& soldier) {
  if (!soldier || soldier->num < 1) return -1;
  if (soldier->num <= 5000) return 0;
  if (soldier->num <= 20000) return 1;
  return 2;
}

void CitySceneManager::SetDrillGround() {
  const auto document = GameDocument::Instance();
  if (!document || !document->SoldierManager) return;
  // Listed in the order of soldier types 1 to 4, since the loop picks a list by type - 1.
  const List<Ref<Node>>* figures[] = {&bubing, &qiangbing, &gongbing, &qibing};
  for (int type = 1; type <= 4; ++type) {
    // The first idle entry of the type decides the figures; further entries of that type are not
    // added to it.
    const auto soldier = document->SoldierManager->GetIdleSoldier().Find([&](const Ptr<Soldier>& s) {
      const auto row = s->staticData();
      return row && row->Type == type;
    });
    const int shown = CheckSoldierNum(soldier);
    const auto& list = *figures[type - 1];
    for (int i = 0; i < list.Count(); ++i) {
      // Switches figures off as well as on, so the method can be run again after any change. With
      // 12000 soldiers shown is 1: figures 0 and 1 stand and the rest are hidden; with none it is
      // -1 and the whole list is hidden.
      if (list[i]) list[i]->SetActive(shown >= i);
    }
  }
}

// The list passed in is ignored because SetDrillGround reads the idle troops from the manager
// itself.
void CitySceneManager::HaveTimeOffSoldier(const List<Ptr<Soldier>>& /*soldiers*/) { SetDrillGround(); }

void CitySceneManager::ServerState(game::ServerState state) {
  if (state == game::ServerState::Verified) SetDrillGround();
}

// ---- The tutorial's lock

void CitySceneManager::SetGuideBuildUnlock() {
  if (guideBuidLock) guideBuidLock->Unlock();
}

// The id is not used: the guide manager is asked for the current state, which is why Init can call
// this with 0 to catch an unlock from before the subscription.
void CitySceneManager::OnGuideBuildChange(int32_t /*guideId*/) {
  const auto document = GameDocument::Instance();
  if (guideBuidLock && document && document->GuideManager && document->GuideManager->IsGuideBuildUnlock())
    guideBuidLock->SetUnlock();
}

void CitySceneManager::SetUI() {
  UIManager::Instance().Init();
  // One layer draws the city's names: a layer that a city built before this one left in the front of the interface
  // would go on drawing that city's names, each on or beside this city's own.
  const Ref<MyCityUIInterface> before = MyCityUIInterface::Instance();
  if (const auto overlay = AC_UI::GetAssetFromUI<Node>("MyCityUIInterface")) {
    // The fetch may hand back the node that is already in use; the comparison keeps it from being
    // destroyed just before it is put in front.
    if (before && before->node != overlay) before->node->Destroy();
    UICanvasRoot::Instance()->PutInFrontUI(overlay);
  }
  UIManager::Instance().OpenWindow<MainCityWindow>({.hideTop = true});
}

void CitySceneManager::HideTipMenu() {
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->HideTipMenu();
}

void CitySceneManager::SetLand() {
  for (const auto& space : citySpaces) {
    space->Init();
    // When two spaces share an id, the first keeps the dictionary entry and is renamed to the id;
    // the second is initialised but cannot be found by land id.
    if (citySpaceDic.TryAdd(space->id, space)) space->node->SetName(std::to_string(space->id));
  }
  SetCameraReach();
}

// Every plot, and every cloud over the extra spaces, can be brought to the middle of the free screen.
void CitySceneManager::SetCameraReach() {
  const auto pan = mCityCamera ? mCityCamera->node->Get<CameraTranslation>() : nullptr;
  if (!pan) return;
  // Starting inside out lets the first point set both corners. Plots at (2, 5) and (-3, 1) give
  // low (-3, 1) and high (2, 5).
  Vec2 low(INFINITY), high(-INFINITY);
  const auto include = [&](const Ref<Node>& at) {
    if (!at) return;
    low = glm::min(low, Vec2(at->Position()));
    high = glm::max(high, Vec2(at->Position()));
  };
  for (const auto& space : citySpaces) include(space ? space->node : nullptr);
  for (const auto& lock : buildingSpaceLocks) include(lock ? lock->node : nullptr);
  // With no point included, low is still above high and the camera's focusReach stays as it was.
  if (low.x <= high.x) pan->focusReach = Rect::FromMinMax(low, high);
}

void CitySceneManager::SetBuildingSpace() {
  // Locks the extra spaces first and then opens those the building manager lists, so the result
  // does not depend on the state the scene was saved in.
  for (const auto& lock : buildingSpaceLocks) lock->SetLock();
  const List<int32_t> opened = buildingManager->GetBuildingSpaceDatas();
  for (const auto& lock : buildingSpaceLocks) {
    if (opened.Contains(lock->spaceId)) lock->SetUnlock();
  }
}

void CitySceneManager::SetBuilding() {
  for (const auto& [land, building] : buildingManager->CityBuildingDic) {
    const auto space = citySpaceDic.Get(land);
    // A land already in cityBuildDic is skipped, so running this again does not put a second
    // building on it.
    if (!space || cityBuildDic.contains(land)) continue;
    buildingManager->CreateBuilding(land, building->buildingData->BuildingType, space->node);
  }
}

void CitySceneManager::UpdateOneBuild(const Ptr<CityBuilding>& data) {
  const int32_t land = data->buildingData->Id;
  if (const auto build = cityBuildDic.Get(land)) {
    if (data->buildingData->BuildingType == kRemovedType) {
      build->RemoveBuilding();
    } else {
      build->Refresh();
    }
    // A land that had a building ends here even when it was just removed; what follows is for a
    // building new to the city.
    return;
  }
  const auto space = citySpaceDic.Get(land);
  if (!space) return;
  if (const auto created = buildingManager->CreateBuilding(land, data->buildingData->BuildingType, space->node)) {
    AC_UI::GetAssetFromUI<Node>("jianzhu_build", created);
  }
}

void CitySceneManager::UpdateOneLandSpace(const Ptr<LandData>& data) {
  if (const auto space = citySpaceDic.Get(data->Id)) space->Init();
}

// Spaces are initialised before the buildings on them. Of the buildings, those whose lock object
// is showing are refreshed; the others have no lock left to check.
void CitySceneManager::AllBuildCheckUnlock() {
  for (const auto& [land, space] : citySpaceDic) {
    if (space) space->Init();
  }
  // Read in place: a building's refresh adds no building.
  for (const auto& [land, build] : cityBuildDic) {
    if (build && build->lock_go && build->lock_go->ActiveSelf()) build->Refresh();
  }
}

void CitySceneManager::AddCityBuildDic(int32_t landId, Ref<CityBuildBase> cityBuildBase) {
  // From here on the land counts as built: SetBuilding passes over it and UpdateOneBuild refreshes
  // this object instead of creating one.
  cityBuildDic.Set(landId, std::move(cityBuildBase));
}

// The building labels, progress tips and ring belong to the city's picture: they go and come back with its camera.
void CitySceneManager::DisableCamera() {
  if (mCityCamera) mCityCamera->SetEnabled(false);
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->node->SetActive(false);
}

void CitySceneManager::EnableCamera() {
  if (mCityCamera) mCityCamera->SetEnabled(true);
  // The overlay is inactive at this point, so its Instance must still return it then, or the
  // labels would stay hidden.
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->node->SetActive(true);
}

Ref<CitySpace> CitySceneManager::GetCitySpace(int32_t landId, bool ignoreDiactive) const {
  // A land id of 0 asks for a choice among the spaces; with any other id the lookup is direct and
  // ignoreDiactive has no effect.
  if (landId != 0) return citySpaceDic.Get(landId);
  Ref<CitySpace> pick;
  for (const auto& [land, space] : citySpaceDic) {
    if (!space) continue;
    if (ignoreDiactive && !(space->node->ActiveSelf() && space->unlockGo && space->unlockGo->ActiveSelf())) continue;
    // Takes the smallest id whatever the order of the dictionary. Of spaces 3, 5 and 7, with 3
    // inactive and ignoreDiactive set, it returns 5.
    if (!pick || space->id < pick->id) pick = space;
  }
  return pick;
}

Ref<CityBuildBase> CitySceneManager::GetCityBuildBase(int32_t landId) const { return cityBuildDic.Get(landId); }

// Searches by the id of the building's configuration row, not by land. If several buildings share
// a row, the first one met is returned.
Ref<CityBuildBase> CitySceneManager::GetCityBuildBaseById(int32_t id) const {
  for (const auto& build : cityBuildDic.Values()) {
    if (build && build->cityBuilding && build->cityBuilding->StaticData() &&
        build->cityBuilding->StaticData()->Id == id) {
      return build;
    }
  }
  return {};
}

Ref<CityBuildBase> CitySceneManager::GetCityBuildBaseByLandId(int32_t id) const {
  for (const auto& build : cityBuildDic.Values()) {
    // Compares the id held in the building's own data rather than the dictionary key, and passes
    // over an object that has no cityBuilding yet.
    if (build && build->cityBuilding && build->cityBuilding->buildingData->Id == id) return build;
  }
  return {};
}

}  // namespace game
