#pragma once

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public ClickHandler {
  REFLECTED;

  /// Also raised, with true, by a tap on the toggle that its group keeps on.
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  /// The others of its group turn off, and say so, before this one does.
  void SetOn(bool on);
  void SetOnWithoutNotify(bool on);

  /// Shown while it is on. By default the graphic of the descendant named "check".
  Ref<Graphic> Check() const { return check_; }
  void SetCheck(Ref<Graphic> check);
  /// By default the nearest above it.
  Ref<ToggleGroup> Group() const { return group_; }
  void SetGroup(Ref<ToggleGroup> group);

  void OnPointerClick(PointerEvent& event) override;
  void OnFieldsChanged() override;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void Set(bool on, bool notify);
  void ShowState();

  bool isOn_ = false;
  bool groupChosen_ = false;
  Ref<Graphic> check_;
  Ref<ToggleGroup> group_;
};

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
  REFLECTED;

  /// Whether the one that is on may be turned off.
  bool allowSwitchOff = false;

  Ref<Toggle> ActiveToggle() const;
  void SetAllOff();

 private:
  friend class Toggle;
  List<Ref<Toggle>> toggles_;
};

}  // namespace engine
