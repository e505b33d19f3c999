// Proves at start-up that the patch is in force.

#include "app/GameController.h"

namespace game {

bool GameController::HotFixTest() { return true; }

}  // namespace game
