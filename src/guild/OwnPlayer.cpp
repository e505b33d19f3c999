/*
 * Reaches the player's record through the current document and gives null while either link is
 * missing.
 */
#include "guild/OwnPlayer.h"

#include "network/GameDocument.h"
#include "player/PlayerManager.h"

namespace game {

Ptr<PlayerData> OwnPlayerData() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->PlayerManager) return nullptr;
  return document->PlayerManager->mPlayerData;
}

}  // namespace game
