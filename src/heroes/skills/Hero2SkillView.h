#pragma once

#include <utility>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "engine/anim/Tween.h"
#include "heroes/model/Hero.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ImageAndText;

/// One skill slot: locked, empty, or holding a skill. It also shows a configured hero's main skill on its own.
class Hero2SigleSkill : public Component {
  REFLECTED;

 public:
  int Pos = 0;
  Ref<Image> SkillImg;
  Ref<Text> NameTxx, DesTxt;
  List<Ref<Node>> LockObgs, UnLockEmptyObgs, UnlockWithSkillObgs;
  Ref<Node> SelsectImg, ActiveSkillSimbol, PassiveSkillSimbol, effectObj;
  Callback<void(int)> OnSkillClicked;

  void Show(const Hero::Skill& skill, Ptr<Hero> hero);
  void ShowMainSkill(const HeroDefine& hero, int skillLv);
  void ShowMainSkillProp(const HeroDefine& hero, int skillId, float zl, float wl);
  /// The first level of the skill's family, none without one.
  static Maybe<const SkillConifgDefine> GetBaseSkillBySkillId(int skillId);
  void OnClicked();
  const Hero::Skill& ShownSkill() const { return _skill; }

 protected:
  void OnDisable() override;

 private:
  void ShowRow(const SkillConifgDefine& row, const HeroDefine& hero, float strength, float intellect, bool withLevel);

  Hero::Skill _skill;
  Ptr<Hero> _hero;
};

/// The hero window's skill page: one row per slot and the picked slot large. Only the main skill levels up, in its
/// own window; an empty slot opens the skill books.
class Hero2SkillView : public Component {
  REFLECTED;

 public:
  List<Ref<Hero2SigleSkill>> HeroSkills;
  Ref<Hero2SigleSkill> inShowSkill;
  Ref<Node> MainSkillObj, NotMainSkillObj;
  int SelectedPos = 0;

  void Show(Ptr<Hero> hero);
  void SkillClicked(int pos);
  void OnSkillHubBtn();
  void ShowLevelUpCost();
  void OnLvUpButtonClicked();
  Task<> UpSkill();
  void OnHeroChange(Ptr<Hero> hero);
  void Refresh();
  /// A level's price as item and count pairs, in the text's order; none for a blank text.
  static List<std::pair<int, int>> GetSkillUpCostList(const SkillConifgDefine& skill);
  const Ptr<Hero>& ShownHero() const { return _hero; }

 private:
  Ptr<Hero> _hero;
  bool _skillUpItemEnouph = false;
};

/// What one-key levelling reaches: the level, -1 when not even one is affordable, and what it spends, by item in
/// the order the prices name them.
struct OneKeyUpCost {
  int level = -1;
  OrderedMap<int, int> totals;
};

/// Levels a hero's main skill, one level or as many as the items pay for, up to the hero's own level.
class HeroSkillUpWindow : public WindowBase {
  REFLECTED;

 public:
  List<Ref<ImageAndText>> lvUpCostItems, oneKeyLvUpCostItems;
  Ref<Image> skillIcon1, skillIcon2;
  Ref<Text> name1, des1, name2, des2;
  List<Ref<Node>> maxShowObj, heroLevelMaxShowObj, canLvUpObj;
  Ref<Node> skillParticular, maskObj;

  void DoEnable() override;
  void DoDisable() override;
  void Show(Ptr<Hero> hero, bool isRefresh);
  void OnLevelUpClick();
  void OnOneKeyLevelUpClick();
  void Up(bool isOneKey);
  Task<> UpSkill();
  Task<> OneKeyUp();
  /// The effect of a level gained, under the cover of the request's flow, which draws the window again after it.
  Task<> OnSucUp();
  void OnItemChange();
  void OnResChange();
  void OnHeroChange(Ptr<Hero> hero);
  void OnClose();
  /// Levels from `startLevel` while below `maxLevel`, a next level exists and the owned items pay for all of it;
  /// the totals count only the levels reached.
  static OneKeyUpCost GetOneKeyUpCost(const SkillConifgDefine& skill, int startLevel, int maxLevel);

  bool ItemsEnough() const { return _skillUpItemEnouph; }
  const std::optional<OneKeyUpCost>& OneKeyNeed() const { return _oneKeyUpItemNeed; }

 private:
  void ShowCosts(const List<Ref<ImageAndText>>& cells, const List<std::pair<int, int>>& costs, bool countsForOne);
  Task<> AfterRequest(bool succeeded);

  Ptr<Hero> _hero;
  Tween _flight;  // the effect's flight, which a closing ends
  bool _skillUpItemEnouph = false;
  std::optional<OneKeyUpCost> _oneKeyUpItemNeed;
};

}  // namespace game
