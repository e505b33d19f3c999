#pragma once

#include "common/Prelude.h"

namespace game {

/// Where a finger's drag and throw take the map camera. The camera eases toward the target each frame; a throw
/// eases more slowly, so that it glides.
class WorldMapDrag : public Object {
 public:
  /// Scene units of travel per unit of drag delta. Drags under about 10 px a frame move less than the camera's
  /// still threshold at 0.25, so the map's scene raises it.
  float velocity = 0.25f;
  float damping = 0.6f;
  /// The release delta that throws the camera, and how far a unit of it throws.
  float startInertial = 5;
  float inertialValue = 1;
  float inertialDamping = 0.03f;
  bool confineSwitch = false;
  Vec2Int minPos{0}, maxPos{0};
  Vec3 targetPos{0};
  float baseDamping = 0.6f;

  /// Whether the player's drags reach the camera; a full-screen window over the map stops them.
  bool listening = false;
  /// Hears the drags of the root canvas's background receiver; nothing while there is none.
  void AddListener();
  void RemoveListener();

  /// Starts from where the camera is, with the damping it was given.
  void Start(Vec3 position);
  /// A finger went down: any glide stops.
  void DragBegin();
  void Drag(Vec3 delta);
  void DragEnd(Vec3 delta);
  void CheckPos();
  void SetTarget(Vec3 target, bool setCameraPositionRightNow);

  /// The camera's position after this frame's easing.
  Vec3 Step(Vec3 position) const;

  /// The camera's local position: the view.
  Vec3 position{0};
};

}  // namespace game
