#pragma once

#include "battle/view/GameplayController.h"
#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace tables {
struct BattleScenesDefine;
}  // namespace tables

namespace game {

class Timer;

/// An axis-aligned box of the battlefield.
struct CameraBounds {
  Vec3 min{};
  Vec3 max{};

  static CameraBounds At(Vec3 point) { return {point, point}; }
  Vec3 center() const { return (min + max) * 0.5f; }
  void Encapsulate(Vec3 point);
  bool operator==(const CameraBounds&) const = default;
};

/// The battle camera's rig: a root that glides over the field and, under it, the camera posed between a near and a
/// far pose by a zoom from 0 to 1.
class CameraTrans : public Component {
  REFLECTED;

  Ref<Node> MoveTransform;
  Ref<Node> CameraTransform;
  Vec3 NearCameraPos{};
  Vec3 FarCameraPos{};
  float NearCameraRotateEulerX = 0;
  float FarCameraRotateEulerX = 0;
  float CurrentDistance = 0;
  float DistanceTrackSpeed = 1;
  float PositionTrackSpeed = 10;

  /// Where the rig goes over the following frames.
  void SetCameraPos(Vec3 pos);
  void SetCameraDistance(float d);
  /// At once; the root keeps its height.
  void _SetCameraPos(Vec3 pos);
  void _SetCameraDistance(float d);
  void LoadNear();
  void LoadFar();
  /// Take the camera's present pose as the near or far one: for setting up a scene.
  void BakeNear();
  void BakeFar();

  Vec3 TargetPos() const { return _targetPos; }
  float TargetDistance() const { return _targetDis; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Vec3 _targetPos{};
  float _targetDis = 0;
};

/// Frames the formations: the rig follows the centre of their box and zooms out as they spread, and for a moment
/// swings to a hero of the viewer's side who releases a great skill.
class GameplayCameraTrans : public Component, public IGameplayCameraRig {
  REFLECTED;

  /// The zoom when everything stands in one point.
  float MinRatio = 0.2f;
  Curve FocusCenterCurve = Curve::Linear(0, 0, 1, 1);
  Curve FocusOffsetCurve = Curve::Linear(0, 0, 1, 1);
  float FocusTime = 0;
  /// The span of the box (a sum of its sides) that means full zoom-out.
  float MaxSpan = 0;
  /// The middle of the field, which is always inside the box.
  Vec3 CameraCenterPos{};
  bool EnableTestRatio = false;
  float TestRatio = 0;
  float IdleDistanceTrackSpeed = 0;
  float IdlePosTrackSpeed = 0;
  float FocusDistanceTrackSpeed = 0;
  float FocusPosTrackSpeed = 0;
  /// The shares of the free part of the screen (see `SafeArea`) left above and below the framed box: more above, where
  /// the heroes' name tags stand over their formations.
  float FreeAreaTopMargin = 0.16f;
  float FreeAreaBottomMargin = 0.06f;

  /// Ignored while a focus runs.
  void SetCameraFocus(Vec3 focusCenter);
  /// The whole field of the battle's scene.
  void SetFullBounds() override;
  void SetFullBounds(const BattleScenesDefine& scene);
  Vec3 BoundsCenter() const override { return _bounds.center(); }
  void SetBounds(const CameraBounds& bounds);
  const CameraBounds& CurrentBounds() const { return _bounds; }
  /// Sets the span and the centre from the field's size: a set-up step.
  void SetMapConfig();
  void SetMapConfig(const BattleScenesDefine& scene);
  bool IsFocusing() const;
  /// The zoom for a box of that span, less `offset`: 0 to 1.
  float ZoomFor(float span, float offset) const;
  /// While a layer of controls keeps part of the screen (a story dialog's band), the centre and the zoom that show the
  /// whole box in the rest: the rig aims so that the box sits in the middle of the free part, and draws back no more
  /// than it must. Unchanged when nothing keeps any of the screen.
  void KeepInFreeArea(Vec3& center, float& zoom) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  Ref<CameraTrans> _cameraTrans;
  CameraBounds _bounds;
  Ptr<Timer> _cameraFocusTimer;
  Vec3 _cameraFocusCenter{};
};

}  // namespace game
