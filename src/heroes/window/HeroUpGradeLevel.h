#pragma once

#include "common/Prelude.h"
#include "config/store/TableLoader.h"
#include "engine/scene/Component.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Image;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine

namespace tables {
struct ItemDefine;
}

namespace game {

class Hero;
class ItemBase;

/// One item kind that a hero panel feeds: its icon, what one gives and how many the player has.
class HeroUpLevelProp : public Component {
  REFLECTED;

 public:
  Callback<void(Ref<HeroUpLevelProp>)> callback;
  Ref<Image> icon, iconBg, selected;
  Ref<Text> propName, addExp, num;
  int32_t propId = 0;
  /// The first owned stack, or none.
  Ptr<ItemBase> itemBase;

  void Show(Maybe<const tables::ItemDefine> itemDefine, Callback<void(Ref<HeroUpLevelProp>)> cb);
  void ShowSelected(bool show);
  void OnClick();
  void OnLongPress();
  /// What one item gives: its `Data` as a number.
  float Worth() const;
  Maybe<const tables::ItemDefine> Define() const { return _def; }

 private:
  Maybe<const tables::ItemDefine> _def;
};

/// Feeds experience items to a hero: which item and how many, and the level they lead to. It lives in its owner's
/// screen; `Show` opens it and a level-up that the server takes closes it.
class HeroUpGradeLevel : public Component, public INumInputSliderAction {
  REFLECTED;

 public:
  Ref<Image> headIcon, bgHead;
  Ref<Text> heroName, lv, next_lv, addExp, maxPropNum;
  Ref<engine::Slider> slider_exp, slider_addExp;
  Ref<Node> heroUpLevelProps_Parent;
  List<Ref<HeroUpLevelProp>> heroUpLevelProps;
  Ref<Node> panelMask;
  /// Shown in place of the amount picker while the player holds none of the experience items: it says where they
  /// come from.
  Ref<Node> noItemsNote, countGroup;
  Ref<ParticleSystem> Effect;
  Ref<NumInputSlider> NumInputSlider;

  int currPropNum = 0;
  Ptr<Hero> hero;
  Ref<HeroUpLevelProp> currSelectItem;
  int StartLevel = 0;
  float StartPercent = 0;

  void Show(Ptr<Hero> sourHero);
  void Refresh();
  void SelectItem(Ref<HeroUpLevelProp> itemBase);
  void RefreshDynamicUI();
  void UpdateAllHeroUpLevelProps();
  void OnDataChanged(int newNum) override;
  Task<> HeroUpLevel();
  Task<> UpLevel();
  Task<> OneKeyHeroUpLevel();
  void Close();
  Task<> LevelBarAnimation(int endLevel, float endPercent, float delay);
  void BakeLevelBarSnapShot();
  void LevelUpEffect();
  bool LevelBarAnimating() const { return _levelBarAnimating; }
  void SetLevelBarAnimating(bool animating);
  int NextLevel() const { return _nextLevel; }
  float PendingAddExp() const { return _pendingAddExp; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Items bought, mailed or used elsewhere while the panel is open: the counts and the picker follow the bag.
  void OnItemChange();
  /// Sends the request and reports whether the server took it.
  Task<bool> Request(int heroId, int64_t itemId, int itemNum);

  RowList<tables::ItemDefine> itemDefines;
  int _currentLevel = 0;
  float _currExp = 0, _upLvTargetExp = 0, _pendingAddExp = 0;
  int _nextLevel = 0;
  bool _levelBarAnimating = false;
  bool _requesting = false;  // a level-up is on its way; its own reply refreshes or closes the panel
};

}  // namespace game
