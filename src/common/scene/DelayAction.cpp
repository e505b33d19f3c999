/*
 * Adds up frame time in OnUpdate; OnEnable zeroes the sum, which is why Reset switches the node
 * off and on.
 */
#include "common/scene/DelayAction.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace game {

COMPONENT(DelayAction, Component, FIELDS(Time, ActionEnum), ACTIONS(Reset));

void DelayAction::Reset() {
  node->SetActive(false);
  node->SetActive(true);
}

void DelayAction::OnEnable() { CurrentTime = 0; }

void DelayAction::OnUpdate() {
  CurrentTime += engine::Time::Delta();
  // A sum equal to `Time` still waits for another frame.
  if (CurrentTime <= Time) return;
  if (ActionEnum == DelayActionEnum::Hide) node->SetActive(false);
  if (ActionEnum == DelayActionEnum::Destroy) node->Destroy();
}

}  // namespace game
