#pragma once

#include "sandbox/Rules.h"

namespace sandbox {

// Whether a goal of that kind counts levels (the highest reached) rather than adding up what was done.
bool CountsLevels(Deed::Kind kind);

// The level that a goal counting levels of that kind starts from, the highest that the role holds of what it names: a
// building of the type, a technology or a hero (any of them for subject 0), or the lord. Other kinds hold none.
int64_t LevelHeld(Player& player, Deed::Kind kind, int subject);

// The technology's level, or the highest of all for 0.
int ScienceLevel(Player& player, int science);

}  // namespace sandbox
