#pragma once

#include <string>

#include "sandbox/core/Player.h"

namespace sandbox {

// The report mails that the map's deeds end in, pushed at once; a battle's engagement keeps its record for a replay.
void SendFightReport(Player& player, int scType, int x, int y, const std::string& enemy);
void SendScoutReport(Player& player, const std::string& lord, int x, int y);
void SendGatherReport(Player& player, int resId, int resType, int value, int x, int y);

}  // namespace sandbox
