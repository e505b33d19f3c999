#pragma once

#include "common/Prelude.h"

namespace engine {
class Node;
}

namespace game {

class RenderTextureTool;

/// Makes the figure stage `name`, a template with a "stageCamera" and a "modelRoot" that stands in the world where only
/// a window's picture sees it, and points `tool` at it. None when the pack has no such stage; without a tool the stage
/// is made all the same. The stage outlives scene changes, as a window kept for reuse does: the caller destroys it with
/// its window.
Ref<Node> OpenModelStage(std::string_view name, const Ref<RenderTextureTool>& tool);

}  // namespace game
