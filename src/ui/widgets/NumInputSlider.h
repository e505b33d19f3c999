#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Button;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace game {

/// What an owning window implements to hear the amounts that a `NumInputSlider` accepts.
class INumInputSliderAction {
 public:
  virtual ~INumInputSliderAction() = default;
  virtual void OnDataChanged(int newNum) = 0;
};

/// The amount picker: a slider, an input field and minus and plus buttons around one value that stays in its range.
/// The owning window hears only values within it.
class NumInputSlider : public Component {
  REFLECTED;

  BindableProperty<int> Num;
  /// Dragged by the player; drives `Num`.
  Ref<Slider> Slider;
  /// Shows `Num`.
  Ref<engine::Slider> SliderView;
  Ref<InputField> NumInput;
  Ref<Button> LeftButton, RightButton;
  Ref<Text> MinNumText, MaxNumText;
  int HandleNum = 1;
  int DefaultValue = 0;
  bool AutoSet = false;
  int AutoMin = 1, AutoMax = 10, AutoDefaultValue = 10;
  Callback<void(int)> OnValueChange;

  /// `action` may be null. A default outside the range is brought into it, and the views with it.
  void Set(int min, int max, INumInputSliderAction* action, int delfultValue, int handleNum);
  void ChangeValue(int n);
  void OnSliderChange(float n);
  void OnLeftButtonClick();
  void OnRightButtonClick();
  void OnInpuFieldValueChange(std::string s);
  void OnTestSet();
  virtual void WhenStart();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;

 private:
  int _min = 0, _max = 0;
};

}  // namespace game
