#include "ui/widgets/NumInputSlider.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kNotANumber{10952};
constexpr float kFillHeight = 50;

}  // namespace

COMPONENT(NumInputSlider, Component, FIELDS(Slider, SliderView, NumInput, LeftButton, RightButton),
          OPTIONAL(MinNumText, MaxNumText, HandleNum, AutoSet, AutoMin, AutoMax, AutoDefaultValue),
          ACTIONS(OnLeftButtonClick, OnRightButtonClick, OnTestSet));

void NumInputSlider::Set(int min, int max, INumInputSliderAction* action, int delfultValue, int handleNum) {
  // A top below the bottom, such as from a count that is none or negative, leaves only the bottom; otherwise the
  // value would be sent from one end to the other for ever.
  max = std::max(max, min);
  _min = min;
  _max = max;
  HandleNum = handleNum;
  for (const Ref<engine::Slider>& slider : {Slider, SliderView}) {
    slider->SetMinValue(static_cast<float>(min));
    slider->SetMaxValue(static_cast<float>(max));
  }
  DefaultValue = std::clamp(delfultValue, min, max);
  if (MinNumText) MinNumText->SetText(ToText(min));
  if (MaxNumText) MaxNumText->SetText(ToText(max));

  // The action is the owning window, which outlives its picker.
  Num.OnValueChanged.Clear();
  Num.OnValueChanged.Add(this, [this, min, max, action](int, int n) {
    if (n > max) {
      Num.SetValue(max);
    } else if (n < min) {
      Num.SetValue(min);
    } else {
      SliderView->SetValue(static_cast<float>(n));
      NumInput->SetText(ToText(n));
      if (action) action->OnDataChanged(n);
      ChangeValue(n);
    }
  });
  if (delfultValue != Num.Value()) {
    Num.SetValue(delfultValue);
  } else if (delfultValue < min || delfultValue > max) {
    // An equal value raises nothing, yet it may lie outside the new range.
    Num.SetValue(std::clamp(delfultValue, min, max));
  }
}

void NumInputSlider::ChangeValue(int n) {
  if (OnValueChange) OnValueChange(n);
}

void NumInputSlider::OnSliderChange(float n) {
  // A float holds the ends of a wide range only roughly: the largest int becomes 2^31, which no int holds.
  const double rounded = RoundHalfEven(n);
  Num.SetValue(static_cast<int>(std::clamp(rounded, static_cast<double>(_min), static_cast<double>(_max))));
}

void NumInputSlider::OnLeftButtonClick() { Num.SetValue(Num.Value() - HandleNum); }
void NumInputSlider::OnRightButtonClick() { Num.SetValue(Num.Value() + HandleNum); }

void NumInputSlider::OnInpuFieldValueChange(std::string s) {
  if (s.empty()) {
    Num.SetValue(_min);
    return;
  }
  if (const std::optional<int> typed = TryParseInt(Trim(s))) {
    Num.SetValue(*typed);
    return;
  }
  // Told at each keystroke that leaves no number: one tip, renewed while it is up.
  UIUtils::SimpleTipsFor("NumInputSlider.number", ToLanguage(kNotANumber));
  Num.SetValue(DefaultValue);
}

void NumInputSlider::OnTestSet() { Set(1, 10, nullptr, 1, 1); }

void NumInputSlider::WhenStart() {}

void NumInputSlider::OnEnable() {
  Slider->onValueChanged.Add(this, &NumInputSlider::OnSliderChange);
  LeftButton->onClick.Add(this, &NumInputSlider::OnLeftButtonClick);
  RightButton->onClick.Add(this, &NumInputSlider::OnRightButtonClick);
  NumInput->onValueChanged.Add(this, &NumInputSlider::OnInpuFieldValueChange);
  if (AutoSet) Set(AutoMin, AutoMax, nullptr, AutoDefaultValue, 1);
}

void NumInputSlider::OnDisable() {
  if (Slider) Slider->onValueChanged.Clear();
  if (LeftButton) LeftButton->onClick.Clear();
  if (RightButton) RightButton->onClick.Clear();
  if (NumInput) NumInput->onValueChanged.Clear();
}

void NumInputSlider::OnFirstFrame() {
  if (const Ref<Node> fillArea = Slider->fill ? Slider->fill->Parent() : Ref<Node>()) fillArea->SetHeight(kFillHeight);
  WhenStart();
}

}  // namespace game
