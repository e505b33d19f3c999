/*
 * Draws the tutorial's hole and finger, runs a light round an outline and catches the player's
 * presses. The mask writes the hole into its material's parameters and moves the finger; the event
 * layer hands pointer events to lists of listeners; the press catcher polls the input each frame
 * and fires a stored callback once. Resume on the mask or the event layer clears the stop flag
 * without showing anything, so DoStart has to follow it. HandPointShow joins a mask and a catcher:
 * it points at a target, follows it and hides itself at the next press.
 */
#include "guide/overlay/GuideOverlay.h"

#include <numbers>

#include "config/guide/Guide.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "guide/utils/GuideUtils.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/GuideLogs.h"

namespace game {
namespace {

// The parameters that the mask's material reads.
const PropertyId kCenter{"_Center"}, kIsCircle{"_Is_Circle"}, kRadius{"_Radius"}, kWidth{"_Width"}, kHeight{"_Height"};

}  // namespace

// Parts listed as optional may be unset, so the mask tests each of them before use.
COMPONENT(GuideMask, Component, OPTIONAL(image, canvas, handObj, trail));
COMPONENT(GuideTrail, Component, FIELDS(trail), OPTIONAL(trailRenderer, speed));
COMPONENT(GuideOnPointDown, Component);
COMPONENT(GuideEvent, Component);
COMPONENT(GuideView, Component, FIELDS(mask, guideEvent, guidePointDown));
COMPONENT(HandPointShow, Component, FIELDS(mask, point), ACTIONS(OnClick));

// ---- Mask

void GuideMask::OnCreate() {
  if (!image) image = node->Get<Image>();
  // A material of its own, so that the hole is this mask's alone.
  if (image && image->GetMaterial()) {
    material = image->GetMaterial()->Clone();
    image->SetMaterial(material);
  }
  if (handObj) handObj->SetActive(false);
}

void GuideMask::ShowHand(Vec2 center) {
  if (!handObj) return;
  handObj->SetActive(true);
  handObj->SetLocalPosition(Vec3(center, 0));
  // The finger lies below the hole and points up; in the lower half of the screen it comes from above instead.
  handObj->SetLocalScale(Vec3(1, center.y < 0 ? -1 : 1, 1));
}

// The finger is placed before the material is tested, so a mask without a material still points. A
// radius of 0 is valid and is what HandPointShow passes.
void GuideMask::DrawCircle(Vec2 center, float radius, bool /*OnlyTrail*/) {
  ShowHand(center);
  if (!material) return;
  material->SetVector(kCenter, Vec4(center, 0, 0));
  material->SetFloat(kRadius, radius);
  material->SetFloat(kIsCircle, 1);
}

void GuideMask::DrawRectangle(Vec2 center, float width, float height, bool /*OnlyTrail*/) {
  ShowHand(center);
  if (!material) return;
  material->SetVector(kCenter, Vec4(center, 0, 0));
  material->SetFloat(kIsCircle, 0);
  material->SetFloat(kWidth, width);
  material->SetFloat(kHeight, height);
}

void GuideMask::DoStart() {
  // The mask is made with the root canvas itself, so it finds that canvas when first shown.
  if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance(); !canvas && root) canvas = root->GetCanvas();
  if (!stop) node->SetActive(true);
}

void GuideMask::DoEnd() {
  node->SetActive(false);
  if (trail) trail->Hide();
}

// Leaves the node as active as it was: a mask already on screen stays there, but without hole and
// finger. Only DoEnd hides the node.
void GuideMask::DoStop() {
  stop = true;
  ResetMask();
}

void GuideMask::Resume() { stop = false; }

void GuideMask::ResetMask() {
  if (trail) trail->Hide();
  if (handObj) handObj->SetActive(false);
  if (!material) return;
  material->SetVector(kCenter, Vec4(0));
  for (const PropertyId& id : {kIsCircle, kWidth, kHeight, kRadius}) material->SetFloat(id, 0);
}

// ---- Running light

void GuideTrail::OnCreate() { Hide(); }

void GuideTrail::DrawCircle(Vec2 centre, float circleRadius) {
  isEffectOn = true;
  isCircle = true;
  center = centre - Vec2(node->Position());
  radius = circleRadius;
  currentAngle = 0;
  Restart(Position());
}

