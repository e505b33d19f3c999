/*
 * Finds the colliders under a screen point for the enabled casters and appends them to one shared
 * list of hits. Enabling puts a caster in a static list and disabling takes it out. CastAll walks
 * that list, and the basic Cast turns the point into a ray of its camera and hands it to CastRay.
 */
#include "engine/input/SceneRaycaster.h"

#include "engine/input/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(SceneRaycaster, Component, FIELDS(eventMask));

static std::vector<SceneRaycaster*> running;

Ref<Camera> SceneRaycaster::EventCamera() const {
  const Ref<Camera> own = node->Get<Camera>();
  return own ? own : Camera::Main();
}

uint32_t SceneRaycaster::FinalEventMask() const {
  const Ref<Camera> camera = EventCamera();
  // Event bits 0110 and camera bits 0011 leave 0010; with no camera the mask is 0.
  return camera ? eventMask.bits & camera->cullingMask.bits : 0;
}

void SceneRaycaster::Cast(Vec2 screenPoint, List<PointerHit>& hits) {
  if (const Ref<Camera> camera = EventCamera()) CastRay(camera->ScreenPointToRay(screenPoint), screenPoint, hits);
}

void SceneRaycaster::CastRay(const Ray& ray, Vec2 screenPoint, List<PointerHit>& hits) {
  const Ref<Camera> camera = EventCamera();
  // Kept between calls: a pointer is cast for every frame that it moves.
  static List<RayHit> found;
  Colliders::RaycastAll(ray, camera->farClip - camera->nearClip, FinalEventMask(), found);
  for (const RayHit& hit : found) {
    // The index is the count before this hit goes in, so numbering runs on across casters: after
    // three earlier hits the next gets 3.
    hits.push_back({.node = hit.node,
                    .caster = this,
                    .camera = camera,
                    .distance = hit.distance,
                    .worldPosition = hit.point,
                    .worldNormal = hit.normal,
                    .screenPosition = screenPoint,
                    .index = hits.Count()});
  }
}

void SceneRaycaster::CastAll(Vec2 screenPoint, List<PointerHit>& hits) {
  // An index stays valid if a cast enables another caster and the vector grows; an iterator would
  // dangle.
  for (size_t i = 0; i < running.size(); ++i) Guard("a ray caster", [&] { running[i]->Cast(screenPoint, hits); });
}

void SceneRaycaster::OnEnable() { running.push_back(this); }
void SceneRaycaster::OnDisable() { std::erase(running, this); }

}  // namespace engine
