#pragma once

#include "config/Fwd.h"
#include "engine/tasks/Task.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace proto {
struct EscortCarInfo;
struct EscortReward;
struct GroupInfo;
struct SC_SelectOneCar;
}  // namespace proto

namespace game {

class ArmyFormation;
class BuffManager;
class ButtonEffect;
class EscortManager;
class EscortWindow;
class ItemShowView;

/// One cart on offer: its grade's picture, the name of what it carries and a mark while it is out.
class EscortCarItem : public EasyGridItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> name;
    /// One mark a grade, the lowest first.
    List<Ref<Node>> effect;
    Ref<Node> escortingObj;
    Ref<Toggle> toggle;
  };

  UI ui;
  Ptr<EscortCarInfo> data;

  void SetData(const std::any& entry) override;
  /// Chooses this cart: the window asks for its destination.
  void Select() override;
  /// The toggle changed; only switching it on chooses.
  void OnClick_Select(bool isOn);

 private:
  Ref<EscortWindow> Window() const;
};

/// One troop group of the chosen army: the hero's head and level, and where the template has room, the hero's and
/// the troop's names and the soldiers.
class EscortGenItem : public EasyGridItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> lv, name, soldierName, soldierCount;
  };

  UI ui;
  Ptr<GroupInfo> data;

  void SetData(const std::any& entry) override;
};

/// One reward of a destination.
class EscortAwardItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<ItemShowView> item;
  Ptr<EscortReward> data;

  void SetData(const std::any& entry) override;
};

/// One item and amount of any preview grid.
class EscortRewardPreviewItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<ItemShowView> item;

  void SetData(const std::any& entry) override;
};

/// The player's own cart: the carts on offer, the chosen one's destination, rewards and deposit, the army that guards
/// it, the escorts and robs used, and the ways to set out, to ask for a new offer and to the rob hall.
class EscortWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<EasyGrid> carList, awardList, genList;
    Ref<Text> targetName, targetTime, targetCost, targetReward, armyPower, useCount, robCount, hintContent;
    Ref<Node> refreshHint1, refreshHint2;
    Ref<ButtonEffect> startBtn, refreshBtn;
    Ref<Node> shadeObj, addArmyObj, escortingObj, powerTitleObj;
  };

  static constexpr int kFree = 0, kUnderWay = 1;

  UI ui;
  Maybe<const EscortDefine> define;
  /// None until the first offer arrives.
  Ptr<List<Ptr<EscortCarInfo>>> escortCars;
  /// The chosen cart's position in the offer, which is also its index.
  int curCarId = 0;
  int curArmyId = 0;
  int64_t targetId = 0;
  int state = kFree;

  // ---- Filled by the escort manager.
  void RefreshUseCount(int value);
  void RefreshRobCount(int value);
  void RefreshState(int value);
  void RefreshCar(const List<Ptr<EscortCarInfo>>* list);
  void RefreshTarget(const Ptr<SC_SelectOneCar>& data);

  /// The entry of the best cart on offer, for the tutorial to point at.
  Ref<Node> GetBestItem() const;

  void DoEnable() override;
  void DoDisable() override;

  // ---- Actions.
  void OnClick_Close();
  Task<> OnClick_Refresh();
  void OnClick_SelectArmy();
  void OnClick_Start();
  void OnClick_OpenLobby();
  void OnClick_SelectCar(int carIndex);

 private:
  Task<> Init();
  void RefreshAward(const List<Ptr<EscortReward>>& list);
  void RefreshGen(const Ptr<ArmyFormation>& army);
  void RefreshCost();
  void RefreshStartBtn();
  void Close();
  /// Switches every cart toggle off.
  void SwitchChoiceOff();
  /// The cart at the chosen position, or none.
  Ptr<EscortCarInfo> CurrentCar() const;

  static Ref<EscortManager> Manager();
  static Ref<BuffManager> Buffs();
};

}  // namespace game

namespace game::UIUtils {

/// For the tutorial: the entry of the best cart in the open escort window; none while it is not open.
Ref<Node> GetBestEscortItem();

}  // namespace game::UIUtils
