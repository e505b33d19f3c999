#pragma once

#include "common/Prelude.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace game {

/// A value slider whose texts, input field and glow follow every change. F1 and F2 step it down and up.
class SliderPro : public Component {
  REFLECTED;

  Ref<Slider> slider;
  /// Rides on the end of the fill.
  Ref<Node> lightEffect;
  Ref<Text> maxValue;
  List<Ref<Text>> onValueChanged;
  Ref<InputField> input;
  Tween tween;
  float width = 0;
  Ref<Image> showImage;

  void Init(float value, float min, float max);
  float GetValue() const;
  void SetValue(float value, bool animation);
  void SetValue(int value, bool animation);
  void SetValue(std::string_view value);
  void SetValue(std::string_view value, bool animation);
  void SetInputValue(float value);
  void AddValue();
  void MinusValue();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
  void OnSliderValue(float value);
};

/// An amount from 0 to `maxNum` on a slider from 0 to 1, optionally capped at `limitNum`.
class SliderModule : public Component {
  REFLECTED;

  Ref<Slider> slider;
  Ref<Text> num;
  int currNum = 0;
  int maxNum = 0;
  int limitNum = 0;

  void Set(int currNum, int maxNum, int limitNum);
  void OnValChange();
  int GetIntNum() const { return currNum; }
  void AddClick();
  void MinusClick();

 private:
  void SetSliderToCurrent();
};

/// An amount that snaps to stops from `minNum` to `maxNum`, one step apart, with range labels and a unit.
class NewSliderModule : public Component {
  REFLECTED;

  Ref<Slider> slider;
  Ref<Text> Text_Start, Text_End, Text_Value;
  Ref<Button> Btn_Jian, Btn_Jia;
  int minNum = 0;
  int maxNum = 0;
  uint16_t limitNum = 1;
  List<int> intarray;
  std::string endwith;
  Callback<void(int)> OnCurrentValue;

  int currentNum() const { return currentNum_; }
  void SetCurrentNum(int value) { currentNum_ = value; }

  void SetSlider(int min, int max, uint16_t step);
  void SetSlider(int min, int max, uint16_t step, int current);
  void SetText(std::string_view suffix);
  void OnSliderChange();
  void OnAddClick();
  void OnMinusClick();
  void UpdateShow();
  void SetEnabelState(bool enable);

 private:
  int currentNum_ = 0;
};

/// "3/4" beside a bar filled to three quarters.
class UITextSlider : public Component {
  REFLECTED;

  Ref<Text> sliderTxt;
  Ref<Image> slider;

  void SetData(int current, int max);

 protected:
  void OnCreate() override;
};

}  // namespace game