// The light starts on the left top corner heading right. Corner and direction belong together,
// because Advance checks only the one coordinate that its current direction changes.
void GuideTrail::DrawRectangle(Vec2 centre, float rectWidth, float rectHeight) {
  isEffectOn = true;
  isCircle = false;
  center = centre - Vec2(node->Position());
  width = rectWidth;
  height = rectHeight;
  length = 2 * width + 2 * height;
  leftTop = centre + Vec2(-width / 2, height / 2);
  leftBottom = centre + Vec2(-width / 2, -height / 2);
  rightTop = centre + Vec2(width / 2, height / 2);
  rightBottom = centre + Vec2(width / 2, -height / 2);
  direct = RectDirect::Right;
  Restart(leftTop);
}

// Moves the light to its new start without drawing a streak from the old place: the trail is
// switched off and cleared, moved, then cleared again. Callers do not wait for it, so the light
// appears one frame after they return.
Task<> GuideTrail::Restart(Vec2 start) {
  trail->SetActive(false);
  if (trailRenderer) {
    trailRenderer->SetEnabled(false);
    trailRenderer->Clear();
  }
  trail->SetLocalPosition(Vec3(start, 0));
  if (trailRenderer) {
    trailRenderer->SetEnabled(true);
    trailRenderer->Clear();
  }
  co_await NextFrame(this);
  // Hide may have been called during the frame of waiting; the light must then stay off.
  if (isEffectOn) trail->SetActive(true);
}

void GuideTrail::Hide() {
  isEffectOn = false;
  if (trail) trail->SetActive(false);
}

// Angle 0 is the top of the circle, at (0, radius) from the centre. Advance lowers the angle, and
// at -90 the sine term gives (radius, 0), the right side, so the light runs clockwise.
Vec2 GuideTrail::Position() const {
  const float angle = currentAngle * std::numbers::pi_v<float> / 180;
  return center + radius * Vec2(-std::sin(angle), std::cos(angle));
}

// Speed is the time of one lap and a divisor here, so zero or less holds the light still.
void GuideTrail::Advance(float seconds) {
  if (!isEffectOn || speed <= 0) return;
  if (isCircle) {
    // With speed 2 the light turns 180 degrees a second, or 3 degrees in a frame of 1/60 second.
    currentAngle -= 360 / speed * seconds;
    trail->SetLocalPosition(Vec3(Position(), 0));
    return;
  }
  Vec2 at = Vec2(trail->LocalPosition());
  // The way for this frame is a share of the perimeter: a rectangle of 200 by 100 has length 600,
  // so at speed 2 the light covers 300 units a second.
  float left = length / speed * seconds;
  // A step that passes a corner stops on it; the rest of the frame's way is not carried round.
  switch (direct) {
    case RectDirect::Right:
      at.x = std::min(at.x + left, rightTop.x);
      if (at.x >= rightTop.x) direct = RectDirect::Down;
      break;
    case RectDirect::Down:
      at.y = std::max(at.y - left, rightBottom.y);
      if (at.y <= rightBottom.y) direct = RectDirect::Left;
      break;
    case RectDirect::Left:
      at.x = std::max(at.x - left, leftBottom.x);
      if (at.x <= leftBottom.x) direct = RectDirect::Up;
      break;
    case RectDirect::Up:
      at.y = std::min(at.y + left, leftTop.y);
      if (at.y >= leftTop.y) direct = RectDirect::Right;
      break;
  }
  trail->SetLocalPosition(Vec3(at, 0));
}

void GuideTrail::OnUpdate() { Advance(Time::Delta()); }

// ---- Press catcher

void GuideOnPointDown::SetClick(Action onClick) {
  node->SetActive(true);
  OnClick = std::move(onClick);
  canClick = true;
}

void GuideOnPointDown::StopClick() {
  OnClick = {};
  canClick = false;
  node->SetActive(false);
}

bool GuideOnPointDown::PCOperation() {
  return Input::WasPressed(MouseButton::Left) || Input::IsHeld(MouseButton::Left);
}

