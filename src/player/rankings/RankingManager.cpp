/*
 * Relays both ways: a CS_Get_rank_info, passed directly or inside the std::any given to Tell, goes
 * straight to the game server, and an arriving SC_Get_rank_info goes to Listeners. Tell drops a
 * message of another type silently, and the asker is ignored.
 */
#include "player/rankings/RankingManager.h"

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/social/Rankings.h"

namespace game {

REGISTER_MANAGER(RankingManager);

void RankingManager::AddListener(MessageDispatcher& d) { d.On<SC_Get_rank_info>(this, &RankingManager::OnInfoMesGet); }

void RankingManager::OnInfoMesGet(const Ptr<SC_Get_rank_info>& reply) { Listeners.TellAll(reply, this); }

void RankingManager::Tell(const std::any& message, ISimActor* sender) {
  if (const auto* request = std::any_cast<CS_Get_rank_info>(&message)) AskRankInfo(*request, sender);
}

void RankingManager::AskRankInfo(const CS_Get_rank_info& message, ISimActor*) {
  ServerConnector::SendToGameSvr(message);
}

void RankingManager::TestAsk(const CS_Get_rank_info& message) { AskRankInfo(message, this); }

}  // namespace game
