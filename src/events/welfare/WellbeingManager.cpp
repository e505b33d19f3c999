/*
 * Fetches the welfare panel and claims its steps, keeping the last panel in wellData as the one
 * state the pages read. Both requests raise OnRewardChange after wellData is up to date.
 */
#include "events/welfare/WellbeingManager.h"

#include "config/player/QuestClaims.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/events/SignIn.h"

namespace game {

REGISTER_MANAGER(WellbeingManager);

Task<Ptr<SC_GetWellbeingPanel>> WellbeingManager::GetWellbeingPanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetWellbeingPanel{}).WithAwaiter<SC_GetWellbeingPanel>();
  // A failed request clears the old panel too. It is set before the event because listeners read
  // wellData itself.
  wellData = reply.IsSuccess() ? reply.Result : nullptr;
  // A page shown, or one shown later, follows the panel read again (after a lost line) as it follows a claim.
  if (wellData) OnRewardChange.Raise(wellData);
  co_return wellData;
}

Task<Ptr<SC_GetWellbeingReward>> WellbeingManager::GetWellbeingReward(int32_t id) {
  // The predicate accepts only an answer with this id, so the answer to another step's claim is
  // not taken for this one.
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_GetWellbeingReward{.Id = id})
          .WithAwaiter<SC_GetWellbeingReward>(
              true, {},
              Answering<SC_GetWellbeingReward>([id](const SC_GetWellbeingReward& one) { return one.Id == id; }));
  if (!reply.IsSuccess() || !reply.Result) co_return nullptr;
  if (reply.Result->Result && wellData) {
    for (const auto& step : wellData->Rewards) {
      if (step && step->Id == id) {
        // Edits the shared panel in place, so holders of the same pointer see the claim without a
        // new request.
        step->State = quest_claim::kStepClaimed;
        break;
      }
    }
    OnRewardChange.Raise(wellData);
  }
  co_return reply.Result;
}

}  // namespace game
