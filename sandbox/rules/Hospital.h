#pragma once

#include "sandbox/core/Player.h"

namespace sandbox {

// How many more wounded the hospital takes in: its capacity less the wounded waiting in it.
int HospitalRoom(Player& player);
// Soldiers of a kind wounded in battle: the hospital takes in as many as it has room for, and gives the number taken
// in; the others are lost. The soldiers' list is the caller's to push.
int AdmitWounded(Player& player, int kind, int count);

}  // namespace sandbox
