#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Pointers.h"
#include "engine/input/SceneRaycaster.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine

namespace game {

/// Fires `onLongPress` once when a press lasts longer than `duration`; with `BothClick` a plain tap fires it too.
class LongPressEventTrigger : public Component, public PressHandler, public HoverHandler, public ClickHandler {
  REFLECTED;

  float duration = 0.2f;
  Event<> onLongPress;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  float timePressStarted = 0;
  bool BothClick = false;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

 private:
  void OnUpdate() override;
};

/// Fires `onDoubleClick` for a tap within `durationThreshold` of the tap before it.
class DoubleClickEventTrigger : public Component, public PressHandler, public ClickHandler {
  REFLECTED;

  float durationThreshold = 0.1f;
  Event<> onDoubleClick;
  bool doubleClickTriggered = false;
  float lastClickTime = 0;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
};

/// A held button clicks again and again, each time a little sooner.
class UGUIButtonPressed : public Component, public PressHandler, public HoverHandler {
  REFLECTED;

  float acceleration = 0.08f;
  float delay = 0.3f;
  float tempTime = 0;
  bool isDown = false;
  float lastIsDownTime = 0;
  Ref<Button> button;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;

 protected:
  void OnCreate() override;

 private:
  void OnUpdate() override;
};

/// A tap that counts only when the finger did not move; drags go on to `aim`.
class ClickNoDragPanel : public Component, public PressHandler, public DragHandler {
  REFLECTED;

  Vec2 _position{0};
  Action onClick;
  float offsetMax = 1;
  Ref<Node> aim;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void TestInvoke();
};

/// Passes taps, presses and releases on to other objects.
class PointDownActionBus : public Component, public PressHandler, public ClickHandler {
  REFLECTED;

  Ref<Node> aim;
  List<Ref<Node>> aims;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

 private:
  void Forward(PointerAction action, PointerEvent& event);
};

/// Where a touch went down and where it is, in the world of `camara`, for hand-made swiping.
class TouchablePanel : public Component, public PressHandler {
  REFLECTED;

  Ref<Camera> camara;
  bool OnTouched = false;
  Vec3 TouchDownPos{0};
  Vec3 InTouchPos{0};

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 protected:
  void OnEnable() override;

 private:
  void OnUpdate() override;
  Vec3 WorldPoint(Vec2 screen) const;
};

/// The ripple where a single finger touches the screen.
class UITouchEffect : public Component {
  REFLECTED;

  Ref<Node> effect;

  void TouchDown(Vec2 touchPos);
  void HideEffect();

 private:
  void OnLateUpdate() override;
};

/// A scene ray caster that measures the pointer in the 1280 × 720 design size, for a camera that draws into a texture
/// of that size, and drops hits on the layers of `ignoreLayer`.
class UIClickToScene : public SceneRaycaster {
  REFLECTED;

  CullingMask ignoreLayer{0};
  float screenScaleX = 1;
  float screenScaleY = 1;

  void Cast(Vec2 screenPoint, List<PointerHit>& hits) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
