#include "ui/lists/VirtualItem.h"

#include <cmath>

#include "common/pool/GameObjectPool.h"

namespace game {

Ref<Node> RealizeVirtualCopy(GameObjectPool& pool, Ref<Node> model, Ref<Node> parent, Vec3 localPosition) {
  const Ref<Node> copy = pool.Get(model, parent);
  copy->SetActive(true);
  copy->SetLocalPosition(localPosition);
  return copy;
}

void VirtualizeCopy(GameObjectPool& pool, Ref<Node> copy) {
  copy->SendMessage(VirtualItem<Node>::VirtualizeMessage);
  pool.Release(copy);
}

namespace {

constexpr float kStopSpeed = 0.03f;
constexpr float kDecay = 0.8f;
/// Past the start the content comes back by a tenth of the way each frame; past the end it keeps nine tenths.
constexpr float kSpringAtStart = 0.1f;
constexpr float kSpringAtEnd = 0.9f;

}  // namespace

std::optional<float> GlideStep(float y, float& velocity, float minY, float maxY, float maxSpeed) {
  bool moved = false;
  if (std::abs(velocity) > kStopSpeed) {
    y += velocity;
    velocity *= kDecay;
    if (std::abs(velocity) > maxSpeed) velocity = std::copysign(maxSpeed, velocity);
    moved = true;
  }
  if (y < minY) {
    y += kSpringAtStart * (minY - y);
    if (minY - y < kStopSpeed) y = minY;
  } else if (y > maxY) {
    y = maxY + kSpringAtEnd * (y - maxY);
    if (y - maxY < kStopSpeed) y = maxY;
  } else if (!moved) {
    return std::nullopt;
  }
  return y;
}

}  // namespace game
