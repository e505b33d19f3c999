/*
 * Keeps the client's copy of the tutorial's progress in step with the server. Pushed messages fill
 * the main progress, the event mask and the unlock list, while the request methods send a change
 * and report whether an answer came. Entering the game is held back until the first main progress
 * has arrived.
 */
#include "guide/progress/GuideManager.h"

#include <algorithm>

#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/guide/Progress.h"
#include "protocol/player/Privileges.h"

namespace game {

REGISTER_MANAGER(GuideManager);

void GuideManager::AddListener(MessageDispatcher& d) {
  d.On<SC_SaveMustNewPlayer>(this, &GuideManager::OnMustGuide);
  d.On<SC_SaveEventNewPlayer>(this, &GuideManager::OnEventGuide);
  d.On<SC_FunctionUnlock>(this, &GuideManager::OnUnlockData);
}

bool GuideManager::InitCompleted() { return isMustStart; }

// The progress is stored before the events, so listeners already read the new mustId. The flag
// behind InitCompleted is set last, after they have run.
void GuideManager::OnMustGuide(const Ptr<SC_SaveMustNewPlayer>& message) {
  mustId = message->Schedule;
  OnMustGuideChange.Raise(message->Schedule);
  OnGuideChange.Raise();
  isMustStart = true;
}

void GuideManager::OnEventGuide(const Ptr<SC_SaveEventNewPlayer>& message) {
  OnEventGuideChange.Raise(message->Schedule);
  eventId = message->Schedule;
  isEventStart = true;
}

// Replaces the whole list rather than adding to it.
void GuideManager::OnUnlockData(const Ptr<SC_FunctionUnlock>& message) { funcData = message; }

Task<bool> GuideManager::MustGuide(int32_t id) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_SaveMustNewPlayer{.Schedule = id}).WithAwaiter<SC_SaveMustNewPlayer>();
  if (!reply.IsSuccess()) co_return false;
  // The answered value is stored, not the requested id. Without an answer mustId stays as it was
  // and no event is raised.
  mustId = reply.Result->Schedule;
  OnGuideChange.Raise();
  co_return true;
}

// A report that gets no answer has not reached the server's list, so it does not count as made.
Task<bool> GuideManager::EventGuide(int32_t id) {
  CS_FunctionUnlock request;
  request.Ids.push_back(id);
  const auto reply = co_await ServerConnector::SendToGameSvr(request).WithAwaiter<SC_FunctionUnlock>();
  co_return reply.IsSuccess();
}

Task<bool> GuideManager::GetGuideReward() { return SendOperation(CS_GetNewPlayerReward{}); }

bool GuideManager::IsInUnlockData(int32_t id) const {
  return funcData && std::ranges::find(funcData->Ids, id) != funcData->Ids.end();
}

// Ids below 1 count as complete. Otherwise the unlock list is asked first, then the mask: id 70
// tests bit 6, since 70 % 64 is 6.
bool GuideManager::CompleteEvent(int32_t id) const {
  if (id < 1) return true;
  if (IsInUnlockData(id)) return true;
  // Bit 63 reads as negative, so ids on it count only through the unlock list.
  const auto bit = static_cast<int64_t>(static_cast<uint64_t>(eventId) & (uint64_t{1} << (id % 64)));
  return bit > 0;
}

}  // namespace game
