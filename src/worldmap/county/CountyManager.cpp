/*
 * Turns a garrison message into the list of armies the county window draws, and sends the requests
 * that change a garrison. CountyManager remembers one city: OpenCityDef sets it, the later
 * requests name it, and the reply comes back through the listener, which opens the window for a
 * county. WorldDeploymentManager keeps no city and waits for each answer itself.
 */
#include "worldmap/county/CountyManager.h"

#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/worldmap/SystemArmies.h"
#include "ui/framework/UIManager.h"
#include "worldmap/county/WorldCountyWindow.h"
#include "worldmap/county/WorldDeploymentWindow.h"

namespace game {

REGISTER_MANAGER(CountyManager);
REGISTER_MANAGER_AS(WorldDeploymentManager, DeploymentManager);

// ---- The garrison's armies

List<Ptr<CountyArmyData>> CountyArmyData::Build(const SC_SysArmyDef& data, int32_t dispatchLimit) {
  List<Ptr<CountyArmyData>> armies;
  for (const Ptr<SysArmyInfo>& robot : data.ArmyRobot) {
    if (!robot) continue;
    auto army = New<CountyArmyData>();
    army->dataType = DataType::Robot;
    army->armyId = robot->ArmyId;
    army->power = robot->Power;
    army->time = robot->SoldEndTime;
    for (const Ptr<SysArmyGroupInfo>& group : robot->Sold) army->soldierInfo.push_back(group);
    for (const Ptr<Xiaohao>& cost : robot->Xiaohao) army->xiaohao.push_back(cost);
    armies.push_back(army);
  }
  int32_t k = 0;
  for (const Ptr<DispatchArmyInfo>& dispatched : data.ArmyDispatch) {
    if (!dispatched) continue;
    auto army = New<CountyArmyData>();
    army->armyId = dispatched->ArmyId;
    army->power = dispatched->Power;
    for (const Ptr<SysArmyGroupInfo>& group : dispatched->Sold) army->soldierInfo.push_back(group);
    while (army->soldierInfo.Count() < kGroups) army->soldierInfo.push_back(nullptr);
    armies.push_back(army);
    ++k;
  }
  // k already counts the dispatched armies, so with a limit of 3 and one army out the free slots
  // get ids 2 and 3. Once the dispatched armies reach the limit no slot is added, and none of them
  // is dropped.
  for (; k < dispatchLimit; ++k) {
    auto slot = New<CountyArmyData>();
    slot->armyId = k + 1;
    armies.push_back(slot);
  }
  return armies;
}

// ---- Requests

void CountyManager::AddListener(MessageDispatcher& d) { d.On<SC_SysArmyDef>(this, &CountyManager::Re_CityDefInfo); }

// The id is stored before asking because Send_SeeCityDef, and every later order or dispatch, reads
// it from the member.
void CountyManager::OpenCityDef(int32_t id) {
  cityId = id;
  Send_SeeCityDef();
}

void CountyManager::Send_SeeCityDef() { ServerConnector::SendToGameSvr(CS_SysArmyDef{.CityId = cityId}); }

void CountyManager::Send_Order(int32_t armyId, int32_t orderType) {
  ServerConnector::SendToGameSvr(CS_SysArmyMake{.Oper = orderType, .Cityid = cityId, .ArmyId = armyId});
}

void CountyManager::Send_Dispatch(int32_t armyId, const List<Ptr<SysArmyGroupInfo>>* armyInfo) {
  CS_DispatchArmyMake request{.Cityid = cityId, .ArmyId = armyId};
  if (armyInfo) {
    for (const Ptr<SysArmyGroupInfo>& group : *armyInfo) {
      if (group) request.ArmyDispatch.push_back(group);
    }
  }
  ServerConnector::SendToGameSvr(request);
}

void CountyManager::Re_CityDefInfo(const Ptr<SC_SysArmyDef>& data) {
  // A city the tables do not know is no county.
  const Maybe<const MapCityDefine> city = ToMapCityDefine(data->Cityid);
  // The message's own city decides, not the cityId member, so an answer for a lesser city opens
  // nothing here.
  if (!city || city->Type != kCounty) return;
  UIManager::Instance().OpenWindow<WorldCountyWindow>(
      [data](const Ref<WorldCountyWindow>& window) { window->InitWindow(data); }, kFullScreen);
}

// ---- Deployment

Task<Ptr<SC_SysArmyDef>> WorldDeploymentManager::Send_RequestDeployment(int32_t cityId) {
  const auto reply = co_await SendWithAwaiter<SC_SysArmyDef>(kNoOwner, CS_SysArmyDef{.CityId = cityId});
  co_return reply.Result;
}

Task<> WorldDeploymentManager::Send_RequestRecruit(int32_t armyId, int32_t cityId, int32_t type) {
  const auto reply = co_await SendWithAwaiter<SC_SysArmyDef>(
      kNoOwner, CS_SysArmyMake{.Oper = type, .Cityid = cityId, .ArmyId = armyId});
  if (!reply.Result) co_return;
  // Looked up only after the wait: the window may have been opened or closed in the meantime, and
  // no pointer to it is held across the suspension.
  if (const auto window = UIManager::Instance().FindWindow<WorldDeploymentWindow>()) window->Init(reply.Result);
}

}  // namespace game
