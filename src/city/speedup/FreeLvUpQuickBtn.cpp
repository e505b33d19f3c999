/*
 * Watches the upgrade queue and shows a button with the number of upgrades that can be finished
 * for free. `AnalysisQueue` is the centre: queue events, speed-ups and a timer lead to it, and it
 * refills `buildLvUpFunctions` before testing the entries. A click refills the list too, then asks
 * the server to finish the first entry that qualifies. On success the camera moves, the new end is
 * stored and the button is worked out again.
 */
#include "city/speedup/FreeLvUpQuickBtn.h"

#include <algorithm>

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/queues/FuncQueueManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/ui/MyCityUIInterface.h"
#include "common/text/Format.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/connection/ServerTime.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Resources.h"

namespace game {

COMPONENT(FreeLvUpQuickBtn, Component, FIELDS(btn, count), ACTIONS(FreeSpeedUpClick));

void FreeLvUpQuickBtn::OnCreate() { currentTime = 0; }

// The two subscriptions are taken back in `OnDisable`, so a disabled button does no work on queue
// events.
void FreeLvUpQuickBtn::OnEnable() {
  const auto document = GameDocument::Instance();
  if (!document) return;
  document->FuncQueueManager->functionQueueEvent.Add(this, &FreeLvUpQuickBtn::OnQueueChange);
  document->BuildingManager->OnBuildSpeedUp.Add(this, &FreeLvUpQuickBtn::AnalysisQueue);
}

void FreeLvUpQuickBtn::OnDisable() {
  const auto document = GameDocument::Instance();
  if (!document) return;
  document->FuncQueueManager->functionQueueEvent.Remove(this, &FreeLvUpQuickBtn::OnQueueChange);
  document->BuildingManager->OnBuildSpeedUp.Remove(this, &FreeLvUpQuickBtn::AnalysisQueue);
}

// An upgrade comes within the free time merely by the clock running, without an event, hence the
// timer. After a check at 12.0 seconds, 13.0 is still too early and 13.02 runs the next.
void FreeLvUpQuickBtn::OnUpdate() {
  const auto now = static_cast<float>(Time::Now());
  if (now - currentTime <= duration) return;
  currentTime = now;
  if (GameDocument::Instance()) AnalysisQueue();
}

// The list passed in is ignored; the upgrades are fetched anew by type.
void FreeLvUpQuickBtn::OnQueueChange(List<Ptr<FunctionQueue>>&) { AnalysisQueue(); }

void FreeLvUpQuickBtn::AnalysisQueue() {
  SetBuildLvUpFunctionList();
  // With no upgrade queued the button is hidden and the old number stays in the hidden text.
  if (!IsBuildLvUpFunctionInQueue()) {
    HideOrShowQuickBtn(false);
    return;
  }
  const int n = CountFreeFunctionInQueue();
  HideOrShowQuickBtn(n > 0);
  SetFreeCountText(n);
}

// Must run before the count and the free list, which walk what it fills.
void FreeLvUpQuickBtn::SetBuildLvUpFunctionList() {
  GameDocument::Instance()->FuncQueueManager->GetQueuesByType(QueueType::QtUpgrade, buildLvUpFunctions);
}

bool FreeLvUpQuickBtn::IsBuildLvUpFunctionInQueue() const { return !buildLvUpFunctions.empty(); }

bool FreeLvUpQuickBtn::IsFunctionEnableFreeLvUp(const FunctionQueue& function) const {
  if (!function.data || function.data->State != QueueState::QsUpgrade) return false;
  // A slot whose land holds no known building cannot be finished.
  if (!GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(function.data->TypeId)) return false;
  // Both sides are in milliseconds: a bonus of 300 seconds gives 300,000, which covers an upgrade
  // ending in 240,000. An end already past gives a negative remainder and qualifies as well.
  const auto left = static_cast<double>(GetBuildLvUpEndMilliSecondTime(function) - GetServerMilliSecondTime());
  return static_cast<double>(GetFreeSecondTime()) * 1000.0 >= left;
}

List<Ptr<FunctionQueue>> FreeLvUpQuickBtn::GetFreeFunctionsInQueue() const {
  List<Ptr<FunctionQueue>> free;
  for (const auto& function : buildLvUpFunctions) {
    if (IsFunctionEnableFreeLvUp(*function)) free.push_back(function);
  }
  return free;
}

// Uses the same test as `GetFreeFunctionsInQueue`, so the number shown matches what a click can
// choose from.
int FreeLvUpQuickBtn::CountFreeFunctionInQueue() const {
  return static_cast<int>(std::ranges::count_if(
      buildLvUpFunctions, [&](const Ptr<FunctionQueue>& function) { return IsFunctionEnableFreeLvUp(*function); }));
}

// `NeedTime` is set against the server's clock, so it is a moment and not a duration. The 0 for an
// unknown building would look long past and therefore free, which is why the caller rules that
// case out first. `function.data` must not be null.
int64_t FreeLvUpQuickBtn::GetBuildLvUpEndMilliSecondTime(const FunctionQueue& function) const {
  const auto building = GameDocument::Instance()->BuildingManager->GetBuildingDataByLandId(function.data->TypeId);
  return building ? building->buildingData->NeedTime : 0;
}

int64_t FreeLvUpQuickBtn::GetServerMilliSecondTime() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// Without the buff manager the bonus is 0, and just upgrades at or past their end qualify.
float FreeLvUpQuickBtn::GetFreeSecondTime() {
  const auto document = GameDocument::Instance();
  if (!document || !document->BuffManager) return 0;
  return static_cast<float>(document->BuffManager->GetBuffPairByType(AdditiveTypeDefine::BuildFreeTime).Value);
}

void FreeLvUpQuickBtn::HideOrShowQuickBtn(bool show) { btn->SetActive(show); }

void FreeLvUpQuickBtn::SetFreeCountText(int number) { count->SetText(Format("{0}", number)); }

void FreeLvUpQuickBtn::FreeSpeedUpClick() {
  // The stored list can be up to about a second old, so it is refilled before choosing.
  SetBuildLvUpFunctionList();
  const auto free = GetFreeFunctionsInQueue();
  if (free.empty()) return;
  QuestToServerFromFunction(free.front());
}

// The entry is held by value, and its land id is copied before the wait, so a list refilled
// meanwhile does not matter. Leaving out item and count asks for the free finish.
Task<> FreeLvUpQuickBtn::QuestToServerFromFunction(Ptr<FunctionQueue> function) {
  const int32_t buildPos = function->data->TypeId;
  const auto reply = co_await SendWithAwaiter<SC_BuildingSpeedUp>(this, CS_BuildingSpeedUp{.Id = buildPos});
  if (!reply.IsSuccess() || reply.Result->RetCode != BuildingSpeedUpRet::BsuSuccess) co_return;
  FreeSpeedUpSuccess(buildPos, *reply.Result);
}

// The new end is stored before the queue is analysed, otherwise the count would still rest on the
// old time.
void FreeLvUpQuickBtn::FreeSpeedUpSuccess(int32_t buildPos, const SC_BuildingSpeedUp& result) {
  if (IsInCityScene()) MoveCameraToBuild(buildPos);
  UpdateSpeedUpTime(buildPos, result);
  AnalysisQueue();
}

// Outside the city, or when no building object is registered on that land, the camera stays where
// it is.
void FreeLvUpQuickBtn::MoveCameraToBuild(int32_t buildPos) {
  const auto overlay = MyCityUIInterface::Instance();
  const auto scene = CitySceneManager::Instance();
  if (!overlay || !scene) return;
  if (const auto building = scene->GetCityBuildBase(buildPos)) overlay->MoveToBuild(building);
}

void FreeLvUpQuickBtn::UpdateSpeedUpTime(int32_t buildPos, const SC_BuildingSpeedUp& result) {
  GameDocument::Instance()->BuildingManager->SpeedUp(buildPos, result.UpgradeTime);
}

}  // namespace game
