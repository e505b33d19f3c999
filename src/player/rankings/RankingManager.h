#pragma once

#include "common/flow/SimActor.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "ui/lists/ActorListeners.h"

namespace game {

/// Sends ranking requests and hands every ranking reply to its listeners; it keeps no ranking data.
class RankingManager : public BaseManager, public ISimActor {
 public:
  game::ActorListeners Listeners;

  void Tell(const std::any& message, ISimActor* sender) override;
  /// Sends at once; the reply comes to the listeners, whoever asked.
  void AskRankInfo(const CS_Get_rank_info& message, ISimActor* asker);
  void TestAsk(const CS_Get_rank_info& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnInfoMesGet(const Ptr<SC_Get_rank_info>& reply);
};

}  // namespace game
