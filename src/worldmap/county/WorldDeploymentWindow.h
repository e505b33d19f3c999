#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Text;
}

namespace proto {
struct SC_SysArmyDef;
struct SysArmyInfo;
struct SysArmyGroupInfo;
}  // namespace proto

namespace game {

class ButtonEffect;
class HeroShowView;

/// One hero group of a system army: the hero at the group's level, the soldier kind and how full it is.
class DeploymentArmyItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<HeroShowView> heroShow;
  Ref<Text> soldierName, soldierCount;

  using EasyGridItem::SetData;
  void SetData(const std::any& data) override;
};

/// The system army a city keeps: its power, groups and the replenishment of its soldiers, for the listed resources
/// once the running one has ended, or for gold.
class WorldDeploymentWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> powerValue, woodValue, foodValue, ironValue, stoneValue;
    Ref<EasyGrid> armyList;
    Ref<Text> cost, needTime;
    Ref<ButtonEffect> goldBtn, normalBtn;
  };

  Ptr<SC_SysArmyDef> data;
  Ptr<SysArmyInfo> armyData;
  UI ui;

  void Init(const Ptr<SC_SysArmyDef>& message);
  void OnClick_Recruit(int32_t type);
  bool CheckResouce() const;
  void OnClick_Close();
  void Close();

 private:
  void Refresh();
  void SendRecruit(int32_t type);
};

}  // namespace game
