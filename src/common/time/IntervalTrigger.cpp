#include "common/time/IntervalTrigger.h"

namespace game {

IntervalTrigger::IntervalTrigger(Action triggerAction, float interval)
    : triggerAction_(std::move(triggerAction)), interval_(interval) {}

void IntervalTrigger::Update(float deltaTime) {
  checkCd_ += deltaTime;
  if (checkCd_ <= interval_) return;
  checkCd_ = 0;  // Before the call, which may drop this trigger.
  triggerAction_();
}

}  // namespace game
