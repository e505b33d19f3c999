/*
 * Joins a building's server record with its table rows and derives the one state that is shown.
 * UpdateData takes a new record, reports its level to the player manager, loads the function rows
 * and then chooses the state. SetState can also change the record's own state list, after which
 * the choice is made again.
 */
#include "city/buildings/CityBuilding.h"

#include <algorithm>

#include "common/containers/Sort.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"

namespace game {

CityBuilding::CityBuilding(Ptr<BuildingData> data) { UpdateData(std::move(data)); }

void CityBuilding::UpdateData(Ptr<BuildingData> data) {
  buildingData = std::move(data);
  if (const auto document = GameDocument::Instance(); document && document->PlayerManager && buildingData)
    document->PlayerManager->OnBuildLevelLevel(buildingData->Id, buildingData->Level);
  if (!StaticData()) {
    Log::Error("building config找不到，请留意前一条警告。可能是因为服务器客户端配置不同步导致的!");
    return;
  }
  // The functions must be loaded before the state is chosen, since StateSort reads their
  // priorities.
  SetFunction();
  SetState();
}

Maybe<const BuildingConfigDefine> CityBuilding::StaticData() {
  if (!staticData && buildingData) staticData = ToBuildingConfigDefine(buildingData->BuildingType);
  return staticData;
}

bool CityBuilding::IsMaxLevel() { return buildingData->Level >= StaticData()->Maxlevel; }

// Whole seconds, rounded down: 10500 ms left gives 10, 900 ms gives 0, and a finished job also
// gives 0.
int32_t CityBuilding::UpgradeTime() const {
  const int64_t left = (buildingData->NeedTime - ServerConnector::GameSvrTime().ClientTimeMillisecond()) / 1000;
  return std::max<int32_t>(0, static_cast<int32_t>(left));
}

List<BuildingState> CityBuilding::GetAllStates() const {
  if (!buildingData) return {};
  return List<BuildingState>(buildingData->State.begin(), buildingData->State.end());
}

void CityBuilding::SetState(BuildingState stat, bool isActive) {
  auto& states = buildingData->State;
  if (isActive) {
    if (!states.Contains(stat)) states.push_back(stat);
  } else if (const int at = states.IndexOf(stat); at >= 0) {
    states.RemoveAt(at);
  }
  SetState();
}

void CityBuilding::SetState() {
  const auto& states = buildingData->State;
  if (states.empty()) {
    buildingState = BuildingState::BdstIdle;
  } else if (states.Count() == 1) {
    buildingState = states[0];
  } else {
    // Sorting works on a copy, so the record keeps its own order. Zero or one state needs no
    // function row.
    List<BuildingState> sorted = GetAllStates();
    StableSort(sorted, [this](BuildingState x, BuildingState y) { return StateSort(x, y); });
    buildingState = sorted[0];
  }
}

void CityBuilding::SetFunction() {
  if (!functions.empty()) return;
  for (const int32_t id : StaticData()->Function) {
    // A lone 0 is a building without functions, whose tap acts at once: there is no row to look for.
    if (id == 0) continue;
    if (const auto row = ToBuildingFunctionDefine(id)) functions.TryAdd(row->Id, row);
  }
}

// A state's number doubles as the id of its function. Without a row for either state the two
// compare as equal.
int32_t CityBuilding::StateSort(BuildingState x, BuildingState y) const {
  const auto px = functions.Find(static_cast<int32_t>(x));
  const auto py = functions.Find(static_cast<int32_t>(y));
  if (!px || !py) {
    Log::Error("x:{0} ,y:{1}", static_cast<int>(x), static_cast<int>(y));
    return 0;
  }
  const int32_t a = (*px)->Priority, b = (*py)->Priority;
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace game
