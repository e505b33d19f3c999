#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

namespace engine {
class Button;
}

// Anchoring, tree walks, pop-in tweens and safe button wiring.
namespace game::UIUtils {

enum class AnchorPresets {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleRight,
  BottomRight,
  BottomCenter,
  BottomLeft,
  MiddleLeft,
  MiddleCenter,
  BottomStretch,
  VertStretchLeft,
  VertStretchRight,
  VertStretchCenter,
  HorStretchTop,
  HorStretchMiddle,
  HorStretchBottom,
  StretchAll,
};

/// `BottomStretch` changes nothing; neither pivot nor offsets are touched.
void SetAnchorPresets(Ref<Node> source, AnchorPresets allign);
/// The root, then each subtree in child order.
void ForEachTransform(Ref<Node> root, const std::function<void(Ref<Node>)>& callBack);
/// Completes every tween on the node and below, without their completion callbacks.
void TweenComplete(Ref<Node> grid);
/// Pops the first `maxCount` active children in one after another; the rest show, unscaled, with the last.
void TweenScaleGridItem(Ref<Node> grid, Vec3 tar, int maxCount, Action onComplete = {});
void AddListener(Ref<Button> btn, Action call);
void RemoveListener(Ref<Button> btn, Action call);

}  // namespace game::UIUtils
