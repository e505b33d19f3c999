/*
 * A ribbon through listed points, taken in the node's space when `useWorldSpace` is off.
 */
#pragma once

#include "engine/render/RibbonRenderer.h"

namespace engine {

class LineRenderer : public RibbonRenderer {
  REFLECTED;

  List<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;

 private:
  void Draw(DrawList& list) override;
};

}  // namespace engine
