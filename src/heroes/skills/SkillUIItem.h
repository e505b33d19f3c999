#pragma once

#include "common/Prelude.h"
#include "heroes/model/Hero.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemBase;

/// One cell of the skill screens: a hero's skill slot, a skill, or a skill book. Every part but the icon and the
/// name may be left out of a template.
class SkillUIItem : public Component {
  REFLECTED;

 public:
  Ref<Image> skillIcon, IconBgImg, selectimg;
  Ref<Text> skillName, lockTxt, num;
  Ref<Node> go_info, equipedState, go_lock, go_Unlock, go_select;
  Ptr<ItemBase> itemBase;
  int currSkillId = 0;
  int HeroId = 0;

  void ResetUI();
  void ToggleIsOn(bool val);
  void ShowEmptySkill();
  void ShowEquipedSkillState();
  bool ShowsEquipedState() const;
  void Lock(std::string txt);
  void ShowItem(Ptr<ItemBase> book, bool isShowSkillIcon);
  void ShowSkill(int skillId);
  void ShowHeroSkill(const Hero::Skill& skilldata, int heroId, bool showInfo);
  void ItemLongPress();
  void SkillLongPress();
  /// A book's cell tells of the book, a skill's of the skill.
  void OnLongPress();
};

/// The cells of a hero's slots, the main one first or the passive ones only.
class HeroSkillScrollPanel : public Component {
  REFLECTED;

 public:
  List<Ref<SkillUIItem>> skillUIItems;
  Ptr<Hero> currHero;

  void Set(Ptr<Hero> hero, bool showActiveSkill);
};

/// A list row that wraps one book cell.
class SkillScrollRectUIItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<SkillUIItem> skillUIItem;

  void SetData(const std::any& data, Ref<ListView> listView) override;
};

/// A skill's name, kind, icon and description, as a long press on its cell shows them.
class SkillInfoWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ref<Text> skillName, skillType, desc;

  void Show(int skillId, int heroId);
  void OnClose();
};

}  // namespace game
