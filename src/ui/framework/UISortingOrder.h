#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// Sorts a piece of a window just above that window, and follows it when the stack is renumbered.
class UISortingOrder : public Component {
  REFLECTED;

  /// The window's root, or anything with a canvas or a renderer; none takes the window that holds it.
  Ref<Node> Target;
  int order = 0;
  /// Sorts as a nested canvas; otherwise it sorts the renderers below it.
  bool isUI = true;
  int parentOrder = 0;

  void SetOrder();
  /// Logs the order of every renderer below it.
  void GetOrder() const;
  void OnTargetLayerChange(int oldVal, int newVal);

 private:
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;
};

/// Sorts above a canvas as that stands when this is enabled.
class SortOrder : public Component {
  REFLECTED;

  Ref<Node> target;
  bool isUI = false;
  int sortOffsetIndex = 0;

  void Set();
  void SetSortOrder();

 private:
  void OnEnable() override;
};

}  // namespace game
