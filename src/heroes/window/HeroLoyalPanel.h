#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class Hero;
class HeroUpLevelProp;
class UIGridCount;

/// Raises a hero's loyalty with the loyalty items of the settings, or with gold when none is owned. It lives in its
/// owner's screen and stays open after a use.
class HeroLoyalPanel : public Component, public INumInputSliderAction {
  REFLECTED;

 public:
  Ref<Image> headIcon, bgHead;
  Ref<Text> heroName, currVal, addExp, maxPropNum;
  Ref<engine::Slider> slider_exp, slider_addExp;
  Ref<NumInputSlider> NumInputSlider;
  Ref<Node> heroUpLevelProps_Parent;
  List<Ref<HeroUpLevelProp>> heroUpLevelProps;
  Ref<UIGridCount> propGrid;
  int currPropNum = 0;
  Ptr<Hero> hero;
  Ref<HeroUpLevelProp> currSelectItem;
  /// Kept over closing, so that a reopened panel chooses the same item.
  int SelectedItemId = -1;

  void Show(Ptr<Hero> sourHero);
  void Refresh();
  void SetPropItemGrid();
  void SelectItem(Ref<HeroUpLevelProp> itemBase);
  void RefreshDynamicUI();
  void OnDataChanged(int newNum) override;
  Task<> Use();
  Task<> AutoUse();
  Task<> UseGoldUp();
  void OnHeroChange(const Ptr<Hero>& changed);
  void Close();
  /// The configured loyalty items: the ids above 0 of "a:b:c".
  static List<int> ConfiguredItems(std::string_view text);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Loyalty() const;
  Task<> SendUse(int itemId, int num);
};

}  // namespace game
