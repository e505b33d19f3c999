#pragma once

#include "engine/render/RibbonRenderer.h"

namespace engine {

// Marks where its node has lately been. The band starts at the node.
class TrailRenderer : public RibbonRenderer {
  REFLECTED;

  // Disabling it does not do this.
  void Clear() { marks_.clear(); }
  int PositionCount() const { return static_cast<int>(marks_.size()); }

  float time = 0.5f;  // seconds that a point lasts
  float minVertexDistance = 0.1f;
  bool emitting = true;

 private:
  struct Mark {
    Vec3 position;
    double made;
  };

  void OnLateUpdate() override;
  void Draw(DrawList& list) override;

  std::vector<Mark> marks_;  // oldest first
};

}  // namespace engine
