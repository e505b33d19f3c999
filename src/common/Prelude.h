#pragma once

// The vocabulary of all game code.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/List.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reset.h"
#include "engine/tasks/Task.h"

namespace proto {}
namespace tables {}

// Where the game and a message use one name, the game's wins and the other is written `proto::Name`.
namespace game {
using namespace engine;
using namespace proto;
using namespace tables;
}  // namespace game
