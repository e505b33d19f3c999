/*
 * Turns pointer events into gestures: long press, double tap, hold to repeat, tap without drag,
 * swipe tracking, a touch ripple and taps into the scene. The timed components note the time in
 * their pointer handlers and compare it with `Now()` later, either in a frame update or at the
 * next tap. `DoubleClickEventTrigger` also reads the state of a `LongPressEventTrigger` on the
 * same node, so that one press does not count as both. The forwarding components keep no gesture
 * of their own and hand events to other nodes. `UIClickToScene` rescales the pointer before it
 * casts into the scene.
 */
#include "ui/framework/PointerHelpers.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/input/Handlers.h"
#include "engine/input/Input.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "guide/utils/GuideUtils.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Dialogs.h"

namespace game {
namespace {

float Now() { return static_cast<float>(Time::Now()); }

constexpr Vec2 kDesignSize{1280, 720};

}  // namespace

COMPONENT(LongPressEventTrigger, Component, FIELDS(onLongPress), OPTIONAL(duration, BothClick));
COMPONENT(DoubleClickEventTrigger, Component, FIELDS(onDoubleClick), OPTIONAL(durationThreshold));
COMPONENT(UGUIButtonPressed, Component, OPTIONAL(acceleration, delay, button));
COMPONENT(ClickNoDragPanel, Component, OPTIONAL(offsetMax, aim), ACTIONS(TestInvoke));
COMPONENT(PointDownActionBus, Component, OPTIONAL(aim, aims));
COMPONENT(TouchablePanel, Component, OPTIONAL(camara));
COMPONENT(UITouchEffect, Component, FIELDS(effect), ACTIONS(HideEffect));
COMPONENT(UIClickToScene, SceneRaycaster, OPTIONAL(ignoreLayer));

// ---- Long press

void LongPressEventTrigger::OnPointerDown(PointerEvent&) {
  timePressStarted = Now();
  isPointerDown = true;
  longPressTriggered = false;
}

void LongPressEventTrigger::OnPointerUp(PointerEvent&) { isPointerDown = false; }
void LongPressEventTrigger::OnPointerExit(PointerEvent&) { isPointerDown = false; }

void LongPressEventTrigger::OnPointerClick(PointerEvent&) {
  if (BothClick) onLongPress.Raise();
}

// The press is measured every frame, so the event comes while the finger is still down, in the
// first frame past `duration`. `longPressTriggered` then stays set until the next press, which
// keeps the hold from firing again.
void LongPressEventTrigger::OnUpdate() {
  if (!isPointerDown || longPressTriggered || Now() - timePressStarted <= duration) return;
  longPressTriggered = true;
  onLongPress.Raise();
}

// ---- Double tap

void DoubleClickEventTrigger::OnPointerDown(PointerEvent&) { doubleClickTriggered = false; }

void DoubleClickEventTrigger::OnPointerClick(PointerEvent&) {
  // The tap that ends a long press is dropped whole: it neither completes a pair nor moves
  // `lastClickTime`. The flag can still be read here because only the next press clears it.
  if (const auto longPress = node->Get<LongPressEventTrigger>(); longPress && longPress->longPressTriggered) return;
  if (Now() - lastClickTime < durationThreshold) {
    onDoubleClick.Raise();
    doubleClickTriggered = true;
  } else {
    // Only a tap that completes no pair starts a new window. With a threshold of 0.1, taps at 5.00
    // and 5.08 raise the event, and one at 5.20 becomes the first of a new pair.
    lastClickTime = Now();
  }
}

// ---- Hold to repeat

void UGUIButtonPressed::OnCreate() {
  // A button set beforehand wins over the node's own. Neither need exist, so `OnUpdate` checks
  // again.
  if (!button) button = node->Get<Button>();
}

void UGUIButtonPressed::OnPointerDown(PointerEvent&) {
  isDown = true;
  tempTime = delay;
  lastIsDownTime = Now();
}

void UGUIButtonPressed::OnPointerUp(PointerEvent&) { isDown = false; }
void UGUIButtonPressed::OnPointerExit(PointerEvent&) { isDown = false; }

void UGUIButtonPressed::OnUpdate() {
  if (!isDown || Now() - lastIsDownTime <= tempTime) return;
  // Each wait is a fixed share of the one before: with a delay of 0.3 and an acceleration of 0.08
  // the waits run 0.3, 0.276, 0.254 seconds. The clamp caps every wait after the first at one
  // second and keeps it from going negative. A frame raises one click at most, however short the
  // wait gets.
  tempTime = std::clamp(tempTime * (1 - acceleration), 0.f, 1.f);
  if (button) button->onClick.Raise();
  lastIsDownTime = Now();
}

// ---- Tap without drag

void ClickNoDragPanel::OnPointerDown(PointerEvent& event) { _position = event.position; }

void ClickNoDragPanel::OnPointerUp(PointerEvent& event) {
  // Only the two ends of the press are compared, in screen units, and a distance of exactly
  // `offsetMax` still counts as a tap.
  if (glm::distance(event.position, _position) <= offsetMax) onClick();
}

void ClickNoDragPanel::OnBeginDrag(PointerEvent& event) {
  TellHandlers<DragHandler>(aim, [&](DragHandler& handler) { handler.OnBeginDrag(event); });
}

void ClickNoDragPanel::OnDrag(PointerEvent& event) {
  TellHandlers<DragHandler>(aim, [&](DragHandler& handler) { handler.OnDrag(event); });
}

void ClickNoDragPanel::OnEndDrag(PointerEvent& event) {
  TellHandlers<DragHandler>(aim, [&](DragHandler& handler) { handler.OnEndDrag(event); });
}

void ClickNoDragPanel::TestInvoke() { UIUtils::SimpleTips("clicked"); }

// ---- Forwarding

void PointDownActionBus::Forward(PointerAction action, PointerEvent& event) {
  // `aim` hears the event first, then `aims` in list order. A node named in both gets it twice,
  // and empty entries are passed over.
  if (aim) Pointers::Send(aim, action, event);
  for (const Ref<Node>& other : aims) {
    if (other) Pointers::Send(other, action, event);
  }
}

void PointDownActionBus::OnPointerDown(PointerEvent& event) { Forward(PointerAction::Down, event); }
void PointDownActionBus::OnPointerUp(PointerEvent& event) { Forward(PointerAction::Up, event); }
void PointDownActionBus::OnPointerClick(PointerEvent& event) { Forward(PointerAction::Click, event); }

// ---- Touch tracking

void TouchablePanel::OnEnable() {
  // A camera set beforehand is kept. Without any camera `WorldPoint` falls back to plain screen
  // units.
  if (!camara) {
    if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance()) camara = root->UICamera;
  }
}

