#pragma once

#include "city/watchtower/WarningTowerManager.h"
#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class Timer;
class UISelectGroup;

/// The marches coming at the city, one row each.
class WarningTowerListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  List<Ptr<WarningTowerData>> datas;

  void ShowData(const List<Ptr<WarningTowerData>>& warnings);
};

/// One march: who comes from where, when it arrives, and for an attack the army and a call for help.
class WarningTowerListItem : public BaseListViewItem {
  REFLECTED;

 public:
  static constexpr float TimeHeighCenter = 0.0f, TimeHeighUp = 38.0f;
  static constexpr int BeAttack = 0;
  static constexpr float TimeWidthCenter = 277.0f, TimeWidthRight = 336.0f;

  struct TransformInfoData {
    REFLECTED;
    Ref<Image> headSp;
    Ref<Text> nameLbl, vec2Lbl, belongLbl, fightLbl;
    Ref<Button> btn;
  };
  struct TransformData {
    REFLECTED;
    Ref<Text> timeLbl, helpLbl, arrivedLbl;
    Ref<Button> helpBtn, enemyInfoBtn;
    TransformInfoData enemy, myself;
    Ref<Node> timeTrans, targetTrans;
    Ref<UISelectGroup> typeSelect;
  };
  TransformData transformData;
  Ptr<WarningTowerData> data;
  Ptr<Timer> countDownTimer;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void InitData();
  void ShowTimeLabel(int seconds);
  void Arrived(bool arrived);
  void SetTimePosition(bool warning);
  void SetState(bool warning);
  void EnemyInfo();
  Task<> AskForHelp();
  void ToSelfCord();
  void ToTargetCord();
  void ResetAllListener();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// One group of the attacker's army: its hero and its soldiers.
class WarningTowerEnemyInfoListItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Image> headBg, headImg;
    Ref<Text> lvLbl, heroName, soldierType, soldierCount;
  };
  TransformData transformData;
  std::optional<WarningTowerEnemyInfoTeamData> data;

  void ShowData(const std::any& entry) override;
  void SetData(const WarningTowerEnemyInfoTeamData& team);
  void InitData();

 protected:
  void OnDestroy() override;
};

/// The attacker's army, row by row, over the list.
class WarningTowerEnemyInfoView : public Component {
  REFLECTED;

 public:
  Ref<UIGridCount> gridCount;
  Ref<Button> returnBtn;

  void SetListView();
  void Close();

 protected:
  void OnCreate() override;
};

/// The watchtower: every march coming at the city.
class WarningTowerWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<WarningTowerListView> listView;
  Ref<Button> returnBtn;
  Ref<WarningTowerEnemyInfoView> view;
  Ref<Node> warningInfo;
  Ref<Node> noWarningObj;

  void ShowData();
  void InitData();
  void SetListView();
  void UpdateWindow();
  void ShowEnemyInfo(bool show);
  void FinishWindow() override;

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
