#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "heroes/window/HeroListRows.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class DimensionPropsPanel;
class Hero;
class Hero2SigleSkill;
class HeroLoyalPanel;
class HeroUpGradeLevel;

/// The attribute page of a hero as configured, which the hero window shows for heroes the player does not own:
/// name, class, aptitudes, the radar, the main skill at its first level and the loyalty a new hero starts with.
/// Given an owned hero it shows that hero's state, level and loyalty instead.
class HeroBaseAttributView : public Component {
  REFLECTED;

 public:
  Ref<Text> NameTxt, heroDistanceTypeText, LvTxt, LvSliderTxt, LoyalTxt, StateText;
  Ref<Image> heroTypeIcon, LvSlider, LoyalSlider;
  List<Ref<Node>> Stars;
  Ref<Text> vSolder1, vSolder2, vSolder3, vSolder4, vSolder5;
  Ref<DimensionPropsPanel> dimensionPropsPanel;
  Ref<HeroUpGradeLevel> heroUpGradeLevel;
  Ref<HeroLoyalPanel> heroLoyalPanel;
  List<Ref<Node>> HaveHeroShowObjs, NotHaveHeroShowObjs;
  Ref<Node> LvRedPoint;
  Ref<Hero2SigleSkill> Skill;
  AssetRef<HeroStateAndObjectsToShowProfile> HeroStateAndStateNameProfile;
  List<Hero2WindowObjBindState> Hero2WindowObjBindStates;

  void Show(Ptr<Hero> hero, Maybe<const HeroDefine> heroDef);
  void Refresh();
  void Reset();
  void OnLvUpBtnClick();
  void OnloyatyAddButtonClick();
  void OnMoreBtnClick();
  /// The captive actions of an owned hero, shown by the bind states: ransom, rescue or revenge, rebirth and saving.
  void OnHeroRansomButtonClicked();
  /// `type` is the army picker's confirm caption; empty, the picker's own.
  void OnAttakButtonClicked(std::string type);
  Task<> Attak(int armyId, int heroId);
  void OnHeroRebirthClicked();
  void OnHeroSaveClicked();
  void UpdateTime();
  void AdapterUiObjects(const Ptr<Hero>& hero);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpdate() override;

  Ptr<Hero> _hero;
  Maybe<const HeroDefine> _heroDef;
  BindableProperty<int> _waidiTineCountDown;
  std::string _stateLabel;
  bool isTimeShow = false;
};

}  // namespace game
