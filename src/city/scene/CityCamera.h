#pragma once

#include <optional>
#include <utility>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// Zooms the city camera with a two-finger pinch, or the mouse wheel on a desktop.
class CameraPinchZoom : public Component {
  REFLECTED;

  float perspectiveZoomSpeed = 0.5f;
  float orthoZoomSpeed = 0.0025f;
  float MaxfieldOfView = 55;
  float MinfieldOfView = 30;
  float Speed = 10;
  float MinOrthographicSize = 6;
  /// Also the size at start.
  float MaxOrthographicSize = 9;
  /// How far the view is zoomed in from the widest; the pan bounds widen by as much.
  float DetalHeightSize = 0;
  float DetalWidthSize = 0;
  float aspectRatio = 1;

  virtual void PCOperation();
  virtual void MobileDeviceOperation();
  virtual void Step();

 protected:
  void OnCreate() override;

 private:
  void OnLateUpdate() override;
  void Zoom(float amount, float perspectiveAmount);

  Ref<Camera> _camera;
};

/// Pans the city camera with a one-finger drag, inside bounds that widen as the player zooms in, and glides it to a
/// point on request.
class CameraTranslation : public Component {
  REFLECTED;

  float minimumMoveDis = 3;
  float moveSpeed = 1;
  Vec3 minPos{0}, maxPos{0};
  Ref<CameraPinchZoom> cameraPinchZoom;
  bool moveLimit = false;
  float sensitivityUnit = 20;
  bool move = true;
  Vec3 target{0};
  Vec2 p1{0}, p2{0};
  bool isArrived = true;
  /// Around every point the camera may be asked to focus on, the city's plots; the bounds always let each stand in
  /// the middle of the free area.
  Rect focusReach;
  /// How far beyond a plot the middle of what is framed for it may lie, as a building's ring reaches above its roof:
  /// the bounds let that stand in the middle of the free area too.
  Vec2 focusMargin{0};
  /// The town (x and y used): the opening view widens, beyond the widest view the scene gives if it must, until every
  /// building that stands in it shows its name whole on the screen and clear of the HUD's controls.
  Vec3 townMin{0}, townMax{0};
  /// The land the city stands on: whatever the bounds above allow, the view stays on it, and a view wider than the
  /// land is held on its middle.
  Ref<SpriteRenderer> ground;

  void SetTarget(Vec3 point, bool setCamerPositionRightNow);
  /// Ends once the camera is within 0.1 of the point, or of the nearest point inside the bounds.
  Task<bool> SetTargetAsync(Vec3 point, bool setCamerPositionRightNow);
  /// Ends once the camera has reached its target.
  Task<bool> WaitArrived();
  /// World units per screen pixel at the current zoom; 0 before the camera is known.
  float WorldPerPixel() const;

  virtual bool CanMove(int fingerId);
  virtual void MobileDeviceOperation();
  virtual void PCOperation();
  virtual void ClickEvent(int fingerId);
  virtual Vec3 CheckRange(Vec3 pos);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void OnLateUpdate() override;
  void Pan(Vec2 delta);
  /// From the screen's middle to the free area's, in world units.
  Vec2 FreeCentreOffset() const;
  void WidenForScreen(Vec2& low, Vec2& high) const;
  Vec2 KeepOnTheGround(Vec2 pos) const;
  /// Until the player or a caller first moves the camera.
  void KeepHomeInTheFreeArea();
  /// While the view is the opening one and at its widest: measured again when the HUD, the screen or the names change.
  void FrameTheTown();

  Ref<Camera> _camera;
  /// The point that the view opens on, where the scene placed the camera; it stands in the middle of the free area
  /// until the camera is first moved, whatever shape the HUD settles into.
  std::optional<Vec3> home_;
  /// The widest view that the scene gave, the least that the opening view takes.
  float sceneWidest_ = 0;
  /// What the town was last framed for: the HUD's controls, the screen and the names shown.
  List<Rect> controls_, framedFor_;
  Vec2 framedOn_{0};
  size_t framedNames_ = 0;
  /// From the free area's middle to where the opening view sets the point it opens on, in screen pixels.
  Vec2 framedShift_{0};
  /// Each name of the town by where its building stands, and where its plate lies from that point on the screen; kept
  /// with its room, as are the shifts tried, nearest first, for the free area and step they were made for.
  struct FramedName {
    Vec3 at;
    Rect plate;
  };
  List<FramedName> names_;
  List<Vec2> shifts_;
  std::pair<Rect, float> shiftsFor_{Rect{}, -1.f};
};

}  // namespace game
