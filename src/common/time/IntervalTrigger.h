#pragma once

#include "common/Prelude.h"

namespace game {

// Calls an action each time the time that its owner feeds it exceeds the interval. The excess is dropped.
class IntervalTrigger {
 public:
  IntervalTrigger(Action triggerAction, float interval);

  void Update(float deltaTime);

 private:
  Action triggerAction_;
  float interval_;
  float checkCd_ = 0;
};

}  // namespace game
