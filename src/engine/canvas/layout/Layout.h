#pragma once

#include <optional>

#include "engine/scene/Component.h"

namespace engine {

/// A component whose content has a size of its own. The node takes it on each axis where it was given no size and
/// is not stretched. Call `Layout::MarkDirty` when the answers change. Negative means no opinion.
class Measurable {
 public:
  /// With nothing wrapped.
  virtual float PreferredWidth() = 0;
  virtual float PreferredHeightFor(float width) = 0;
  /// A rigid thing, such as an icon, is neither stretched nor squeezed by a row or column.
  virtual bool IsRigid() const { return false; }
};

/// Across a row or column. `Start` is the top or the left. `Stretch` centres what has a size of its own.
enum class Align { Stretch, Start, Center, End };

/// How one child takes part in its parent's layout. Writing any of these attributes on an element adds it.
class LayoutHint : public Component {
  REFLECTED;

  /// Its share of the free space along a row or column.
  float Grow() const { return grow_; }
  void SetGrow(float grow);
  Vec2 MinSize() const { return {minWidth_, minHeight_}; }
  void SetMinSize(Vec2 size);
  Vec2 MaxSize() const { return {maxWidth_, maxHeight_}; }
  void SetMaxSize(Vec2 size);
  std::optional<Align> AlignSelf() const { return alignSelf_; }
  /// Leaves it to its anchors, as for a background or a badge.
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);

  void OnFieldsChanged() override;

 private:
  float grow_ = 0;
  float minWidth_ = 0, minHeight_ = 0;
  float maxWidth_ = INFINITY, maxHeight_ = INFINITY;
  std::optional<Align> alignSelf_;
  bool ignoreLayout_ = false;
};

/// Keeps its node at the content's preferred size even after code or a template gave it another.
class ContentFitter : public Component {
  REFLECTED;

  /// Call `SetDirty` after changing these.
  bool fitWidth = false;
  bool fitHeight = true;

  void SetDirty();
};

namespace Layout {

/// Has the node, and the layouts it takes part in, arranged again before the next frame is drawn.
void MarkDirty(Ref<Node> node);
/// Does all pending work now.
void Flush();
/// Arranges the node and all below it now, even while it is hidden.
void RebuildNow(Ref<Node> node);

/// The size it was given, else its content's, within its hint's limits.
float PreferredWidth(Ref<Node> node);
float PreferredHeight(Ref<Node> node, float width);
/// At its present width.
float PreferredHeight(Ref<Node> node);

}  // namespace Layout
}  // namespace engine
