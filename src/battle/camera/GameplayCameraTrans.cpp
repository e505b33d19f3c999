/*
 * Moves the battle camera so that a box on the field stays in view, and lets it swing to a chosen
 * point for a while. GameplayCameraTrans works out a centre and a zoom from its box in each
 * update, blends them towards the focus while the focus timer runs, and hands both to the
 * CameraTrans on its own node. CameraTrans stores them as targets and closes in on them at its
 * track speeds, which GameplayCameraTrans sets anew in each update. Until SetMapConfig has given
 * the field's size, zoom and centre rest on the component's own values.
 */
#include "battle/camera/GameplayCameraTrans.h"

#include <cmath>

#include "battle/logic/GameplayContext.h"
#include "common/scene/TransfUtils.h"
#include "common/time/Timer.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "ui/framework/SafeArea.h"

namespace game {

COMPONENT(CameraTrans, Component, FIELDS(MoveTransform, CameraTransform),
          OPTIONAL(NearCameraPos, FarCameraPos, NearCameraRotateEulerX, FarCameraRotateEulerX, CurrentDistance,
                   DistanceTrackSpeed, PositionTrackSpeed),
          ACTIONS(LoadNear, LoadFar, BakeNear, BakeFar));
COMPONENT(GameplayCameraTrans, Component,
          OPTIONAL(MinRatio, FocusCenterCurve, FocusOffsetCurve, FocusTime, MaxSpan, CameraCenterPos, EnableTestRatio,
                   TestRatio, IdleDistanceTrackSpeed, IdlePosTrackSpeed, FocusDistanceTrackSpeed, FocusPosTrackSpeed,
                   FreeAreaTopMargin, FreeAreaBottomMargin));

namespace {
// A gap smaller than this leaves the camera's pose untouched, so a settled rig does not rewrite
// it.
constexpr float kDistanceTolerance = 0.001f;
// The zoom found in KeepInFreeArea can exceed the tightest fit by up to this much; a smaller step
// fits closer but takes more tries.
constexpr float kZoomStep = 0.02f;

/// Where a ground point, given relative to the rig's root, falls on the screen (0 to 1 each way) with the camera posed
/// at `boom` under the root and pitched down by `pitch` degrees.
struct RigView {
  Vec3 boom;
  float sinPitch, cosPitch, tanHalfHeight, aspect;

