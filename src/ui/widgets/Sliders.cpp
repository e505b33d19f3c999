/*
 * Ties numbers to sliders and keeps their labels in step. SliderPro lets the slider's change event
 * refresh its texts, whatever moved the slider. The two modules turn the slider's place into a
 * whole amount, one by a fraction of a maximum and the other by a list of stops; they correct the
 * slider without notifying, so that a correction does not start another round. The last class only
 * displays a pair of numbers.
 */
#include "ui/widgets/Sliders.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/value/Numbers.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"

namespace game {
namespace {

constexpr float kSetSeconds = 0.4f;

// Whole values without decimals, as the platform writes floats.
std::string FloatText(float value) { return ToText(value); }

}  // namespace

COMPONENT(SliderPro, Component, FIELDS(slider), OPTIONAL(lightEffect, maxValue, onValueChanged, input),
          ACTIONS(AddValue, MinusValue));
COMPONENT(SliderModule, Component, FIELDS(slider, num), ACTIONS(OnValChange, AddClick, MinusClick));
COMPONENT(NewSliderModule, Component, FIELDS(slider, Text_Start, Text_End, Text_Value, Btn_Jian, Btn_Jia),
          ACTIONS(OnSliderChange, OnAddClick, OnMinusClick));
COMPONENT(UITextSlider, Component, OPTIONAL(sliderTxt, slider));

// ---- SliderPro

void SliderPro::OnCreate() {
  width = node->Size().x;
  if (const Ref<Node> fill = slider->fill) showImage = fill->Get<Image>();
  slider->onValueChanged.Add(this, &SliderPro::OnSliderValue);
}

void SliderPro::OnDestroy() {
  if (slider) slider->onValueChanged.Clear();
  // The tween writes to the slider, so it must not outlive this component.
  tween.Kill();
}

void SliderPro::OnSliderValue(float value) {
  for (const Ref<Text>& text : onValueChanged) {
    if (text) text->SetText(FloatText(value));
  }
  SetInputValue(value);
}

void SliderPro::Init(float value, float min, float max) {
  slider->SetMaxValue(max);
  slider->SetMinValue(min);
  slider->SetValue(value);
  // The texts are written here as well, so that they are right even if the slider reports no
  // change.
  if (maxValue) maxValue->SetText(FloatText(max));
  for (const Ref<Text>& text : onValueChanged) {
    if (text) text->SetText(FloatText(value));
  }
  SetInputValue(value);
}

float SliderPro::GetValue() const { return slider->Value(); }

void SliderPro::SetValue(float value, bool animation) {
  if (!animation) {
    slider->SetValue(value);
    return;
  }
  // Each step sets the slider itself, so texts, input and glow roll along through its change
  // event.
  tween = Tweens::Value(this, slider->Value(), value, kSetSeconds, {this, [this](float at) { slider->SetValue(at); }});
}

void SliderPro::SetValue(int value, bool animation) { SetValue(static_cast<float>(value), animation); }
void SliderPro::SetValue(std::string_view value) { SetValue(value, false); }
void SliderPro::SetValue(std::string_view value, bool animation) {
  // Text that does not parse as a whole number counts as 0.
  SetValue(TryParseInt(value).value_or(0), animation);
}

void SliderPro::SetInputValue(float value) {
  if (input) input->SetText(FloatText(value));
  // The layout may have sized it since it was created.
  width = node->Size().x;
  if (lightEffect && showImage) {
    // A filled image's amount is the slider's place; a stretched one keeps an amount of 1.
    const float fill = showImage->FillAmount() < 1 ? showImage->FillAmount() : slider->NormalizedValue();
    // Anchored at its place along the bar, so that it stays there when the layout sizes the bar later.
    lightEffect->SetAnchors({fill, 0.5f}, {fill, 0.5f});
    lightEffect->SetAnchoredPosition({0, 0});
  }
}

void SliderPro::AddValue() { slider->SetValue(slider->Value() + 1); }
void SliderPro::MinusValue() { slider->SetValue(slider->Value() - 1); }

void SliderPro::OnUpdate() {
  if (Input::WasPressed(Key::F1)) MinusValue();
  if (Input::WasPressed(Key::F2)) AddValue();
}

// ---- SliderModule

void SliderModule::Set(int curr, int max, int limit) {
  currNum = curr;
  maxNum = max;
  limitNum = limit;
  SetSliderToCurrent();
  // Reads the amount back from the slider, so the cap applies here too: Set(8, 10, 5) puts the
  // slider at 0.8, pulls it back to 0.5 and leaves currNum at 5.
  OnValChange();
}

void SliderModule::SetSliderToCurrent() {
  // A maximum of 0 gives an empty slider instead of a division by zero, and 12 of 10 gives a full
  // one.
  const float fraction = maxNum == 0 ? 0 : std::clamp(static_cast<float>(currNum) / maxNum, 0.f, 1.f);
  slider->SetValue(fraction);
}

void SliderModule::OnValChange() {
  // A limit of 0 or less means no cap.
  if (limitNum > 0 && maxNum != 0 && slider->Value() > static_cast<float>(limitNum) / maxNum) {
    slider->SetValueWithoutNotify(static_cast<float>(limitNum) / maxNum);
  }
  // A plain cast would lose one whenever the product lands just below a whole number.
  currNum = static_cast<int>(RoundHalfEven(slider->Value() * maxNum));
  num->SetText(ToText(currNum));
}

void SliderModule::AddClick() {
  // The inner max keeps the bounds in order for a negative maximum, as clamp requires. Label and
  // cap are not handled here but in OnValChange, once the slider's change is routed there.
  currNum = std::clamp(currNum + 1, 0, std::max(0, maxNum));
  SetSliderToCurrent();
}

void SliderModule::MinusClick() {
  currNum = std::clamp(currNum - 1, 0, std::max(0, maxNum));
  SetSliderToCurrent();
}

// ---- NewSliderModule

void NewSliderModule::SetSlider(int min, int max, uint16_t step) { SetSlider(min, max, step, min); }

void NewSliderModule::SetSlider(int min, int max, uint16_t step, int current) {
  minNum = min;
  maxNum = max;
  // A step of 0 would keep the loop below from ever advancing.
  limitNum = std::max<uint16_t>(step, 1);
  intarray.clear();
  int stop = min;
  // The minimum is a stop even when the range is empty, and the maximum is added last whatever the
  // step. From 0 to 10 by 4 the stops are 0, 4, 8 and 10, so the last gap may be shorter.
  do {
    intarray.push_back(stop);
    stop += limitNum;
  } while (stop < max);
  intarray.push_back(max);
  // A new range may move the slider, which snaps; the value given wins.
  slider->SetMinValue(static_cast<float>(min));
  slider->SetMaxValue(static_cast<float>(max));
  currentNum_ = current;
  slider->SetValueWithoutNotify(static_cast<float>(current));
}

// Needs SetSlider first, as the labels are built from the range and amount it stores. The suffix
// is kept for later updates of the value.
void NewSliderModule::SetText(std::string_view suffix) {
  endwith = suffix;
  Text_Start->SetText(Concat(ToText(minNum), endwith));
  Text_End->SetText(Concat(ToText(maxNum), endwith));
  Text_Value->SetText(Concat(ToText(currentNum_), endwith));
}

void NewSliderModule::OnSliderChange() {
  // Without stops there is nothing to snap to, so changes before SetSlider are ignored.
  if (intarray.empty()) return;
  const float value = slider->Value();
  int chosen = intarray.back();
  // Stops ascend, so the first one nearer than its successor is the nearest of all. A tie goes to
  // the later stop: 2 between 0 and 4 gives 4. If none qualifies, the last stop stays chosen.
  for (int i = 0; i + 1 < intarray.Count(); ++i) {
    if (std::abs(value - static_cast<float>(intarray[i])) < std::abs(value - static_cast<float>(intarray[i + 1]))) {
      chosen = intarray[i];
      break;
    }
  }
  currentNum_ = chosen;
  UpdateShow();
}

void NewSliderModule::OnAddClick() {
  // Counts from the present amount, not along the stops, and ends at the maximum: 8 plus a step of
  // 4 gives 10 when the maximum is 10.
  currentNum_ = std::min(currentNum_ + limitNum, maxNum);
  UpdateShow();
}

void NewSliderModule::OnMinusClick() {
  currentNum_ = std::max(currentNum_ - limitNum, minNum);
  UpdateShow();
}

// Dragging and both buttons end here. The slider is set without notifying so that OnSliderChange
// is not entered again, and the callback comes last, when label and slider already agree.
void NewSliderModule::UpdateShow() {
  Text_Value->SetText(Concat(ToText(currentNum_), endwith));
  slider->SetValueWithoutNotify(static_cast<float>(currentNum_));
  if (OnCurrentValue) OnCurrentValue(currentNum_);
}

void NewSliderModule::SetEnabelState(bool enable) {
  slider->SetInteractable(enable);
  Btn_Jian->SetInteractable(enable);
  Btn_Jia->SetInteractable(enable);
}

// ---- UITextSlider

void UITextSlider::OnCreate() {
  if (slider) slider->SetFillAmount(0);
}

void UITextSlider::SetData(int current, int max) {
  if (sliderTxt) sliderTxt->SetText(Format("{0}/{1}", current, max));
  if (!slider) return;
  // Nothing of nothing is empty; something of nothing is full.
  const float fraction = max == 0 ? (current > 0 ? 1.f : 0.f) : static_cast<float>(current) / static_cast<float>(max);
  // The text keeps the raw numbers while the bar stops at full: 5 of 4 reads "5/4".
  slider->SetFillAmount(std::clamp(fraction, 0.f, 1.f));
}

}  // namespace game
