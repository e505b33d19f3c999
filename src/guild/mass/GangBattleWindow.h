#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIHeadItem;
class UISelectGroup;
class UITextTime;
class UIToggleGroup;

/// The guild's rallies or its members' calls for help. It sorts and prunes the manager's own list in place and shows
/// the rows in that order.
class GangBattleListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  List<Ptr<MassUnitHall>> massDatas;
  bool isMass = true;

  void ShowMass(List<Ptr<MassUnitHall>>& data, bool mass);
  /// Drops the rallies whose gathering has ended, from the last to the first.
  static void AnalysisMass(List<Ptr<MassUnitHall>>& data, int64_t now);
  /// Those the player may join first, each group by the earlier end.
  static void Sort(List<Ptr<MassUnitHall>>& data);
};

/// One rally or attack: both sides, the count-down and the way to its details.
class GangBattleListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<UIHeadItem> ownHead, otherHead;
  Ref<Button> infoBtn;
  Ref<Node> leaderMark;
  /// Counts down with a `UITextTime` of its own.
  Ref<Text> timeLbl;
  Ref<Image> timeFill;
  Ref<Text> btnLbl;
  Ref<UISelectGroup> attackState;
  Ref<Text> captionLbl;

  Ptr<MassUnitHall> massData;
  bool isMass = true;

  void SetMass(Ptr<MassUnitHall> entry, int index);
  void SetHelp(Ptr<MassUnitHall> entry, int index);
  void ActionBtn();
  Task<> MassInfoBtn();
  Task<> HelpInfoBtn();
  Task<> UpdateList();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetMassData();
};

/// The guild battle list, refreshed every `UpdateTime` seconds while a page shows.
class GangBattleWindow : public WindowBase {
  REFLECTED;

 public:
  enum class UpdateState { None = 0, WaitStart = 1, CountDown = 2, Updating = 3 };

  Ref<UIToggleGroup> pageToggles;
  Ref<GangBattleListView> listView;
  Ref<Node> noneObj;

  int32_t currentType = 1;
  float UpdateTime = 10;
  float currentTime = 0;
  UpdateState updateState = UpdateState::None;

  void ShowData();
  Task<> ToggleGroup(std::string value);
  Task<> UpdateLists();
  void UpdateData();
  void UpdateMassList();
  void Close();

  /// Refreshes the rallies and opens the list only when they came: the battle button and the rally building.
  static Task<> Open();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void OnUpdate() override;

 private:
  List<Ptr<MassUnitHall>>& CurrentList() const;
  Task<bool> Refresh() const;
  void ShowList();
};

}  // namespace game
