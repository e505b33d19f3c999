#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Hero;
class HeroLoyalPanel;
class HeroUpGradeLevel;

/// The hero window's attribute page of an owned hero: name, class, level with its experience bar, loyalty, the five
/// base attributes with their growth a level, the combat attributes and the troop aptitudes, and the level-up and
/// loyalty buttons. A level the same hero gains rolls the bar up to it.
class HeroBaseAttributHaveHeroView : public Component {
  REFLECTED;

 public:
  Ref<Text> heroName, heroDistanceTypeText, heroLevel, heroExp, loyatyText, loayatyDes;
  Ref<Image> heroTypeIcon, expSlider, loyatySlider;
  Ref<Node> lvUpRedPoint;
  /// Rows of texts "name", "value" and, for the base keys, "growth".
  List<Ref<Node>> baseAttrs;
  List<Ref<Node>> otherAttrs;
  Ref<Text> vSolder1, vSolder2, vSolder3, vSolder4, vSolder5;
  Ref<HeroUpGradeLevel> heroUpGradeLevel;
  Ref<HeroLoyalPanel> heroLoyalPanel;
  Ref<Node> lvUpEffct;
  float expAnimationTime = 0.6f;
  Curve expAnimationCurve = Curve::Linear(0, 0, 1, 1);

  void Show(Ptr<Hero> hero);
  void Reset();
  void OnLvUpBtnClick();
  void OnloyatyAddButtonClick();
  /// Every attribute of the hero, in the detail window.
  void OnMoreBtnClick();
  void ShowExpAnimation(int startLv, int endLv, float startExp, float endExp, int startExpNum, int endExpNum);
  void ShowLvUpEffct();
  bool Animating() const { return _expAnimation; }

  static const List<propKey>& GetBaseKeys();
  static const List<propKey>& GetOtherKeys();

 private:
  void OnUpdate() override;

  Ptr<Hero> currHero;
  int _oldHeroId = 0, _oldLevel = 0, _oldExpNum = 0;
  float _oldExpVal = 0;
  bool _expAnimation = false;
  double _start = 0;
  int _startLv = 0, _endLv = 0, _startExpNum = 0, _endExpNum = 0, _expMax = 0;
  float _startExp = 0, _endExp = 0;
};

}  // namespace game
