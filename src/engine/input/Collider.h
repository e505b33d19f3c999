#pragma once

#include <optional>

#include "engine/scene/Component.h"

namespace engine {

class Collider;

struct RayHit {
  Ref<Collider> collider{};
  Ref<Node> node{};
  float distance = 0;
  Vec3 point{0}, normal{0};
};

/// A shape that rays can hit while it is running.
class Collider : public Component {
  REFLECTED;

  /// The ray is in the node's space and its direction is not of unit length. Only distance and normal are filled.
  virtual std::optional<RayHit> Intersect(const Ray& localRay) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  size_t slot_ = 0;
};

class BoxCollider : public Collider {
  REFLECTED;

  Vec3 center{0};
  /// Left at zero, it is set at creation to fit the node's sprite, else its rectangle, else a unit cube.
  Vec3 size{0};

  std::optional<RayHit> Intersect(const Ray& localRay) const override;

 protected:
  void OnCreate() override;
};

/// A flat outline in the node's x-y plane; it may be concave.
class PolygonCollider : public Collider {
  REFLECTED;

  List<Vec2> points;
  Vec2 offset{0};

  std::optional<RayHit> Intersect(const Ray& localRay) const override;
};

namespace Colliders {

inline constexpr uint32_t kAllLayers = ~0u;

std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = INFINITY, uint32_t layerMask = kAllLayers);
/// Nearest first.
List<RayHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY, uint32_t layerMask = kAllLayers);
/// The same into a list kept by the caller, which then allocates only when it grows.
void RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, List<RayHit>& hits);
/// What covers a point of the world's x-y plane, at any depth; lowest z first.
List<RayHit> AtPoint(Vec2 point, uint32_t layerMask = kAllLayers);

}  // namespace Colliders
}  // namespace engine
