#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/render/Camera.h"

namespace engine {

/// On a camera: lets the colliders it sees receive pointer events, as interface elements do.
class SceneRaycaster : public Component {
  REFLECTED;

  CullingMask eventMask;

  Ref<Camera> EventCamera() const;
  /// The event layers that the camera also draws.
  uint32_t FinalEventMask() const;

  /// Appends what lies under the point to `hits`, which holds what the canvases and earlier casters found.
  virtual void Cast(Vec2 screenPoint, List<PointerHit>& hits);

  static void CastAll(Vec2 screenPoint, List<PointerHit>& hits);

 protected:
  /// Appends the colliders along a ray of the event camera, nearest first.
  void CastRay(const Ray& ray, Vec2 screenPoint, List<PointerHit>& hits);

  // Overrides call these too.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
