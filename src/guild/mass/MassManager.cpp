/*
 * Carries rally requests to the game server and keeps the latest rally list and the rally last
 * asked for. GetMassLists and the MassList listener fill the list through the same Refill, but
 * only the listener raises the list event. GetMassInfo hands its details to the caller, while the
 * MassInfo listener passes arriving details on to subscribers.
 */
#include "guild/mass/MassManager.h"

#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/worldmap/Rallies.h"

namespace game {

REGISTER_MANAGER(MassManager);

MassManager::MassManager() = default;

void MassManager::AddListener(MessageDispatcher& d) {
  d.On<SC_MassInfo>(this, &MassManager::MassInfo);
  d.On<SC_MassList>(this, &MassManager::MassList);
}

Task<bool> MassManager::GetMassLists() {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_MassList{}).WithAwaiter<SC_MassList>();
  if (!reply.IsSuccess()) co_return false;
  Refill(*reply.Result);
  co_return true;
}

Task<Ptr<SC_MassInfo>> MassManager::CreateMass(CS_MassSend massData) {
  const auto reply = co_await ServerConnector::SendToGameSvr(massData).WithAwaiter<SC_MassInfo>();
  co_return reply.Result;
}

Task<Ptr<SC_MassInfo>> MassManager::GetMassInfo(int64_t playerId, int32_t armyId, int64_t massId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_MassInfo{.PlayerId = playerId, .ArmyId = armyId, .MassId = massId})
          .WithAwaiter<SC_MassInfo>();
  // Set and returned without another suspension, so the caller gets the answer to its own request.
  currentMass = reply.Result && reply.Result->PlayerId >= 1 ? reply.Result : nullptr;
  co_return currentMass;
}

Task<bool> MassManager::ApplyJoinMass(int32_t myArmyId, int64_t tarPlayerId, int32_t tarArmyId, int64_t massId) {
  // The request is a temporary of the co_await expression, so it lives until the answer is in.
  co_return co_await NormalRequest(
      CS_MassApply{.MyArmyId = myArmyId, .TarPlayerId = tarPlayerId, .TarArmyId = tarArmyId, .MassId = massId});
}

Task<bool> MassManager::CancelMass(int32_t armyId, int64_t massId) {
  co_return co_await NormalRequest(CS_MassCancel{.ArmyId = armyId, .MassId = massId});
}

Task<bool> MassManager::NormalRequest(MessageView message) { return SendOperation(message); }

void MassManager::MassInfo(const Ptr<SC_MassInfo>& message) {
  if (message) OnMassInfoChange.Raise(message);
}

void MassManager::MassList(const Ptr<SC_MassList>& message) {
  if (!message) return;
  // The list is refilled before the event is raised, so listeners read the new rows.
  Refill(*message);
  OnMassListChange.Raise();
}

void MassManager::Refill(const SC_MassList& message) {
  massLists.clear();
  for (const auto& entry : message.Att) {
    // Null entries are dropped: two rallies with a null between them become two rows.
    if (entry) massLists.push_back(entry);
  }
}

}  // namespace game
