/*
 * Keeps the list of running cameras and converts points between world, viewport and screen.
 * Enabling and disabling maintain the list, which `Main` searches and `All` cleans and sorts. The
 * screen conversions go through the viewport ones, and both directions size the view with
 * `ViewHeightAt`, so they undo each other.
 */
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <sstream>

#include "engine/core/Reset.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"

namespace engine {
namespace {

// In order of enabling until `All` sorts it by depth, so the first tagged camera that `Main` finds
// can change after that call.
Resettable<List<Ref<Camera>>> running;

}  // namespace

void ParseField(std::string_view text, CullingMask& mask) {
  // Words apply from left to right to an empty mask: "Everything -UI" sets all bits and then
  // clears one, while "-UI" alone leaves nothing.
  mask = 0;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    if (word == "Everything" || word == "Nothing") {
      mask = word == "Everything" ? ~0u : 0;
      continue;
    }
    const bool without = word.starts_with('-');
    // `without` counts as 1 when true, which skips the minus sign.
    const int layer = Layers::FromName(word.substr(without));
    if (layer < 0) throw FormatError(fmt::format("there is no layer \"{}\"", word.substr(without)));
    mask = without ? mask & ~(1u << layer) : mask | 1u << layer;
  }
}

COMPONENT(Camera, Component,
          FIELDS(orthographic, orthographicSize, fieldOfView, nearClip, farClip, depth, cullingMask, clearFlags,
                 backgroundColor));

Ref<Camera> Camera::Main() {
  return running->Find([](const Ref<Camera>& camera) { return camera && camera->node->Tag() == "MainCamera"; });
}

std::span<const Ref<Camera>> Camera::All() {
  List<Ref<Camera>>& cameras = *running;
  // Must come before the sort, which dereferences each entry.
  cameras.RemoveWhere([](const Ref<Camera>& camera) { return !camera; });
  // An insertion sort: stable, and free of allocation.
  for (int i = 1; i < cameras.Count(); ++i)
    for (int j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
  return cameras;
}

void Camera::OnEnable() { running->push_back(this); }
void Camera::OnDisable() { running->Remove(this); }

Vec2 Camera::PixelSize() const { return targetTexture ? targetTexture->Size() : Screen::Size(); }

float Camera::Aspect() const {
  const Vec2 size = PixelSize();
  return size.x / size.y;
}

float Camera::ViewHeightAt(float distance) const {
  // At the default 60 degrees and a distance of 10 this is 2 * 10 * tan(30°), about 11.5. An
  // orthographic view has the same height at any distance.
  return 2 * (orthographic ? orthographicSize : distance * std::tan(fieldOfView * kDegToRad / 2));
}

Mat4 Camera::ViewMatrix() const {
  // The inverse of the node's pose: a point is first moved by the negated position, then turned
  // back. The conjugate inverts a unit quaternion.
  return glm::translate(glm::mat4_cast(glm::conjugate(node->Rotation())), -node->Position());
}

Mat4 Camera::ProjectionMatrix() const {
  // Left-handed, with z growing away from the camera and depth running from -1 to 1.
  if (!orthographic) return glm::perspectiveLH_NO(fieldOfView * kDegToRad, Aspect(), nearClip, farClip);
  const Vec2 half(orthographicSize * Aspect(), orthographicSize);
  return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 local = glm::conjugate(node->Rotation()) * (world - node->Position());
  const float height = ViewHeightAt(local.z);
  // In perspective a point level with the camera has no view height to divide by. Behind the
  // camera the height is negative and mirrors x and y, so check z before using them.
  if (height == 0) return {0, 0, local.z};
  return {Vec2(local) / Vec2(height * Aspect(), height) + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float height = ViewHeightAt(viewport.z);
  // `viewport.z` is measured along the camera's axis, not along the slanted line to the point.
  const Vec2 offset = (Vec2(viewport) - 0.5f) * Vec2(height * Aspect(), height);
  return node->Position() + node->Rotation() * Vec3(offset, viewport.z);
}

// The 1 keeps z in world units.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToViewportPoint(world) * Vec3(PixelSize(), 1); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(screen / Vec3(PixelSize(), 1)); }
Ray Camera::ScreenPointToRay(Vec2 screen) const { return ViewportPointToRay(screen / PixelSize()); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  // Sideways travel for one unit forward; at the top edge of a 60 degree view y is about 0.58.
  // Orthographic rays are parallel.
  const Vec2 slope = orthographic ? Vec2(0.f) : (viewport - 0.5f) * Vec2(Aspect(), 1) * ViewHeightAt(1);
  return {ViewportToWorldPoint({viewport, nearClip}), node->Rotation() * glm::normalize(Vec3(slope, 1))};
}

void Camera::Render() { Rendering::DrawCamera(*this); }

}  // namespace engine
