#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

class ArmyFormation;
class ButtonEffect;
class UIGridCount;
class UISelectGroup;

/// One player to attack: face, name, power, rank and level, and the fight button.
class PvpChallengeItem : public Component {
  REFLECTED;

 public:
  Ptr<PvpTarget> target;
  bool canFight = false;
  Callback<void(int32_t, int64_t)> OnClick;

  Ref<engine::Image> headIcon;
  Ref<engine::Text> name, power, rank, lv;
  Ref<ButtonEffect> figntBtn;

  void ShowData(Ptr<PvpTarget> data, bool fight, Callback<void(int32_t, int64_t)> onClick);
  void FightClick();
};

/// One slot of the defence army: the hero with its stars, or an empty slot that invites setting the army.
class PvpHeadItem : public Component {
  REFLECTED;

 public:
  Ptr<GroupInfo> groupInfo;
  int star = 0;
  Action OnClick;

  Ref<UISelectGroup> select;
  Ref<engine::Image> iconBg, headIcon;
  Ref<UIGridCount> starGrid;
  Ref<Node> starBg;

  void ShowData(Ptr<GroupInfo> group, int stars, Action onClick);
  void ClickAdd();
};

/// The arena: the player's rank, defence and attacks, the cool-down and its reset, and the players to attack.
class PvpWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int MaxTeamCount = 5;
  static constexpr int RankDefineId = 14;

  Ref<engine::Text> rankNum, power, currentNum, buyNum, cdTime, buyCost, restCostNum;
  Ref<ButtonEffect> buyBtn, armyBtn;
  Ref<ButtonEffect> refreshBtn;
  Ref<Node> resetObj;
  Ref<engine::Image> resetCostIcon;
  Ref<UIGridCount> pvpGrid, heroGrid;

  const Ptr<SC_OpenPvpPanel>& Panel() const { return pvpData; }

  void ShowData(Ptr<SC_OpenPvpPanel> panel);
  void OnPanel(const Ptr<SC_OpenPvpPanel>& panel);

  Task<> Refresh();
  Task<> BuyTimes();
  Task<> ResetTime();
  void SetArmy();
  void OpenMarket();
  void OpenRank();
  Task<> OpenRecord();
  Task<> OpenMoBai();
  void Challenge(int32_t rank, int64_t id);
  Task<> StartFight(Ptr<ArmyInfoOne> armyInfo, int32_t rank, int64_t id);
  /// The defence army picker's confirmation (a separate name, since templates call `SetArmy()`).
  Task<> SetArmyFormation(Ptr<ArmyFormation> formation);
  void OnClose();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  void ShowRank();
  void ShowPower();
  void ShowAttacks();
  void ShowBuyCost();
  void ShowReset();
  void ShowCountDown();
  void ShowArmyButton();
  void ShowDefence();
  void ShowTargets();
  void OnResourceChange();
  bool CanFightNow() const;

  Ptr<SC_OpenPvpPanel> pvpData;
};

}  // namespace game
