#pragma once

#include "common/Prelude.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Image;
class Sprite;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Hero;
class HeroShowView;

/// A hero row with a toggle: turning it on tells `OnSelect` of the hero. The caller sets the toggle.
class EnemyHeroItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<HeroShowView> show;
  Ref<Toggle> toggle;
  Ptr<Hero> hero;
  Callback<void(Ptr<Hero>)> OnSelect;

  using UIGridItemBase::ShowData;
  void ShowData(Ptr<Hero> shown, Callback<void(Ptr<Hero>)> onSelect);
  void Select(bool b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A row that picks an amount of one thing with a number slider, from 0 up to what there is.
class EnemySliderItem : public Component, public INumInputSliderAction {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<NumInputSlider> numSlider;
    Ref<Text> currentTxt, maxTxt, itemName;
    Ref<Image> icon;
  };
  TransformData data;
  int id = 0;
  int64_t currentNum = 0;
  int maxNum = 0;
  Action change;

  void ShowData(int defaut, int max, const std::string& name, Ref<Sprite> sp, Action onChange);
  void OnDataChanged(int newNum) override;
};

}  // namespace game