  RigView(Vec3 boomPos, float pitch, float fieldOfView, float aspectRatio)
      : boom(boomPos),
        sinPitch(std::sin(glm::radians(pitch))),
        cosPitch(std::cos(glm::radians(pitch))),
        tanHalfHeight(std::tan(glm::radians(fieldOfView / 2))),
        aspect(aspectRatio) {}
  // The distance along the view direction, which is (0, -sin, cos) for a camera pitched down. With
  // boom (0, 10, -10) and 45 degrees, the root lies about 14.1 ahead.
  float Depth(Vec3 p) const { return -(p.y - boom.y) * sinPitch + (p.z - boom.z) * cosPitch; }
  float Y(Vec3 p) const {
    // The offset along the camera's own up direction. In the same example the two halves cancel to
    // 0, so the root falls on the screen's middle, 0.5.
    const float up = (p.y - boom.y) * cosPitch + (p.z - boom.z) * sinPitch;
    // The floor on the depth keeps a point at or behind the camera from dividing by zero or
    // flipping to the other side.
    return 0.5f + 0.5f * up / (std::max(Depth(p), 0.01f) * tanHalfHeight);
  }
  float X(Vec3 p) const { return 0.5f + 0.5f * (p.x - boom.x) / (std::max(Depth(p), 0.01f) * tanHalfHeight * aspect); }
};

/// The shift s (within ±reach) at which `middle(s)`, falling as s grows, meets `target`.
template <class Middle>
float Solve(const Middle& middle, float target, float reach) {
  // Bisection: a middle still above the target means the crossing lies at a larger s, so the lower
  // end moves up. With middle 0.5 - s/10, target 0.3 and reach 4, s closes in on 2. When the
  // target is out of reach, the result ends up at one end of the range.
  float low = -reach, high = reach;
  for (int i = 0; i < 32; ++i) {
    const float s = (low + high) / 2;
    (middle(s) > target ? low : high) = s;
  }
  return (low + high) / 2;
}
}  // namespace

// A default box already holds the origin, so a box around some points has to start from At with
// the first of them.
void CameraBounds::Encapsulate(Vec3 point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

// The targets start at the present pose, so the rig stands still until someone sets others.
void CameraTrans::OnCreate() {
  if (MoveTransform) _targetPos = MoveTransform->LocalPosition();
  _targetDis = CurrentDistance;
}

void CameraTrans::SetCameraPos(Vec3 pos) { _targetPos = pos; }

void CameraTrans::SetCameraDistance(float d) { _targetDis = d; }

void CameraTrans::_SetCameraPos(Vec3 pos) {
  MoveTransform->SetLocalPosition({pos.x, MoveTransform->LocalPosition().y, pos.z});
}

// KeepInFreeArea repeats this blend of position and pitch to predict the view, so the two must
// change together.
void CameraTrans::_SetCameraDistance(float d) {
  CameraTransform->SetLocalPosition(glm::mix(NearCameraPos, FarCameraPos, d));
  const float pitch =
      NearCameraRotateEulerX + d * TransfUtils::AngleOffset(NearCameraRotateEulerX, FarCameraRotateEulerX);
  CameraTransform->SetLocalEuler({pitch, 0, 0});
  CurrentDistance = d;
}

void CameraTrans::LoadNear() { _SetCameraDistance(0); }

void CameraTrans::LoadFar() { _SetCameraDistance(1); }

void CameraTrans::BakeNear() {
  NearCameraPos = CameraTransform->LocalPosition();
  NearCameraRotateEulerX = CameraTransform->LocalEuler().x;
}

void CameraTrans::BakeFar() {
  FarCameraPos = CameraTransform->LocalPosition();
  FarCameraRotateEulerX = CameraTransform->LocalEuler().x;
}

void CameraTrans::OnUpdate() {
  if (!MoveTransform || !CameraTransform) return;
  const float dt = Time::Delta();
  if (std::abs(_targetDis - CurrentDistance) >= kDistanceTolerance)
    _SetCameraDistance(TransfUtils::LinearStep(CurrentDistance, _targetDis, DistanceTrackSpeed * dt));
  _SetCameraPos(TransfUtils::Step(MoveTransform->LocalPosition(), _targetPos, PositionTrackSpeed * dt));
}

void GameplayCameraTrans::OnCreate() {
  _cameraTrans = node->Get<CameraTrans>();
  // Until the formations are framed the rig holds the whole field (the centre is its middle), not the world's origin.
  _bounds = CameraBounds{{0, 0, 0}, CameraCenterPos * 2.f};
}

void GameplayCameraTrans::OnDestroy() {
  if (_cameraFocusTimer) _cameraFocusTimer->Kill();
}

bool GameplayCameraTrans::IsFocusing() const {
  return _cameraFocusTimer && _cameraFocusTimer->CurrentState() == Timer::State::Running;
}

// A timer that has ended may still be held here; it is killed before the new one takes its place.
void GameplayCameraTrans::SetCameraFocus(Vec3 focusCenter) {
  if (IsFocusing()) return;
  _cameraFocusCenter = focusCenter;
  if (_cameraFocusTimer) _cameraFocusTimer->Kill();
  _cameraFocusTimer = Timer::Create()->SetTimeSpan(FocusTime)->SetIsAutoKill(true)->BindHost(this)->Run();
}

void GameplayCameraTrans::SetFullBounds() {
  if (const auto scene = ToBattleSceneConfig(GameplayContext::BattleType)) SetFullBounds(*scene);
}

void GameplayCameraTrans::SetMapConfig() {
  if (const auto scene = ToBattleSceneConfig(GameplayContext::BattleType)) SetMapConfig(*scene);
}

void GameplayCameraTrans::SetFullBounds(const BattleScenesDefine& scene) {
  _bounds = CameraBounds{{0, 0, 0}, {scene.MapWidth, 0, scene.MapHeight}};
}

void GameplayCameraTrans::SetBounds(const CameraBounds& bounds) { _bounds = bounds; }

// A field of 60 by 40 gives a span of 100 and the centre (30, 0, 20). The rig glides there, as
// only its target is set.
void GameplayCameraTrans::SetMapConfig(const BattleScenesDefine& scene) {
  MaxSpan = scene.MapWidth + scene.MapHeight;
  CameraCenterPos = {scene.MapWidth / 2, 0, scene.MapHeight / 2};
  SetFullBounds(scene);
  if (_cameraTrans) _cameraTrans->SetCameraPos(CameraCenterPos);
}

float GameplayCameraTrans::ZoomFor(float span, float offset) const {
  // A field without a span frames everything at the closest zoom.
  const float spread = MaxSpan > 0 ? std::clamp(span / MaxSpan, 0.f, 1.f) : 0.f;
  // With MinRatio 0.2 and a box of half the full span, the zoom is 0.2 + 0.8 * 0.5 = 0.6; an
  // offset of 0.3 brings it to 0.3, and a larger one stops at 0.
  return std::max(0.f, MinRatio + (1 - MinRatio) * spread - offset);
}

void GameplayCameraTrans::OnUpdate() {
  if (!_cameraTrans) return;
  Vec3 center = _bounds.center();
  float offset = 0;
  if (IsFocusing()) {
    const float t = _cameraFocusTimer->Progress();
    center = glm::mix(center, _cameraFocusCenter, FocusCenterCurve.Evaluate(t));
    offset = FocusOffsetCurve.Evaluate(t);
    _cameraTrans->PositionTrackSpeed = FocusPosTrackSpeed;
    _cameraTrans->DistanceTrackSpeed = FocusDistanceTrackSpeed;
  } else {
    _cameraTrans->PositionTrackSpeed = IdlePosTrackSpeed;
    _cameraTrans->DistanceTrackSpeed = IdleDistanceTrackSpeed;
  }
  const float span = TransfUtils::SimpleDistance(_bounds.min, _bounds.max);
  float zoom = ZoomFor(span, offset);
  // Skipped during a focus, because it aims at the box alone and would overwrite the blended
  // centre.
  if (!IsFocusing()) KeepInFreeArea(center, zoom);
  _cameraTrans->SetCameraDistance(zoom);
  _cameraTrans->SetCameraPos(center);
}

void GameplayCameraTrans::KeepInFreeArea(Vec3& center, float& zoom) const {
  const Vec2 screen = Screen::Size();
  const Rect free = SafeArea::FreeRect();
  const Ref<Camera> camera = node->GetInChildren<Camera>();
  if (!_cameraTrans || !camera || screen.x <= 0 || screen.y <= 0 || free == Rect{0, 0, screen.x, screen.y}) return;
  // With a screen 1000 high, a free part from 300 to 1000 and margins of 0.06 and 0.16, the box
  // may take 0.342 to 0.888.
  const float low = (free.y + free.height * FreeAreaBottomMargin) / screen.y;
  const float high = (free.y + free.height * (1 - FreeAreaTopMargin)) / screen.y;
  const float left = free.x / screen.x, right = (free.x + free.width) / screen.x;
  if (high <= low || right <= left) return;
  const CameraTrans& rig = *_cameraTrans;
  // The extra 1 keeps the search range open when the box is a single point.
  const float reach = MaxSpan > 0 ? MaxSpan : TransfUtils::SimpleDistance(_bounds.min, _bounds.max) + 1;
  // Tries the wanted zoom first, then draws back step by step; 1 is accepted even if the box does
  // not fit, which ends the loop.
  for (float d = zoom;; d = std::min(1.f, d + kZoomStep)) {
    const RigView view(glm::mix(rig.NearCameraPos, rig.FarCameraPos, d),
                       rig.NearCameraRotateEulerX +
                           d * TransfUtils::AngleOffset(rig.NearCameraRotateEulerX, rig.FarCameraRotateEulerX),
                       camera->fieldOfView, screen.x / screen.y);
    // The box's near and far edges, seen from a root moved back or forth by s.
    const auto nearY = [&](float s) { return view.Y({0, _bounds.min.y, _bounds.min.z - s}); };
    const auto farY = [&](float s) { return view.Y({0, _bounds.max.y, _bounds.max.z - s}); };
    // Solved before x, since the depth of the near edge, and so its width on the screen, depends
    // on z.
    const float z = Solve([&](float s) { return (nearY(s) + farY(s)) / 2; }, (low + high) / 2, reach);
    // The near edge is the widest on the screen.
    const auto leftX = [&](float s) { return view.X({_bounds.min.x - s, _bounds.min.y, _bounds.min.z - z}); };
    const auto rightX = [&](float s) { return view.X({_bounds.max.x - s, _bounds.min.y, _bounds.min.z - z}); };
    const float x = Solve([&](float s) { return (leftX(s) + rightX(s)) / 2; }, (left + right) / 2, reach);
    const bool fits = farY(z) - nearY(z) <= high - low && rightX(x) - leftX(x) <= right - left;
    if (fits || d >= 1) {
      center = {x, center.y, z};
      zoom = d;
      return;
    }
  }
}

}  // namespace game
