#pragma once

#include <map>

#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Image;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace proto {
struct SC_SysArmyDef;
struct SysArmyGroupInfo;
}  // namespace proto

namespace game {

class CountyArmyData;
class Hero;
class HeroShowView;
class Soldier;
class SliderPro;
class WorldCountyWindow;

/// An army of the garrison list: the first hero's portrait and name with the army's power, or the look of a free slot.
class CountyArmyListItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<WorldCountyWindow> win;
  Ref<Text> name, power;
  Ref<Image> icon, iconBg;
  Ref<Node> addObj, armyObj, selectedObj;
  Ptr<CountyArmyData> data;

  using EasyGridItem::SetData;
  void SetData(const std::any& entry) override;
  void OnClick();
};

/// One of the five group slots: a hero with a soldier kind and count, or an empty slot.
class CountyArmyListInfoItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<WorldCountyWindow> win;
  Ref<HeroShowView> heroShow;
  Ref<Text> soldierName, soldierCount;
  Ref<Node> workObj, idleObj;
  Ref<Toggle> selectBtn;
  Ptr<SysArmyGroupInfo> data;

  using EasyGridItem::SetData;
  void SetData(const std::any& entry) override;
  void OnSelected(bool on);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A system army's group and the level its power-up takes it to.
class CountyPowerListItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Text> name, leftLv, rightLv, maxLv;

  using EasyGridItem::SetData;
  void SetData(const std::any& entry) override;
};

/// A hero the player may put into the working composition.
class CountyHeroListItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<WorldCountyWindow> win;
  Ref<HeroShowView> heroShow;
  Ref<Node> selectObj;
  Ptr<Hero> data;

  using EasyGridItem::SetData;
  void SetData(const std::any& entry) override;
  void OnClick();
};

/// A soldier kind with how many of it are free to give.
class CountySoldierListItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<WorldCountyWindow> win;
  Ref<Text> name, count;
  Ref<Image> icon, iconBg;
  Ref<Toggle> toggle;
  Ptr<Soldier> data;

  using EasyGridItem::SetData;
  void SetData(const std::any& entry) override;
  Ptr<Soldier> GetData() const { return data; }
  void OnClick();
};

/// A county's garrison: its system armies with their costs, replenishment and orders, and the player's dispatch
/// slots, for which the player composes up to five heroes with idle soldiers and sends or recalls them.
class WorldCountyWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int kGroups = 5;

  struct UI {
    REFLECTED;
    Ref<Node> btnPanel, infoPanel, heroPanel, soldierPanel;
    Ref<EasyGrid> listView, armyGrid;
    Ref<engine::ToggleGroup> toggleGroup;
  };
  struct ButtonPanel {
    REFLECTED;
    Ref<Node> btnGroup1, btnGroup2;
  };
  struct InfoPanel {
    REFLECTED;
    Ref<EasyGrid> listView;
    Ref<Node> cdBtnEffect;
    Ref<Text> wood, food, iron, stone, powerUpCD, soldierUpCD;
  };
  struct HeroPanel {
    REFLECTED;
    Ref<EasyGrid> listView;
  };
  struct SoldierPanel {
    REFLECTED;
    Ref<EasyGrid> listView;
    Ref<engine::ToggleGroup> toggleGroup;
    Ref<Node> tabGroup;
    Ref<SliderPro> sliderPro;
    Ref<Text> curSoldierName;
  };

  UI ui;
  ButtonPanel buttonPanel;
  InfoPanel infoPanel;
  HeroPanel heroPanel;
  SoldierPanel soldierPanel;

  Ptr<SC_SysArmyDef> data;
  List<Ptr<CountyArmyData>> armyDatas;
  Ptr<CountyArmyData> curArmyData;
  List<Ptr<Hero>> selectedList;
  List<Ptr<SysArmyGroupInfo>> tempArmyInfoList;
  bool tempEditFlag = false;
  List<Ptr<Soldier>> idleSoldiers;
  /// Kind and count given to each hero of the working composition.
  std::map<int32_t, Ptr<Soldier>> useSoldiers;
  Ptr<SysArmyGroupInfo> curArmyInfoItem;
  Ptr<Soldier> curSoldier;
  int32_t soldierType = 1;

  void InitWindow(const Ptr<SC_SysArmyDef>& message);
  void SelectArmyData(const Ptr<CountyArmyData>& army);
  void OnClick_SwitchPanel(int32_t panelId);
  void OnClick_RecallArmy();
  void OnClick_Recruit();
  void OnClcik_GoldRecruit();
  void OnClick_PowerUP();
  void SelectHero(const Ptr<Hero>& hero);
  void OnClick_Next();
  void OnClick_Back();
  void OnClick_SoldierTab(int32_t typeId);
  void SelectSoldier(const Ptr<Soldier>& soldier);
  void SelectArmyInfoItem(const Ptr<SysArmyGroupInfo>& group);
  void OnChange_SoldierNum(float value);
  void OnClick_Confirm();
  bool IsJoin(const Ptr<Hero>& hero) const;
  bool Check_SoldierIsFull() const;
  void OnClick_Close();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  void SwitchPanel(int32_t panelId);
  void RefreshArmyList();
  void ShowSlots(const List<Ptr<SysArmyGroupInfo>>& groups);
  void ShowInfoPanel();
  void ShowHeroList(bool initPanel);
  void BuildSoldierPool();
  void ShowSoldierList();
};

}  // namespace game
