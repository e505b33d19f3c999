/*
 * Hands the received gathering info straight to the detail window, moving the pointer along and
 * keeping none.
 */
#include "worldmap/data/GatherDetailManager.h"

#include "network/GameDocument.h"
#include "protocol/worldmap/Scouting.h"
#include "worldmap/ui/MarchWindows.h"

namespace game {

REGISTER_MANAGER(GatherDetailManager);

void GatherDetailManager::OpenGatherDetail(Ptr<SC_CheckGatherInfo> data) { GatherDetail::Open(std::move(data)); }

}  // namespace game
