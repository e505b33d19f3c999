/*
 * Refills the ribbon's path with the line's points, brought into world space, on each draw and
 * hands it to DrawRibbon.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(LineRenderer, RibbonRenderer, FIELDS(positions, useWorldSpace, loop));

void LineRenderer::Draw(DrawList& list) {
  path_.clear();
  for (Vec3 position : positions) path_.push_back(useWorldSpace ? position : node->ToWorld(position));
  DrawRibbon(list, loop);
}

}  // namespace engine
