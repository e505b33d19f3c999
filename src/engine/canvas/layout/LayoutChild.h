#pragma once

#include "engine/canvas/layout/Layout.h"

namespace engine {

class LayoutGroup;

/// A node as layout sees it.
struct LayoutChild {
  explicit LayoutChild(Node& of);

  /// Whether it keeps a size of its own on that axis where others would stretch or shrink.
  bool IsFixed(int axis) const;
  float Limit(int axis, float length) const;
  float PreferredWidth() const;
  float PreferredHeight(float width) const;

  Node* node;
  LayoutGroup* group = nullptr;
  Measurable* content = nullptr;  ///< The group, if there is one.
  Vec2 given;                     ///< Negative where it was given no size.
  Vec2 min{0}, max{INFINITY};
  glm::bvec2 fitted{false};
  float grow = 0;
  std::optional<Align> align;
  bool ignored = false;

  Vec2 offset{0}, size{0};
};

namespace Layout {

/// Changes whenever anything is marked dirty.
uint64_t Epoch();
/// Gives a child the `offset` and `size` that its group worked out, then arranges what is inside it.
void Apply(const LayoutChild& child);

}  // namespace Layout
}  // namespace engine
