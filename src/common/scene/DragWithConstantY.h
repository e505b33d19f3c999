#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace game {

class IDragActionHandler {
 public:
  virtual ~IDragActionHandler() = default;
  virtual void OnActionMouseDown(Ref<Node> go) = 0;
  virtual void OnActionMouseUp(Ref<Node> go) = 0;
};

// Lets the pointer drag its node, which needs a collider, across the horizontal plane at the node's height.
// Under a level main camera the node moves sideways only.
class DragWithConstantY : public Component, public ColliderHandler {
  REFLECTED;

  void OnColliderPress() override;
  void OnColliderDrag() override;
  void OnColliderRelease() override;

  // Optional: an object that implements `IDragActionHandler`.
  Ref<Object> handler;

 private:
  IDragActionHandler* Handler() const;

  float tanA_ = 0;
  float worldY_ = 0;
  Vec2 offset_{0};
  Vec2 lastPointer_{0};
  bool isDown_ = false;
};

}  // namespace game
