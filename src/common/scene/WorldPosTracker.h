#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

// Keeps an interface element over a node of the world. It needs a main camera and one tagged "UICamera" at creation.
class WorldPosTracker : public Component {
  REFLECTED;

  void SetWorldTarget(Ref<Node> worldTarget, Vec3 worldPosOffset);
  Vec3 WorldPosOffset() const { return worldPosOffset_; }
  // The element stays where it is.
  void Clear();
  Vec3 CalculateUIPos(Vec3 worldPos) const;

 protected:
  // Overrides call these too.
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<Camera> mainCamera_;
  Ref<Camera> uiCamera_;
  Ref<Node> worldTarget_;
  Vec3 worldPosOffset_{0};
};

}  // namespace game
