/*
 * Holds the latest prayer information and sends the prayer requests. A pushed message is stored
 * and announced, while an answer to GetPrayInfo is stored and returned to its caller.
 */
#include "events/prayer/PrayManager.h"

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Lottery.h"

namespace game {

REGISTER_MANAGER(PrayManager);

void PrayManager::AddListener(MessageDispatcher& d) { d.On<SC_PrayInfo>(this, &PrayManager::OnPrayInfo); }

void PrayManager::OnPrayInfo(const Ptr<SC_PrayInfo>& message) {
  prayData = message;
  OnPrayDataChange.Raise(message);
}

Task<Ptr<SC_PrayInfo>> PrayManager::GetPrayInfo() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_PrayInfo{}).WithAwaiter<SC_PrayInfo>();
  // Raises no OnPrayDataChange, so the caller draws the result itself. A failed request replaces
  // the stored data with none.
  prayData = reply.Result;
  co_return reply.Result;
}

Task<Ptr<SC_ParyOne>> PrayManager::PrayOne(int32_t type) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_ParyOne{.Type = type}).WithAwaiter<SC_ParyOne>();
  co_return reply.Result;
}

bool PrayManager::RedPointEnable() const {
  if (!prayData) return false;
  const int64_t untilFree = prayData->FreeTime - ServerConnector::GameSvrTime().ClientTimeMillisecond();
  // Needs both: the free time has come, and the free type has a use left.
  return untilFree <= 0 && std::ranges::any_of(prayData->Infos, [](const auto& info) {
           return info && info->Num >= 1 && info->Type == FreePrayType;
         });
}

void PrayManager::SetData(const SC_ParyOne& reply) {
  // Without stored information there is nothing to count down.
  if (!prayData) return;
  for (const auto& info : prayData->Infos) {
    if (info && info->Type == reply.Type) --info->Num;
  }
}

}  // namespace game