// Polls for the press that fires the callback. Two fingers at once do not pass the touch test,
// which wants exactly one touch.
void GuideOnPointDown::OnUpdate() {
  if (!canClick) return;
  bool fires = false;
  if (Input::TouchCount() == 1) {
    const TouchPhase phase = Input::GetTouch(0).phase;
    fires = phase == TouchPhase::Began || phase == TouchPhase::Moved;
  }
  // A mouse press begun this frame counts as a touch that begins; a button held from before does not.
  fires = fires || Input::WasPressed(MouseButton::Left);
  if (!fires) return;
  // A copy is called because the callback may itself call StopClick, which empties OnClick while
  // it would still be running.
  const Action callback = OnClick;
  if (callback) callback();
  // Disarming comes after the call, so a SetClick made inside the callback does not last; the next
  // press has to be armed later.
  OnClick = {};
  canClick = false;
  node->SetActive(false);
}

// ---- Event layer

void GuideEvent::Set(Ref<Node> target, Maybe<const GuideStepDefine> step) {
  targetObj = std::move(target);
  define = step;
}

void GuideEvent::DoStart() {
  if (!stop) node->SetActive(true);
}

void GuideEvent::DoEnd() { node->SetActive(false); }

// Drops the click listeners for good, so a step that wants clicks after Resume must add itself
// again. The submit, drag and drop lists are kept.
void GuideEvent::DoStop() {
  stop = true;
  OnClickAction.clear();
}

void GuideEvent::Resume() { stop = false; }

void GuideEvent::AddClick(const Listener& listener) { OnClickAction.push_back(listener); }

void GuideEvent::RemoveClick(const Listener& listener) { std::erase(OnClickAction, listener); }

void GuideEvent::Raise(const List<Listener>& listeners, PointerEvent& event) {
  // Runs over a copy so that a listener may remove itself or add another during the call. One
  // removed midway is still called in this round.
  for (const Listener& listener : List<Listener>(listeners)) {
    if (listener) listener(event);
  }
}

void GuideEvent::OnPointerDown(PointerEvent&) {}
void GuideEvent::OnPointerUp(PointerEvent&) {}

void GuideEvent::OnPointerClick(PointerEvent& event) {
  if (UIUtils::IsGuideLogOn()) Log::Info("OnPointerClick：{0}{1}", 3, node->Name());
  if (stop) return;
  Raise(OnClickAction, event);
  Raise(OnSubmitAction, event);
}

void GuideEvent::OnBeginDrag(PointerEvent& event) { Raise(OnBeginDragAction, event); }
void GuideEvent::OnDrag(PointerEvent& event) { Raise(OnDragAction, event); }
void GuideEvent::OnEndDrag(PointerEvent& event) { Raise(OnEndDragAction, event); }
void GuideEvent::OnDrop(PointerEvent& event) { Raise(OnDropAction, event); }

// ---- Overlay

void GuideView::OnCreate() {
  mask->node->SetActive(false);
  guideEvent->node->SetActive(false);
  guidePointDown->node->SetActive(false);
}

// ---- Stand-alone finger

void HandPointShow::OnCreate() { node->SetActive(false); }

// Shared by ShowUI and ShowWorld. Without a target, or without a main camera for a target in the
// scene, it returns before changing anything, so a finger already shown stays.
void HandPointShow::Show(Ref<Node> tar, bool seenInScene, Action onClick) {
  if (!tar) return;
  if (seenInScene && !Camera::Main()) return;
  target_ = std::move(tar);
  seenInScene_ = seenInScene;
  centre_ = GuideUtils::FingerOrigin(target_, seenInScene_);
  node->SetActive(true);
  // The caller's action runs while the target is still set; only then is the target dropped and
  // the finger hidden.
  point->SetClick({this, [this, onClick] {
                     if (onClick) onClick();
                     target_ = nullptr;
                     node->SetActive(false);
                   }});
  mask->DrawCircle(centre_, 0, false);
}

void HandPointShow::OnUpdate() {
  // Redraws only when FollowFinger returns true, not every frame.
  if (target_ && GuideUtils::FollowFinger(target_, seenInScene_, centre_)) mask->DrawCircle(centre_, 0, false);
}

void HandPointShow::ShowUI(Ref<Node> tar, Action onClick) { Show(std::move(tar), false, std::move(onClick)); }

void HandPointShow::ShowWorld(Ref<Node> tar, Action onClick) { Show(std::move(tar), true, std::move(onClick)); }

void HandPointShow::OnClick() {}

}  // namespace game
