/*
 * Records where a node has been as timed marks, dropping old ones at each late update, and draws
 * them as a ribbon from newest to oldest.
 */
#include "engine/render/TrailRenderer.h"

#include <ranges>

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {

COMPONENT(TrailRenderer, RibbonRenderer, FIELDS(time, minVertexDistance, emitting));

void TrailRenderer::OnLateUpdate() {
  std::erase_if(marks_, [&](const Mark& mark) { return Time::Now() - mark.made > time; });
  const Vec3 here = node->Position();
  if (emitting && (marks_.empty() || glm::distance(marks_.back().position, here) >= minVertexDistance))
    marks_.push_back({here, Time::Now()});
}

void TrailRenderer::Draw(DrawList& list) {
  path_.clear();
  // The live position leads, so the band reaches the node between marks.
  if (emitting) path_.push_back(node->Position());
  for (const Mark& mark : std::views::reverse(marks_)) path_.push_back(mark.position);
  DrawRibbon(list, false);
}

}  // namespace engine