Vec3 TouchablePanel::WorldPoint(Vec2 screen) const {
  return camara ? camara->ScreenToWorldPoint({screen, 0}) : Vec3(screen, 0);
}

void TouchablePanel::OnPointerDown(PointerEvent& event) {
  TouchDownPos = WorldPoint(event.position);
  // Measures a finger at once, so `InTouchPos` is already fresh when `OnTouched` turns true.
  OnUpdate();
  OnTouched = true;
}

void TouchablePanel::OnPointerUp(PointerEvent&) { OnTouched = false; }

void TouchablePanel::OnUpdate() {
  // The first touch is followed even when it lies outside the panel, so `InTouchPos` describes a
  // swipe only while `OnTouched` holds.
  if (Input::TouchCount() > 0) {
    InTouchPos = WorldPoint(Input::GetTouch(0).position);
  } else if (OnTouched) {
    // A mouse held down drags the panel as a finger does.
    InTouchPos = WorldPoint(Input::MousePosition());
  }
}

// ---- Touch ripple

void UITouchEffect::OnLateUpdate() {
  // With no finger or several the ripple is left as it is. A finger that rests or lifts lets it
  // play on; only movement hides it.
  if (Input::TouchCount() != 1) return;
  const Touch touch = Input::GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    TouchDown(touch.position);
  } else if (touch.phase == TouchPhase::Moved) {
    HideEffect();
  }
}

void UITouchEffect::TouchDown(Vec2 touchPos) {
  // Switched off before the move and on after it, so that a ripple still showing from the last tap
  // starts afresh at the new place.
  effect->SetActive(false);
  // The effect's parent spans the root canvas, whose pivot is its middle.
  effect->SetLocalPosition(Vec3(GuideUtils::ScreenToCanvasPos(touchPos), 0));
  effect->SetActive(true);
  for (const Ref<ParticleSystem>& particles : effect->GetAllInChildren<ParticleSystem>()) particles->Restart();
}

void UITouchEffect::HideEffect() {
  if (effect) effect->SetActive(false);
}

// ---- Taps into the scene

void UIClickToScene::OnCreate() {
  SceneRaycaster::OnCreate();
  // Each axis has its own scale: a 1600 × 720 screen gives 0.8 across and 1 down.
  screenScaleX = kDesignSize.x / static_cast<float>(Screen::Width());
  screenScaleY = kDesignSize.y / static_cast<float>(Screen::Height());
}

void UIClickToScene::Cast(Vec2 screenPoint, List<PointerHit>& hits) {
  const Ref<Camera> camera = EventCamera();
  if (!camera) return;
  const Vec2 scaled{screenPoint.x * screenScaleX, screenPoint.y * screenScaleY};
  // The ray uses the scaled point, while the hits are given the real screen point. On a 2560 ×
  // 1440 screen a tap at (1280, 720) casts through (640, 360).
  CastRay(camera->ScreenPointToRay(scaled), screenPoint, hits);
  // Hits that other casters found before this one go too.
  hits.RemoveWhere([&](const PointerHit& hit) { return hit.node && ignoreLayer.Has(hit.node->Layer()); });
}

}  // namespace game
