#include "guild/OwnPlayer.h"

#include "guild/GangManager.h"
#include "network/GameDocument.h"

namespace game {

// TODO(player): PlayerManager.mPlayerData, which is the same record object
Ptr<PlayerData> OwnPlayerData() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->GangManager) return nullptr;
  return document->GangManager->playerRecord;
}

}  // namespace game
