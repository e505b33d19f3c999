#pragma once

#include "common/Prelude.h"

namespace engine {
class Node;
}

namespace game {

class RenderTextureTool;

/// Puts a world boss's stage in the world for a window's model picture, `depth` below the others so that two open
/// windows never see each other's boss. The window destroys the stage with itself.
Ref<Node> MountBossStage(RenderTextureTool& tool, float depth);

}  // namespace game
