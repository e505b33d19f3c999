/*
 * Registers a window that adds no behaviour to its base.
 */
#include "worldmap/ui/WorldMapResDesWindow.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(WorldMapResDesWindow, WindowBase);

}  // namespace game
