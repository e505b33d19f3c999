/*
 * Keeps the enabled lights in the order they were enabled and answers each camera with four
 * vectors, taken from the newest light whose layer it sees or else from fixed defaults.
 */
#include "engine/render/Light.h"

#include <ranges>

#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

Resettable<List<Ref<Light>>> running;

Vec3 Rgb(Color color) { return {color.r, color.g, color.b}; }

}  // namespace

COMPONENT(Light, Component, FIELDS(color, intensity, sky, ground));

std::array<Vec3, 4> Light::For(const Camera& camera) {
  for (const Ref<Light>& light : std::views::reverse(*running))
    if (light && camera.cullingMask.Has(light->node->Layer()))
      return {-light->node->Forward(), Rgb(light->color) * light->intensity, Rgb(light->sky), Rgb(light->ground)};
  // Fixed in the camera's own axes, so this light turns with the view.
  const Vec3 overShoulder = camera.node->Rotation() * glm::normalize(Vec3(-0.5f, 0.6f, -0.6f));
  return {overShoulder, Rgb(kSun), Rgb(kSky), Rgb(kGround)};
}

void Light::OnEnable() { running->push_back(this); }
void Light::OnDisable() { running->Remove(this); }

}  // namespace engine
