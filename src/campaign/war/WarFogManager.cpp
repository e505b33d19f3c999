/*
 * Covers the map with fog cells and hides those that the player's units have lit. One table leads
 * from a cell's id to its fog node, and a set holds the lit ids; here the set only grows until the
 * component is destroyed, which keeps a cleared cell clear. Showing the fog walks the nodes
 * already in the table, so CreateFog has to finish first.
 */
#include "campaign/war/WarFogManager.h"

#include "assets/AC_UI.h"
#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarTimeManager.h"
#include "common/text/Format.h"
#include "engine/scene/Reflect.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWarRecords.h"

namespace game {
namespace {

constexpr int32_t kOwnSide = 6;
constexpr std::string_view kFogItem = "WarFogItem";

}  // namespace

COMPONENT(WarFogManager, Component, FIELDS(fogParent));

Task<> WarFogManager::CreateFog() {
  ReleaseAllFog();
  const auto cells = GodsWarUtil::CreateTerrainLocations(
      -GodsWarUtil::TERRAIN_WIDTH, GodsWarUtil::MAP_MAX_WIDTH + GodsWarUtil::TERRAIN_WIDTH,
      -GodsWarUtil::TERRAIN_HEIGHT, GodsWarUtil::MAP_MAX_HEIGHT + GodsWarUtil::TERRAIN_HEIGHT);
  for (const auto& [id, cell] : cells) {
    const Ref<Node> fog = co_await AC_UI::Container().GetAssetAsync<Node>(std::string(kFogItem), fogParent);
    // The component may be destroyed during the wait. OnDestroy has then already emptied the
    // table, so the node that has just arrived must be handed back here.
    if (IsDestroyed()) {
      if (fog) AC_UI::Container().ReleaseToGameObjectPool(fog);
      co_return;
    }
    if (!fog) throw StateError(Format("{0} not found! BattleRaiseViewObj", kFogItem));
    fog->SetAnchoredPosition(GodsWarUtil::ToVector2(cell));
    fog->SetName(std::to_string(id));
    // The key has to be the same number that LocationToIntId gives for the cell, because ShowFog
    // looks it up among the lit ids.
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
    // The insertion reports true only for a new id, so units that stand still do not make the fog
    // dirty again.
    if (lightPosIds.insert(GodsWarUtil::LocationToIntId(cell)).second) isDirty = true;
  }
}

void WarFogManager::ReleaseObj(Ref<Node> fog) {
  if (fog) AC_UI::Container().ReleaseToGameObjectPool(fog);
}

void WarFogManager::ReleaseObj(int32_t posId) {
  if (const auto found = fogDic.find(posId); found != fogDic.end()) ReleaseObj(found->second);
}

void WarFogManager::ReleaseAllFog() {
  for (const auto& [id, fog] : fogDic) ReleaseObj(fog);
  fogDic.clear();
}

void WarFogManager::OnDestroy() {
  isDirty = true;
  lightPosIds.clear();
  ReleaseAllFog();
}

void WarFogManager::LightAroundUnits() {
  for (const auto& [id, area] : GameDocument::Instance()->GodsWarManager->normalAreaDic) {
    // The test for a place comes before the coordinates are read below; a unit without one lights
    // nothing.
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
