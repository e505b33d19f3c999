#pragma once

#include <string>

#include "sandbox/Rules.h"

namespace sandbox {

// Adds VIP points, which may raise the VIP level, and pushes the new VIP record.
void AddVipPoints(Player& player, int64_t points);

// The portrait that stands for the lord beside the name: the avatar chosen, or the stand-in face.
std::string AvatarOf(Player& player);

}  // namespace sandbox
