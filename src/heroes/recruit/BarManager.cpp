/*
 * Raises the hero party's two pushes as events and sends the two card-draw requests. AddListener
 * ties each push to its handler, which raises the event with the message as it came. The requests
 * run as coroutines of their own, so nothing here hands a reply back to the caller.
 */
#include "heroes/recruit/BarManager.h"

#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/city/Party.h"
#include "protocol/heroes/Recruiting.h"

namespace game {

REGISTER_MANAGER(BarManager);

namespace {

Task<> AskRoleCardInfo() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_RollCardInfo{}).WithAwaiter<SC_RollCardInfo>(true);
  Log::Info("role card info: {}", reply.ToString());
}

Task<> DrawRoleCard() { co_await ServerConnector::SendToGameSvr(CS_RollCard{}).WithAwaiter<SC_RollCard>(true); }

}  // namespace

BarManager::BarManager() : heroVisitManager_(std::make_unique<HeroVisitManager>()) {}

void BarManager::AddListener(MessageDispatcher& d) {
  d.On<SC_PartyInfo>(this, &BarManager::OnPartyInfo);
  d.On<SC_PartyHeroInfo>(this, &BarManager::OnPartyHeroInfo);
}

void BarManager::OnPartyInfo(const Ptr<SC_PartyInfo>& partyInfo) { PartyInfo.Raise(partyInfo); }

void BarManager::OnPartyHeroInfo(const Ptr<SC_PartyHeroInfo>& heroInfo) { PartyHeroInfo.Raise(heroInfo); }

// The task is not awaited: the caller goes on while the reply is still under way.
void BarManager::RequestRoleCardInfo() { AskRoleCardInfo(); }

void BarManager::RequestRoleCard() { DrawRoleCard(); }

}  // namespace game
