/*
 * Casts rays against the enabled colliders, which add themselves to a shared list on enable and
 * leave it on disable. ForEachHit moves the ray into each collider's local space, lets the shape
 * intersect it there, and hands the hit back in world space. The queries at the end differ only in
 * what they keep of those hits: the nearest one, or all of them by distance.
 */
#include "engine/input/Collider.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Collider, Component);
COMPONENT(BoxCollider, Collider, FIELDS(center, size));
COMPONENT(PolygonCollider, Collider, FIELDS(points, offset));

namespace {

constexpr float kSpriteThickness = .2f;
constexpr float kBeforeEverything = -1e4f;

std::vector<Ref<Collider>> running;

template <class OnHit>
void ForEachHit(Ray ray, float maxDistance, uint32_t layerMask, OnHit onHit) {
  ray.direction = Normalized(ray.direction);
  if (ray.direction == Vec3(0)) return;
  for (const Ref<Collider>& collider : running) {
    // The shift binds tighter than the &, so layer 3 with mask 8 gives 8 >> 3 & 1 = 1 and passes.
    if (!collider || !(layerMask >> collider->node->Layer() & 1)) continue;
    const Mat4& world = collider->node->WorldMatrix();
    glm::mat3 axes(world);
    if (axes[2] == Vec3(0)) axes[2] = glm::cross(axes[0], axes[1]);  // flat art is often scaled in x and y alone
    // A zero determinant means the matrix has no inverse, so the collider is passed over.
    if (glm::determinant(axes) == 0) continue;
    const glm::mat3 toLocal = glm::inverse(axes);
    // The local direction is deliberately not normalized, which keeps distances in world units. At
    // scale 2 a box of half size .5 seen from 10 away has local origin 5 and speed .5, so (5 - .5)
    // / .5 = 9, the world distance.
    std::optional<RayHit> hit = collider->Intersect({toLocal * (ray.origin - Vec3(world[3])), toLocal * ray.direction});
    if (!hit || hit->distance > maxDistance) continue;
    // Multiplying with the normal on the left applies the transposed inverse, which keeps it
    // perpendicular to the surface under uneven scale.
    onHit({collider, collider->node, hit->distance, ray.At(hit->distance), Normalized(hit->normal * toLocal)});
  }
}

}  // namespace

void Collider::OnEnable() {
  slot_ = running.size();
  running.push_back(this);
}

// Removal moves the last collider into the freed slot and corrects its slot_, so no search is
// needed but the list order changes. The guard makes a call for a collider that is not in the list
// do nothing.
void Collider::OnDisable() {
  if (slot_ >= running.size() || running[slot_].Get() != this) return;
  running[slot_] = running.back();
  if (running[slot_]) running[slot_]->slot_ = slot_;
  running.pop_back();
}

// Fills in a size only when none was set, from the sprite, then the node, then a unit cube. A 2 by
// 4 sprite with pivot (.5, 0) gets its center at (0, 2).
void BoxCollider::OnCreate() {
  if (size != Vec3(0)) return;
  const Ref<SpriteRenderer> renderer = node->Get<SpriteRenderer>();
  if (const Sprite* sprite = renderer ? renderer->sprite.Get() : nullptr) {
    size = Vec3(sprite->Size(), kSpriteThickness);
    center = Vec3((.5f - sprite->pivot) * sprite->Size(), 0);
  } else if (node->Size() != Vec2(0)) {
    size = Vec3(node->Size(), kSpriteThickness);
    center = Vec3(node->LocalRect().Center(), 0);
  } else {
    size = Vec3(1);
  }
}

// Clips the ray against the pair of faces on each axis, keeping the latest entry and the earliest
// exit; it hits if the entry is not after the exit. With half size 1, origin -5 and speed 1, one
// axis gives entry 4 and exit 6.
std::optional<RayHit> BoxCollider::Intersect(const Ray& localRay) const {
  const Vec3 origin = localRay.origin - center;
  const Vec3 half = glm::abs(size) / 2.f;
  RayHit hit{.distance = -INFINITY};
  float exit = INFINITY;
  for (int axis = 0; axis < 3; ++axis) {
    const float speed = localRay.direction[axis];
    // A ray parallel to these faces never crosses them, so it must already lie between them; this
    // also avoids dividing by zero.
    if (speed == 0) {
      if (std::abs(origin[axis]) > half[axis]) return std::nullopt;
      continue;
    }
    const float face = std::copysign(half[axis], -speed);
    exit = std::min(exit, (-face - origin[axis]) / speed);
    if (const float entry = (face - origin[axis]) / speed; entry > hit.distance) {
      hit.distance = entry;
      hit.normal = {};
      hit.normal[axis] = speed > 0 ? -1 : 1;
    }
  }
  if (hit.distance > exit || exit < 0) return std::nullopt;
  // A ray starting inside has a negative entry and reports distance 0.
  hit.distance = std::max(hit.distance, 0.f);
  return hit;
}

// Finds where the ray meets the local plane z = 0, then counts the edges to the right of that
// point; an odd count means inside.
std::optional<RayHit> PolygonCollider::Intersect(const Ray& localRay) const {
  if (localRay.direction.z == 0) return std::nullopt;
  const float distance = -localRay.origin.z / localRay.direction.z;
  const Vec2 point = Vec2(localRay.At(distance)) - offset;
  bool inside = false;
  for (int i = 0; i < points.Count(); ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % points.Count()];
    // The first test skips horizontal edges, so the division by b.y - a.y never sees zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x))
      inside = !inside;
  }
  if (!inside || distance < 0) return std::nullopt;
  return RayHit{.distance = distance, .normal = {0, 0, localRay.direction.z > 0 ? -1 : 1}};
}

namespace Colliders {

std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::optional<RayHit> nearest;
  ForEachHit(ray, maxDistance, layerMask, [&](const RayHit& hit) {
    // On equal distances the collider met first in the list wins.
    if (!nearest || hit.distance < nearest->distance) nearest = hit;
  });
  return nearest;
}

List<RayHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  List<RayHit> hits;
  RaycastAll(ray, maxDistance, layerMask, hits);
  return hits;
}

void RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, List<RayHit>& hits) {
  hits.clear();
  // Each hit goes in after the nearer ones and those as near: a stable order with no scratch buffer.
  ForEachHit(ray, maxDistance, layerMask, [&](const RayHit& hit) {
    const auto at = std::ranges::upper_bound(hits, hit.distance, {}, &RayHit::distance);
    hits.insert(at, hit);
  });
}

// Looks along +z from far in front, so hits come in order of rising z; a collider lying wholly
// before the starting depth is not found.
List<RayHit> AtPoint(Vec2 point, uint32_t layerMask) {
  return RaycastAll({Vec3(point, kBeforeEverything), {0, 0, 1}}, INFINITY, layerMask);
}

}  // namespace Colliders
}  // namespace engine
