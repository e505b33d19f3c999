/*
 * Registers the map editors' picture palette as a reflected engine component.
 */
#include "worldmap/editor/WorldMapEditor.h"

#include "engine/scene/Reflect.h"

namespace game {

COMPONENT(WorldMapEditor, Component);

}  // namespace game
