/*
 * Passes the button's click to GangManager; a missing player record or a guild id of 0 counts as
 * having no guild.
 */
#include "guild/CityBuildGang.h"

#include "engine/scene/Reflect.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "network/GameDocument.h"
#include "protocol/player/Player.h"

namespace game {

COMPONENT(CityBuildGang, CityBuildBase);

void CityBuildGang::FunctionBtnClick_3() {
  const Ptr<PlayerData> player = OwnPlayerData();
  GameDocument::Instance()->GangManager->EnterGangWindow(player && player->GangId > 0);
}

}  // namespace game
