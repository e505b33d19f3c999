#pragma once

#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "sandbox/Rules.h"

namespace sandbox {

inline constexpr int kWorldSide = 512;
// Kinds of what stands on the map, as the view reports them.
inline constexpr int kPlayerCityScene = 10, kMonsterScene = 12, kResourceScene = 13;

// What stands on a tile as the player sees it: the own city, a stand-in lord's city, a band of raiders or a resource
// point with whatever of the player's gathers there; none on an empty tile.
Ptr<SC_ViewMoveOne> ObjectAt(Player& player, int x, int y);
// Whether nothing of the land itself covers the tile.
bool FreeLand(int x, int y);
// The ruins site near the player's city when it stands on this tile (rules/Escort.cpp); none elsewhere.
Ptr<SC_ViewMoveOne> RuinsAt(Player& player, int x, int y);
// The carts of other lords that the player went to rob, as marches on the map (rules/Escort.cpp).
List<Ptr<SC_PushArmyOne>> TrackedCarts(Player& player);
// The name of the stand-in lord whose city has this id, empty for any other id.
std::string LordName(int64_t id);

// The player's marches that a view shows, as the map draws them.
SC_PushArmy Marches(Player& player);
// Who gathers at a tile now: the army's id, or 0.
int GathererAt(Player& player, int x, int y);
// Pushes how the player's army at a resource point is doing; false when none of the player's gathers there.
bool SendGatherInfo(Player& player, const SC_ViewMoveOne& point);

}  // namespace sandbox
