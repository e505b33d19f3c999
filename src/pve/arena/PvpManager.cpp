#include "pve/arena/PvpManager.h"

#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/pve/Arena.h"

namespace game {

REGISTER_MANAGER(PvpManager);

Task<Ptr<SC_OpenPvpPanel>> PvpManager::GetPvpPanel() {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_OpenPvpPanel{}, true).WithAwaiter<SC_OpenPvpPanel>(true);
  co_return reply.Result;
}

}  // namespace game
