#include "city/scene/CityCamera.h"

#include "city/ui/MyCityUIInterface.h"

#include <algorithm>

#include "engine/input/Focus.h"
#include "engine/input/Input.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"

namespace game {

COMPONENT(CameraPinchZoom, Component,
          OPTIONAL(perspectiveZoomSpeed, orthoZoomSpeed, MaxfieldOfView, MinfieldOfView, Speed, MinOrthographicSize,
                   MaxOrthographicSize));
COMPONENT(CameraTranslation, Component,
          OPTIONAL(minimumMoveDis, moveSpeed, minPos, maxPos, cameraPinchZoom, moveLimit, sensitivityUnit));

namespace {

constexpr float kArrivedDistance = 0.1f;
// `Speed` counts zoom units per tenth of a wheel notch, the step of a desktop's scroll axis.
constexpr float kWheelPerNotch = 0.1f;

}  // namespace

// ---- Zoom

void CameraPinchZoom::OnCreate() {
  _camera = node->Get<Camera>();
  if (_camera) _camera->orthographicSize = MaxOrthographicSize;
  aspectRatio = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

void CameraPinchZoom::OnLateUpdate() { Step(); }

void CameraPinchZoom::Step() {
  MobileDeviceOperation();
  // The wheel of a desktop's mouse; a touch screen has none.
  PCOperation();
  if (!_camera) return;
  DetalHeightSize = MaxOrthographicSize - _camera->orthographicSize;
  DetalWidthSize = DetalHeightSize * aspectRatio;
}

void CameraPinchZoom::MobileDeviceOperation() {
  if (Input::TouchCount() < 2) return;
  const Touch first = Input::GetTouch(0), second = Input::GetTouch(1);
  if (first.phase != TouchPhase::Moved && second.phase != TouchPhase::Moved) return;
  const float before = glm::distance(first.position - first.delta, second.position - second.delta);
  const float now = glm::distance(first.position, second.position);
  const float closing = before - now;
  Zoom(closing * orthoZoomSpeed, closing * perspectiveZoomSpeed);
}

void CameraPinchZoom::PCOperation() {
  const float wheel = Input::Wheel().y;
  if (wheel == 0) return;
  const float amount = -wheel * kWheelPerNotch * Speed;
  Zoom(amount, -amount);
}

void CameraPinchZoom::Zoom(float amount, float perspectiveAmount) {
  if (!_camera) return;
  if (_camera->orthographic) {
    _camera->orthographicSize =
        std::clamp(_camera->orthographicSize + amount, MinOrthographicSize, MaxOrthographicSize);
  } else {
    _camera->fieldOfView = std::clamp(_camera->fieldOfView - perspectiveAmount, MinfieldOfView, MaxfieldOfView);
  }
}

// ---- Pan

void CameraTranslation::OnCreate() { _camera = node->Get<Camera>(); }

void CameraTranslation::OnEnable() { target = node->LocalPosition(); }

void CameraTranslation::SetTarget(Vec3 point, bool setCamerPositionRightNow) {
  target = point;
  // Callers name a point on the ground; the camera keeps its distance and its bounds.
  if (setCamerPositionRightNow) node->SetLocalPosition(CheckRange(point));
}

Task<bool> CameraTranslation::SetTargetAsync(Vec3 point, bool setCamerPositionRightNow) {
  isArrived = false;
  SetTarget(point, setCamerPositionRightNow);
  while (!isArrived) co_await NextFrame(this);
  co_return true;
}

void CameraTranslation::OnLateUpdate() {
  if (isArrived) MobileDeviceOperation();
  target = CheckRange(target);
  const Vec3 now = node->LocalPosition();
  node->SetLocalPosition(Lerp(now, target, std::min(1.0f, moveSpeed * Time::Delta())));
  const Vec3 at = node->LocalPosition();
  if (std::abs(at.x - target.x) <= kArrivedDistance && std::abs(at.y - target.y) <= kArrivedDistance) isArrived = true;
}

void CameraTranslation::MobileDeviceOperation() {
  if (Input::TouchCount() != 1) return;
  const Touch touch = Input::GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    move = CanMove(touch.fingerId);
    if (move) target = node->LocalPosition();
    ClickEvent(touch.fingerId);
  } else if (touch.phase == TouchPhase::Moved && move) {
    if (glm::length(touch.delta) < minimumMoveDis) return;
    Pan(touch.delta);
  }
}

// Input reports the mouse's left button as a touch, so the touch step pans on a desktop too; this is the mouse's own
// form, for a build that reads the mouse apart.
void CameraTranslation::PCOperation() {
  if (Input::WasPressed(MouseButton::Left)) {
    move = CanMove(-1);
    if (move) target = node->LocalPosition();
    ClickEvent(-1);
    p1 = Input::MousePosition();
  } else if (Input::IsHeld(MouseButton::Left) && move) {
    p2 = Input::MousePosition();
    if (glm::distance(p1, p2) < minimumMoveDis) return;
    Pan(p2 - p1);
    p1 = p2;
  }
}

void CameraTranslation::Pan(Vec2 delta) {
  target -= Vec3(sensitivityUnit * delta.x / static_cast<float>(Screen::Width()),
                 sensitivityUnit * delta.y / static_cast<float>(Screen::Height()), 0);
}

bool CameraTranslation::CanMove(int fingerId) {
  if (!Pointers::IsOverInterface(fingerId) || !moveLimit) return true;
  const Ref<Node> selected = Focus::Selected();
  return selected && selected->Layer() != Layers::kUI;
}

void CameraTranslation::ClickEvent(int fingerId) {
  if (Pointers::IsOverInterface(fingerId)) return;
  if (const auto overlay = MyCityUIInterface::Instance()) overlay->HideTipMenu();
}

Vec3 CameraTranslation::CheckRange(Vec3 pos) {
  float w = 0, h = 0;
  if (_camera && _camera->orthographic && cameraPinchZoom) {
    w = cameraPinchZoom->DetalWidthSize;
    h = cameraPinchZoom->DetalHeightSize;
  }
  return {std::clamp(pos.x, minPos.x - w, maxPos.x + w), std::clamp(pos.y, minPos.y - h, maxPos.y + h),
          node->Position().z};
}

}  // namespace game
