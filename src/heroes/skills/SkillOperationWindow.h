#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class GameObjectPool;
class Hero;
class ItemBase;
class SkillUIItem;
class HeroSkillScrollPanel;
class UIToggleGroup;

/// The owned skill books, best first: by grade, then the newest stack.
List<Ptr<ItemBase>> SkillBooks();

/// Teaches a hero the skill of one of the owned books; the server picks the passive slot.
class EquipSkillPanel : public Component {
  REFLECTED;

 public:
  std::string poolName = "EquipSkillPanelUIPool";
  Ref<Node> skillItemMod, equipSkillItemPoolParent, scrollRect;
  Ref<SkillUIItem> skillUI;
  Ref<HeroSkillScrollPanel> heroSkillScrollPanel;
  Ref<Node> EmptyObj;
  Ptr<Hero> currHero;
  Ref<SkillUIItem> selectedItem;
  List<Ref<SkillUIItem>> skillUIItemList;

  void Show(int heroId);
  void Refresh();
  void ToggleSelected(Ref<SkillUIItem> skillUIItem);
  Task<> ChangeSkill();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Ref<GameObjectPool> _pool;
};

/// Composes two owned books into a new one, with the chances the pair's qualities give.
class HeChengSkillPanel : public Component {
  REFLECTED;

 public:
  std::string poolName = "HeChengSkillUIPool";
  Ref<Node> skillItemMod, HeChengSkillPoolParent;
  List<Ref<SkillUIItem>> selectSkillUI;
  Ref<SkillUIItem> selectSkillUI_result;
  List<Ref<SkillUIItem>> selectedItemList;
  Ptr<Hero> currHero;
  Ref<Node> SucEffct, EmptyObj;
  List<Ref<SkillUIItem>> entries;

  void Show(int heroId);
  void ShowWithNoHero();
  void Clear();
  void Refresh();
  void SetSkillPanel();
  void ShowRate();
  void OnSelected(Ref<SkillUIItem> entry);
  void SelectedItemClick(Ref<SkillUIItem> skillUIItem);
  void OnInputCellClick(int index);
  Task<> HeCheng();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Ref<Text> Rate(int index) const;

  Ref<GameObjectPool> _pool;
};

/// The skill books: learn one for a hero, or compose two. From the bag it opens on composing, without a hero.
class SkillOperationWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<EquipSkillPanel> mEquipSkillPanel;
  Ref<HeChengSkillPanel> mHeChengSkillPanel;
  int heroId = 0;
  Ref<UIToggleGroup> group;
  Ref<Node> leftToggles, scrollView, tittle;
  float scrollViewXoffset = 0;

  void DoEnable() override;
  void DoDisable() override;
  void Show(int hero);
  void OnToggleValChane(std::string indexTab);
  void ShowCompose();
  void OnClose();
};

}  // namespace game
