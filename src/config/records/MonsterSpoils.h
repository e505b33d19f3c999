#pragma once

#include "config/Fwd.h"

namespace game {

/// Whether a monster's window lists its first-defeat reward, and a win over it pays that reward in place of its usual
/// spoils: while that reward is still to come, for every kind but the city's defenders, the invaders and a guild's
/// beast, whose windows always list their spoils.
bool PaysFirstAward(const tables::MonsterModelDefine& row, bool firstStillToCome);

/// The drop group that a monster's window lists and that a win over it pays.
int SpoilsOf(const tables::MonsterModelDefine& row, bool firstStillToCome);

}  // namespace game
