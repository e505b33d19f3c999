#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

enum class DelayActionEnum { Hide = 0, Destroy = 1 };

// Hides or destroys its node `Time` seconds after each activation.
class DelayAction : public Component {
  REFLECTED;

  // Restarts the count, and whatever else the node plays when it becomes active.
  void Reset();

  float Time = 0;
  DelayActionEnum ActionEnum = DelayActionEnum::Hide;
  float CurrentTime = 0;

 private:
  void OnEnable() override;
  void OnUpdate() override;
};

}  // namespace game
