#include "campaign/war/WarFogManager.h"

#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarObjManager.h"
#include "campaign/war/WarTimeManager.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWarRecords.h"

namespace game {
namespace {

constexpr int32_t kOwnSide = 6;

}  // namespace

COMPONENT(WarFogManager, Component);

void WarFogManager::CreateFog() {
  ReleaseAllFog();
  const auto* war = GodsWarInstance::Instance();
  const auto cells = GodsWarUtil::CreateTerrainLocations(
      -GodsWarUtil::TERRAIN_WIDTH, GodsWarUtil::MAP_MAX_WIDTH + GodsWarUtil::TERRAIN_WIDTH,
      -GodsWarUtil::TERRAIN_HEIGHT, GodsWarUtil::MAP_MAX_HEIGHT + GodsWarUtil::TERRAIN_HEIGHT);
  for (const auto& [id, cell] : cells) {
    const Ref<Node> fog = war->ObjManager->fogCreater->CreateObj<Component>()->node;
    fog->SetAnchoredPosition(GodsWarUtil::ToVector2(cell));
    fog->SetName(std::to_string(id));
    fogDic[id] = fog;
  }
}

void WarFogManager::SetCharactorLightFog() {
  LightAroundUnits();
  ShowFog();
}

void WarFogManager::UpdateFog() {
  LightAroundUnits();
  if (!isDirty) return;
  ShowFog();
  isDirty = false;
}

void WarFogManager::AddLightRange(Location location) {
  const auto* war = GodsWarInstance::Instance();
  if (!war) return;
  const int32_t bonus = war->TimeManager ? war->TimeManager->ViewRange() : 0;
  const int32_t distance = GodsWarUtil::GetHeroViewDistance(war->DataManager->GetTerrain(location)) + bonus;
  for (const Location cell : GodsWarUtil::GetFogRange(location, distance)) {
    if (lightPosIds.insert(GodsWarUtil::LocationToIntId(cell)).second) isDirty = true;
  }
}

void WarFogManager::ReleaseAllFog() {
  if (const auto* war = GodsWarInstance::Instance(); war && war->ObjManager && war->ObjManager->fogCreater) {
    war->ObjManager->fogCreater->ReleaseAllObj();
  }
  fogDic.clear();
}

void WarFogManager::OnDestroy() {
  isDirty = true;
  lightPosIds.clear();
  fogDic.clear();
}

void WarFogManager::LightAroundUnits() {
  for (const auto& [id, area] : GameDocument::Instance()->GodsWarManager->normalAreaDic) {
    if (area->Id < 1 || area->IsDie == GodsWarUtil::DIED_INDEX || area->ArmyType != kOwnSide || !area->CurrPoint) {
      continue;
    }
    AddLightRange({area->CurrPoint->X, area->CurrPoint->Y});
  }
}

void WarFogManager::ShowFog() {
  for (const auto& [id, fog] : fogDic) {
    if (fog) fog->SetActive(!lightPosIds.contains(id));
  }
}

}  // namespace game
