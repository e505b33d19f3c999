#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// Puts the piece on the hero, or takes it off with hero 0; the piece worn on that body position goes back to the bag.
// The wearers' attributes gain and lose the pieces' attributes, and their records go out. False when the piece is
// not equipment, the hero is not owned or nothing would change.
bool WearEquipment(Player& player, SC_ItemAddUpdate& piece, int heroId);

}  // namespace sandbox
