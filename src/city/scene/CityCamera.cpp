#include "city/scene/CityCamera.h"

#include "city/buildings/CityBuildBase.h"
#include "city/ui/BuildeText.h"
#include "city/ui/MyCityUIInterface.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/input/Focus.h"
#include "engine/input/Input.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/SafeArea.h"

namespace game {

COMPONENT(CameraPinchZoom, Component,
          OPTIONAL(perspectiveZoomSpeed, orthoZoomSpeed, MaxfieldOfView, MinfieldOfView, Speed, MinOrthographicSize,
                   MaxOrthographicSize));
COMPONENT(CameraTranslation, Component,
          OPTIONAL(minimumMoveDis, moveSpeed, minPos, maxPos, cameraPinchZoom, moveLimit, sensitivityUnit, townMin,
                   townMax, ground));

namespace {

constexpr float kArrivedDistance = 0.1f;
// The opening view widens in steps of a hundredth of the scene's widest, to at most this many times it.
constexpr float kWidenStep = 0.01f, kMostWidening = 1.8f;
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
  if (wheel == 0 || !BackgroundDrag::MouseOverScene()) return;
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

void CameraTranslation::OnEnable() {
  target = node->LocalPosition();
  if (!home_ && isArrived) home_ = target;
}

// Callers name a point on the ground; the camera keeps its distance and its bounds, and puts the point in the middle
// of the part of the screen that the HUD leaves free.
void CameraTranslation::SetTarget(Vec3 point, bool setCamerPositionRightNow) {
  home_.reset();
  const Vec2 offset = FreeCentreOffset();
  target = point - Vec3(offset, 0);
  if (setCamerPositionRightNow) node->SetLocalPosition(CheckRange(target));
}

float CameraTranslation::WorldPerPixel() const {
  if (!_camera || !_camera->orthographic || Screen::Height() <= 0) return 0;
  return 2 * _camera->orthographicSize / static_cast<float>(Screen::Height());
}

Vec2 CameraTranslation::FreeCentreOffset() const {
  const Rect free = SafeArea::FreeRect();
  return (free.Center() - Vec2(Screen::Size()) / 2.f) * WorldPerPixel();
}

Task<bool> CameraTranslation::SetTargetAsync(Vec3 point, bool setCamerPositionRightNow) {
  isArrived = false;
  SetTarget(point, setCamerPositionRightNow);
  co_return co_await WaitArrived();
}

Task<bool> CameraTranslation::WaitArrived() {
  while (!isArrived) co_await NextFrame(this);
  co_return true;
}

void CameraTranslation::KeepHomeInTheFreeArea() {
  if (!home_) return;
  target = CheckRange(*home_ - Vec3(FreeCentreOffset() + framedShift_ * WorldPerPixel(), 0));
  node->SetLocalPosition(target);
}

// The opening view shows the whole town between the HUD's rails and bars: from the scene's widest view it widens until
// no building's name of the town would lie under a control or off the screen, with the town's middle as near the
// middle of the free area as that allows; the player's pinch then runs from there. Once the player or a caller has
// moved the camera, or the player has zoomed in, it stays as it is.
void CameraTranslation::FrameTheTown() {
  if (!home_ || !_camera || !_camera->orthographic || !cameraPinchZoom || townMax.x <= townMin.x) return;
  if (sceneWidest_ <= 0) sceneWidest_ = cameraPinchZoom->MaxOrthographicSize;
  if (_camera->orthographicSize != cameraPinchZoom->MaxOrthographicSize) return;
  const auto overlay = MyCityUIInterface::Instance();
  if (!overlay) return;
  SafeArea::Controls(controls_);
  const auto inTown = [&](const Ref<BuildeText>& label) {
    if (!label || !label->IsShown() || !label->cityBuildBase) return false;
    const Vec3 at = label->cityBuildBase->node->Position();
    return at.x >= townMin.x && at.x <= townMax.x && at.y >= townMin.y && at.y <= townMax.y;
  };
  size_t shown = 0;
  for (const auto& [land, label] : overlay->BuildeTextDic) shown += inTown(label) ? 1 : 0;
  // Nothing moved in most frames, and then nothing is measured.
  const Vec2 screen(Screen::Size());
  if (controls_ == framedFor_ && screen == framedOn_ && shown == framedNames_) return;
  if (WorldPerPixel() <= 0) return;
  // Each name of the town by where its building stands, and where its plate lies from that point on the screen: a
  // name keeps its size at the widest view, so the plate moves with the point as the view widens.
  List<FramedName>& names = names_;
  names.clear();
  const Vec2 middle(screen / 2.f);
  for (const auto& [land, label] : overlay->BuildeTextDic) {
    if (!inTown(label)) continue;
    const Vec3 at = label->cityBuildBase->node->Position();
    Rect plate = label->PlateScreenRect();
    const Vec2 from = Vec2(at - node->Position()) / WorldPerPixel() + middle;
    plate.x -= label->Clearance().x + from.x;
    plate.y -= label->Clearance().y + from.y;
    names.push_back({at, plate});
  }
  const bool sameTown = screen == framedOn_ && names.size() == framedNames_;
  std::swap(controls_, framedFor_);
  framedOn_ = screen;
  framedNames_ = names.size();
  const auto clear = [&](Vec3 camera, float perPixel) {
    return std::ranges::all_of(names, [&](const FramedName& name) {
      const Vec2 from = Vec2(name.at - camera) / perPixel + middle;
      const Rect plate{name.plate.x + from.x, name.plate.y + from.y, name.plate.width, name.plate.height};
      return plate.x >= 0 && plate.y >= 0 && plate.Max().x <= screen.x && plate.Max().y <= screen.y &&
             std::ranges::none_of(framedFor_, [&](const Rect& control) { return control.Overlaps(plate); });
    });
  };
  // Controls that slide, grow in or go leave a view that is still clear as it is: it moves only when it must.
  if (sameTown && clear(node->Position(), WorldPerPixel())) return;
  const auto place = [&](float size, Vec2 shift) {
    _camera->orthographicSize = size;
    cameraPinchZoom->MaxOrthographicSize = size;
    cameraPinchZoom->DetalHeightSize = cameraPinchZoom->DetalWidthSize = 0;
    framedShift_ = shift;
    return CheckRange(*home_ - Vec3(FreeCentreOffset() + framedShift_ * WorldPerPixel(), 0));
  };
  // Shifts of the point it opens on from the free area's middle, nearest first: up and down by as much as half the
  // free area, and sideways by a quarter of it in coarser steps, since on a wide screen the town's names may find
  // room between the rails and the top row off the middle, closer in than the middle allows.
  const Rect free = SafeArea::FreeRect();
  const float step = std::max(1.f, screen.y / 90);
  // They hang on the free area and the screen's height alone, so they are made again only when those change.
  List<Vec2>& shifts = shifts_;
  if (shiftsFor_ != std::pair(free, step)) {
    shiftsFor_ = {free, step};
    shifts.clear();
    for (float dy = 0; dy <= free.height / 2; dy += step) {
      for (float dx = 0; dx <= std::max(2 * step, free.width / 4); dx += dx < 2 * step ? step : 2 * step) {
        for (const Vec2& sign : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)}) {
          if (const Vec2 shift = Vec2(dx, dy) * sign; !shifts.Contains(shift)) shifts.push_back(shift);
        }
      }
    }
    std::ranges::stable_sort(shifts, {}, [](Vec2 shift) { return glm::dot(shift, shift); });
  }
  const auto clearAt = [&](float size) -> std::optional<Vec2> {
    for (const Vec2& shift : shifts) {
      if (clear(place(size, shift), WorldPerPixel())) return shift;
    }
    return std::nullopt;
  };
  // Coarse steps find a view that is clear, fine ones the narrowest such.
  const float most = sceneWidest_ * kMostWidening, coarse = sceneWidest_ * kWidenStep * 5;
  float size = sceneWidest_;
  std::optional<Vec2> shift = clearAt(size);
  while (!shift && size < most) shift = clearAt(size = std::min(most, size + coarse));
  for (float finer = size - sceneWidest_ * kWidenStep; shift && finer > std::max(sceneWidest_, size - coarse);
       finer -= sceneWidest_ * kWidenStep) {
    const std::optional<Vec2> narrower = clearAt(finer);
    if (!narrower) break;
    size = finer;
    shift = narrower;
  }
  node->SetLocalPosition(place(size, shift.value_or(Vec2(0))));
  target = node->LocalPosition();
}

