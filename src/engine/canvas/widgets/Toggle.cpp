/*
 * Switches toggles on and off and keeps a group's rule about how many may be on. Clicks, the
 * setters and the group all end in Set, which settles isOn_ first, then turns the others off, then
 * updates the check graphic and raises the event.
 */
#include "engine/canvas/widgets/Toggle.h"

#include "engine/canvas/Graphic.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Toggle, Selectable, FIELDS(isOn_, onValueChanged), OPTIONAL(check_, group_));
COMPONENT(ToggleGroup, Component, FIELDS(allowSwitchOff));

void Toggle::SetOn(bool on) { Set(on, true); }
void Toggle::SetOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  // Going off is undone when it would leave the group with none on. A toggle switched off by
  // another passes, since that other one already counts as active.
  if (group_ && IsRunning() && !group_->allowSwitchOff && !group_->ActiveToggle()) isOn_ = true;
  if (group_ && isOn_) {
    for (const Ref<Toggle>& other : List(group_->toggles_)) {
      if (other && other.Get() != this) other->Set(false, notify);
    }
  }
  // The handlers of the others have run by now and may have destroyed this one.
  if (IsDestroyed()) return;
  ShowState();
  if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowState() {
  if (!check_) return;
  if (node->IsUnder(check_->node)) {
    check_->SetEnabled(isOn_);
  } else {
    check_->SetActive(isOn_);
  }
}

void Toggle::SetCheck(Ref<Graphic> check) {
  check_ = check;
  ShowState();
}

void Toggle::SetGroup(Ref<ToggleGroup> group) {
  // Set even for a none group, so that OnEnable does not pick the parent's again.
  groupChosen_ = true;
  if (group_) std::erase_if(group_->toggles_, [this](const Ref<Toggle>& each) { return !each || each.Get() == this; });
  group_ = group;
  if (!group) return;
  // Looked up before this one joins, or it could find itself. Joining before the SetOn below lets
  // the old one go off.
  const Ref<Toggle> active = group->ActiveToggle();
  group->toggles_.push_back(this);
  if (isOn_ && active) active->SetOn(false);
}

void Toggle::OnPointerClick(PointerEvent&) {
  if (IsUsable()) SetOn(!isOn_);
}

void Toggle::OnFieldsChanged() {
  Selectable::OnFieldsChanged();
  ShowState();
}

void Toggle::OnCreate() {
  if (const Ref<Node> part = check_ ? nullptr : node->FindDeep("check")) check_ = part->Get<Graphic>();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (!groupChosen_) {
    if (const Ref<ToggleGroup> group = group_ ? group_ : node->GetInParent<ToggleGroup>()) SetGroup(group);
  }
  ShowState();
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
  for (const Ref<Toggle>& toggle : toggles_) {
    if (toggle && toggle->IsOn()) return toggle;
  }
  return {};
}

void ToggleGroup::SetAllOff() {
  // Otherwise the last one on would refuse to go off.
  const bool allowed = std::exchange(allowSwitchOff, true);
  for (const Ref<Toggle>& toggle : List(toggles_)) {
    if (toggle) toggle->SetOn(false);
  }
  allowSwitchOff = allowed;
}

}  // namespace engine
