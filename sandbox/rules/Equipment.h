#pragma once

#include "config/items/Items.h"
#include "sandbox/Rules.h"

namespace sandbox {

// Puts the piece on the hero, or takes it off with hero 0; the piece worn on that body position goes back to the bag.
// The wearers' attributes gain and lose the pieces' attributes, and their records go out. False when the piece is
// not equipment, the hero is not owned, he or the piece's wearer is away from home or nothing would change.
bool WearEquipment(Player& player, SC_ItemAddUpdate& piece, int heroId);

// A hero changes what he wears at home, as his slots allow: idle, or in an army of the lord's that no job holds; not
// while a job holds his army or him, nor in a garrison. Hero 0, the bag, always may. The ledger's answer (`MayEdit`).
bool MayChangeWhatHeWears(Player& player, int heroId);

// A blue piece is kept from recycling until it was levelled, strengthened or socketed.
bool Recyclable(const SC_ItemAddUpdate& stack, const ItemDefine& row);

// Starts the smithy's timed making of the recipe, paid with its materials or, in mode 1, with their worth in gold.
// One job runs at a time; the queue goes out after the change.
bool StartMaking(Player& player, const ItemMakeDefine& recipe, int mode);

// Composes pieces from fragments of the kind whose Data is "piece:count#resource:amount": one in mode 1, in mode 0
// as many as the fragments held make.
bool ComposeFragments(Player& player, int fragment, int mode);

// One unworn piece taken apart, for the worth of its attributes in the cut material, or recycled for its price in
// copper. False for anything else.
bool TakeApartPiece(Player& player, int64_t id);
bool RecyclePiece(Player& player, int64_t id);

}  // namespace sandbox
