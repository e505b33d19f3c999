/*
 * Passes the event's panel and button messages on to subscribers and wraps its requests in
 * awaitable calls. Panels are forwarded without being stored, whereas a button message is also
 * remembered. Both reward claims go through NormalRequest, so their callers learn only success or
 * failure.
 */
#include "heroes/recruit/TiggerHeroManager.h"

#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/heroes/Recruiting.h"

namespace game {

REGISTER_MANAGER(TiggerHeroManager);

void TiggerHeroManager::AddListener(MessageDispatcher& d) {
  d.On<SC_TiggerHeroPanel>(this, &TiggerHeroManager::OnPanel);
  d.On<SC_TiggerHeroBtn>(this, &TiggerHeroManager::OnCityBtn);
}

void TiggerHeroManager::OnPanel(const Ptr<SC_TiggerHeroPanel>& data) { OnPanelChange.Raise(data); }

void TiggerHeroManager::OnCityBtn(const Ptr<SC_TiggerHeroBtn>& data) {
  // Stored before the event is raised, so a subscriber that reads btnData inside its handler
  // already sees the new state.
  btnData = data;
  OnCityBtnChange.Raise(data);
}

Task<Ptr<SC_TiggerHeroPanel>> TiggerHeroManager::GetPanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_TiggerHeroPanel{}).WithAwaiter<SC_TiggerHeroPanel>(true);
  co_return reply.IsSuccess() ? reply.Result : nullptr;
}

Task<bool> TiggerHeroManager::GetConReward(int conId) { return NormalRequest(CS_TiggerHeroConReward{.ConId = conId}); }

Task<bool> TiggerHeroManager::GetLastReward(int id) { return NormalRequest(CS_TiggerHeroReward{.Id = id}); }

Task<bool> TiggerHeroManager::NormalRequest(MessageView message) { return SendOperation(message); }

}  // namespace game