void CameraTranslation::OnLateUpdate() {
  if (isArrived) MobileDeviceOperation();
  FrameTheTown();
  KeepHomeInTheFreeArea();
  target = CheckRange(target);
  // A view that has just widened, as the player zooms out by an edge, is kept on the land in the frame it widens;
  // the glide then follows the bounds.
  const Vec3 next = Lerp(node->LocalPosition(), target, std::min(1.0f, moveSpeed * Time::Delta()));
  const Vec2 kept = KeepOnTheGround(Vec2(next));
  node->SetLocalPosition({kept.x, kept.y, next.z});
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
  if (home_) target = node->LocalPosition();
  home_.reset();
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
  Vec2 low = Vec2(minPos) - Vec2(w, h), high = Vec2(maxPos) + Vec2(w, h);
  WidenForScreen(low, high);
  const Vec2 kept = KeepOnTheGround({std::clamp(pos.x, low.x, high.x), std::clamp(pos.y, low.y, high.y)});
  return {kept.x, kept.y, node->Position().z};
}

Vec2 CameraTranslation::KeepOnTheGround(Vec2 pos) const {
  if (!ground || !_camera || !_camera->orthographic || Screen::Height() <= 0) return pos;
  const Rect local = ground->LocalBounds();
  const Vec2 a(ground->node->WorldMatrix() * Vec4(local.Min(), 0, 1)),
      b(ground->node->WorldMatrix() * Vec4(local.Max(), 0, 1));
  const Vec2 landLow = glm::min(a, b), landHigh = glm::max(a, b);
  const Vec2 half(
      _camera->orthographicSize * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()),
      _camera->orthographicSize);
  Vec2 kept = pos;
  for (int axis = 0; axis < 2; ++axis) {
    const float from = landLow[axis] + half[axis], to = landHigh[axis] - half[axis];
    kept[axis] = from <= to ? std::clamp(pos[axis], from, to) : (landLow[axis] + landHigh[axis]) / 2;
  }
  return kept;
}

