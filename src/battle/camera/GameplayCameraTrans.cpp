#include "battle/camera/GameplayCameraTrans.h"

#include <cmath>

#include "battle/logic/GameplayContext.h"
#include "common/scene/TransfUtils.h"
#include "common/time/Timer.h"
#include "config/battle/Battle.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(CameraTrans, Component, FIELDS(MoveTransform, CameraTransform),
          OPTIONAL(NearCameraPos, FarCameraPos, NearCameraRotateEulerX, FarCameraRotateEulerX, CurrentDistance,
                   DistanceTrackSpeed, PositionTrackSpeed),
          ACTIONS(LoadNear, LoadFar, BakeNear, BakeFar));
COMPONENT(GameplayCameraTrans, Component,
          OPTIONAL(MinRatio, FocusCenterCurve, FocusOffsetCurve, FocusTime, MaxSpan, CameraCenterPos, EnableTestRatio,
                   TestRatio, IdleDistanceTrackSpeed, IdlePosTrackSpeed, FocusDistanceTrackSpeed, FocusPosTrackSpeed));

namespace {
constexpr float kDistanceTolerance = 0.001f;
}

void CameraBounds::Encapsulate(Vec3 point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

void CameraTrans::OnCreate() {
  if (MoveTransform) _targetPos = MoveTransform->LocalPosition();
  _targetDis = CurrentDistance;
}

void CameraTrans::SetCameraPos(Vec3 pos) { _targetPos = pos; }

void CameraTrans::SetCameraDistance(float d) { _targetDis = d; }

void CameraTrans::_SetCameraPos(Vec3 pos) {
  MoveTransform->SetLocalPosition({pos.x, MoveTransform->LocalPosition().y, pos.z});
}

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

void GameplayCameraTrans::SetMapConfig(const BattleScenesDefine& scene) {
  MaxSpan = scene.MapWidth + scene.MapHeight;
  CameraCenterPos = {scene.MapWidth / 2, 0, scene.MapHeight / 2};
  SetFullBounds(scene);
  if (_cameraTrans) _cameraTrans->SetCameraPos(CameraCenterPos);
}

float GameplayCameraTrans::ZoomFor(float span, float offset) const {
  // A field without a span frames everything at the closest zoom.
  const float spread = MaxSpan > 0 ? std::clamp(span / MaxSpan, 0.f, 1.f) : 0.f;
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
  _cameraTrans->SetCameraDistance(ZoomFor(span, offset));
  _cameraTrans->SetCameraPos(center);
}

}  // namespace game
