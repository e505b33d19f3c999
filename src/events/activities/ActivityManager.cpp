/*
 * Holds the server's activity schedule and answers what is open from it. A pushed SC_ActivityList
 * and the reply to RequestActivityList both end in OnActivityChange, which replaces the list as a
 * whole. The queries join an entry to its config row through activityDefine, so an entry without a
 * row is passed over. Open checks compare the server's clock, in milliseconds, with the times the
 * entry carries.
 */
#include "events/activities/ActivityManager.h"

#include "config/events/Activities.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Activities.h"

namespace game {

REGISTER_MANAGER(ActivityManager);

namespace {
int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }
}  // namespace

ActivityInstance::ActivityInstance(Ptr<ActivityInfo> info) : infoData(std::move(info)) {}

Maybe<const ActivityDefine> ActivityInstance::activityDefine() const { return ToActivityDefine(infoData->ActId); }

int32_t ActivityInstance::activityState() const { return infoData->State; }

void ActivityManager::AddListener(MessageDispatcher& d) {
  d.On<SC_ActivityList>(this, &ActivityManager::OnActivityChange);
}

void ActivityManager::OnActivityChange(const Ptr<SC_ActivityList>& data) {
  if (!data) return;
  // Comes after the null check, so an empty message leaves the previous schedule in place.
  activityInstancesList.clear();
  for (const auto& info : data->Data) {
    if (info) AddActivityToList(info);
  }
}

Task<bool> ActivityManager::RequestActivityList() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_ActivityList{}).WithAwaiter<SC_ActivityList>();
  if (!reply.IsSuccess()) co_return false;
  OnActivityChange(reply.Result);
  co_return true;
}

void ActivityManager::AddActivityToList(Ptr<ActivityInfo> w) { activityInstancesList.emplace_back(std::move(w)); }

bool ActivityManager::IsInAmazingActivityCenter(const ActivityInstance& w) {
  const Maybe<const ActivityDefine> row = w.activityDefine();
  return row && row->Type != 2 && row->PanelType == kCentrePanel;
}

List<ActivityInstance> ActivityManager::GetAmazingActivity() const {
  List<ActivityInstance> list;
  for (const auto& instance : activityInstancesList) {
    if (IsInAmazingActivityCenter(instance)) list.push_back(instance);
  }
  return list;
}

Maybe<const ActivityInstance> ActivityManager::Find(int activityId) const {
  for (const auto& instance : activityInstancesList) {
    const Maybe<const ActivityDefine> row = instance.activityDefine();
    // Made from the address of a list entry, so use it at once: the next OnActivityChange clears
    // the list.
    if (row && row->Id == activityId) return &instance;
  }
  return nullptr;
}

bool ActivityManager::IsActivityOpen(int activityId) const {
  const auto instance = Find(activityId);
  if (!instance) return false;
  const int64_t now = Now();
  // The end is exclusive: with begin 1000 and end 2000, 1999 is open and 2000 is not.
  return instance->infoData->BigBeginTime <= now && now < instance->infoData->BigEndTime;
}

bool ActivityManager::IsActivitySmllPartOpen(int activityId) const {
  const auto instance = Find(activityId);
  if (!instance) return false;
  const int64_t now = Now();
  // With CloseTime 1000 and NextOpenTime 5000, 1000 and 5000 count as open, 1001 to 4999 as shut.
  // The limits of the whole activity play no part here.
  return now <= instance->infoData->CloseTime || now >= instance->infoData->NextOpenTime;
}

bool ActivityManager::CheckActivityIsOpen(int code) {
  // Tested before the document is fetched, so this code is open even when there is no document or
  // manager yet.
  if (code == kAlwaysOpen) return true;
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->ActivityManager && document->ActivityManager->IsActivityOpen(code);
}

}  // namespace game