// The bounds are set for the widest view of a screen of the design's shape with nothing over the city. On a narrower
// screen, or with the HUD's bars over the edges, they widen until the free area reaches as far as that view did, and
// until every plot can stand in the middle of the free area.
void CameraTranslation::WidenForScreen(Vec2& low, Vec2& high) const {
  const float perPixel = WorldPerPixel();
  if (perPixel <= 0 || !cameraPinchZoom) return;
  const float widest = cameraPinchZoom->MaxOrthographicSize;
  const Vec2 designHalf(widest * kDesignSize.x / kDesignSize.y, widest);
  const Vec2 reachLow = Vec2(minPos) - designHalf, reachHigh = Vec2(maxPos) + designHalf;
  const Vec2 screen(Screen::Size());
  const Rect free = SafeArea::FreeRect();
  // From the camera to the free area's edges, in world units.
  const Vec2 toFreeLow = (free.Min() - screen / 2.f) * perPixel, toFreeHigh = (free.Max() - screen / 2.f) * perPixel;
  low = glm::min(low, reachLow - toFreeLow);
  high = glm::max(high, reachHigh - toFreeHigh);
  if (focusReach.width > 0 || focusReach.height > 0) {
    const Vec2 offset = (free.Center() - screen / 2.f) * perPixel;
    low = glm::min(low, focusReach.Min() - focusMargin - offset);
    high = glm::max(high, focusReach.Max() + focusMargin - offset);
  }
}

}  // namespace game
