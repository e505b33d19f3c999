#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class TeamListItem;
class UIHeadItem;
class UISelectGroup;
class UIToggleGroup;

/// The open teams as a recycling list.
class TeamListView : public Component {
  REFLECTED;

 public:
  Ref<UGUIListView> list;
  List<Ptr<TeamListInfo>> teamDatas;

  void ShowData(List<Ptr<TeamListInfo>> datas);
  void SetItemData(Ref<TeamListItem> item, int index);
};

/// One open team: the captain's side and the target, how full it is, whether it marches and for how long, and its
/// details, or disbanding for a captain whose target has fallen.
class TeamListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<UIHeadItem> self, target;
    Ref<Button> infoBtn, infoBgBtn;
    Ref<Text> time, buttonTxt, lbl;
    Ref<UISelectGroup> attackSelect;
    Ref<Node> killed;
  };
  TransformData data;
  Ptr<TeamListInfo> teamData;
  int rowIndex = 0;

  bool IsEnd() const;
  bool IsCaptain() const;
  bool IsArmyWorking() const;

  void SetData(const std::any& value, Ref<ListView> listView) override;
  void SetTeam(Ptr<TeamListInfo> team, int index);
  Task<> ActionBtn();
  /// Lets the guild war window refresh a moment after a change of teams.
  Task<> UpdateList();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> FitWidth();
  void SetTeamData();
  void SetSelfInfo();
  void SetTarInfo();
  void SetAttackOrDefence();
  void SetBtnText();
  void SetStateText();
  void SetCountDownTime();
  void SetKilled();
  Task<> CancelBtn();
  Task<> DetailInfoBtn();
};

/// The teams open to the player, asked for again every `UpdateTime` seconds while the window is shown.
class TeamWindow : public WindowBase {
  REFLECTED;

 public:
  enum class UpdateState { None = 0, WaitStart = 1, CountDown = 2, Updating = 3 };

  struct TransformData {
    REFLECTED;
    Ref<UIToggleGroup> toggleGroup;
    Ref<TeamListView> listView;
    Ref<Node> noObj;
  };
  TransformData data;
  Ptr<SC_TeamListInfo> listData;
  float UpdateTime = 10;
  float currentTime = 0;
  UpdateState updateState = UpdateState::None;

  void ShowData(Ptr<SC_TeamListInfo> list);
  void UpdateTeamList(Ptr<SC_TeamListInfo> list);
  void StartUpdate();
  Task<> UpdateLists();
  void ToggleGroup(std::string index);

  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;

 private:
  void OnUpdate() override;
};

}  // namespace game
