#pragma once

#include "protocol/social/Chat.h"
#include "sandbox/core/Player.h"

namespace sandbox {

// Posts a line on its channel: kept in the history that a log-in sends and pushed to the lord at once.
void PostToChat(Player& player, const Ptr<ChatMsgNotice>& line);

}  // namespace sandbox
