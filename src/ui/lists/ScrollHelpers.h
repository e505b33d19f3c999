#pragma once

#include <map>

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class ScrollRect;
}

namespace game {

enum class ScrollDir { Horizontal = 0, Vertical = 1 };

/// Snaps a scroll rectangle so that one child of its content sits in the middle: after a drag it glides to the
/// nearest, and windows can centre a child or step to the one before or after.
class UGUICenterOnChild : public Component, public DragHandler {
  REFLECTED;

  ScrollDir Dir = ScrollDir::Horizontal;
  float MoveToCenterSpeed = 10;

  void Reset();
  void Center(int index);
  void ToLeft();
  void ToRight();
  Ref<Node> CurCenterChildItem() const;
  float FindClosestChildPos(float currentPos, int& index) const;
  int CurCenterChildIndex() const { return _curCenterChildIndex; }
  const List<float>& ChildrenPos() const { return _childrenPos; }

  void OnBeginDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  /// A drag has ended and the content glides to the child of `CurCenterChildIndex()`.
  Event<> OnCentered;

 protected:
  void OnCreate() override;

 private:
  void OnUpdate() override;
  float ContentPos() const;
  void GlideTo(float target);

  int _curCenterChildIndex = -1;
  Ref<ScrollRect> _scrollView;
  Ref<Node> _content;
  List<float> _childrenPos;
  float _targetPos = 0;
  bool _isCentering = false;
};

enum class AnchorPresets {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleRight = 3,
  BottomRight = 4,
  BottomCenter = 5,
  BottomLeft = 6,
  MiddleLeft = 7,
  MiddleCenter = 8,
  BottomStretch = 9,
  VertStretchLeft = 10,
  VertStretchRight = 11,
  VertStretchCenter = 12,
  HorStretchTop = 13,
  HorStretchMiddle = 14,
  HorStretchBottom = 15,
  StretchAll = 16,
};

/// Shows an arrow at each side of a scroll rectangle beyond which more content lies.
class UIScrollRectEvent : public Component {
  REFLECTED;

  struct ArrowObj {
    REFLECTED;
    AnchorPresets anchor = AnchorPresets::BottomCenter;
    Ref<Node> arrow;
  };

  Ref<ScrollRect> scroll;
  List<ArrowObj> objs;
  std::map<AnchorPresets, Ref<Node>> dics;

  void SetArrows();
  void OnValueChange(Vec2 v);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Task<> RefreshNextFrame();
  void ShowArrow(AnchorPresets side, bool shown);
};

}  // namespace game
