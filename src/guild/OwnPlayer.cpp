#include "guild/OwnPlayer.h"

#include "network/GameDocument.h"

#if __has_include("player/PlayerManager.h")
#include "player/PlayerManager.h"
#define GAME_HAS_PLAYER_MANAGER 1
#endif

namespace game {

Ptr<PlayerData> OwnPlayerData() {
#ifdef GAME_HAS_PLAYER_MANAGER
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->PlayerManager) return nullptr;
  return document->PlayerManager->mPlayerData;
#else
  // TODO(player): PlayerManager's mPlayerData
  return nullptr;
#endif
}

}  // namespace game
