#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"

namespace game {

/// The player's own record as the player manager holds it; none before the server sent it or while the managers are
/// being rebuilt. Guild, mail, chat and stages read the name, id and guild from it, and the guild writes its guild.
Ptr<PlayerData> OwnPlayerData();

}  // namespace game
