#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class TrailRenderer;
}

namespace game {

// Keeps a pooled object from drawing a streak from where it was last used.
class TrailRenderClearOnDisable : public Component {
  REFLECTED;

 private:
  void OnCreate() override;
  void OnDisable() override;

  Ref<TrailRenderer> trail_;
};

}  // namespace game
