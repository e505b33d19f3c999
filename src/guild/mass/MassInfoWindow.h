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

/// The members of a rally, or the defenders of a member under attack.
class MassInfoListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  List<Ptr<MassUnitInfo>> units;
  bool isMass = true;

  void ShowData(const List<Ptr<MassUnitInfo>>& data, bool mass);
};

/// One member: who, how strong, and when the army arrives.
class MassInfoListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<UIHeadItem> head;
  Ref<Button> infoBtn;
  Ref<Node> leaderMark;
  Ref<Text> leaderLbl;
  Ref<UISelectGroup> state;
  Ref<UITextTime> timeText;

  Ptr<MassUnitInfo> unit;
  int index = 0;
  bool isMass = true;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void ShowData(Ptr<MassUnitInfo> data, int row, bool mass);
  void InfoBtn();

 private:
  void SetTimeText(int64_t endTime);
};

/// One rally (`isMass`) or one call for help: its members and count-down; join, help, or as the leader call it off.
class MassInfoWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<MassInfoListView> listView;
  Ref<Node> actionObj;
  Ref<Text> actionLbl;
  /// Counts down with a `UITextTime` of its own.
  Ref<Text> timeLbl;
  /// Says what the count-down runs to: a rally's gathering, or the march on the city that called for help.
  Ref<Text> timeTitleLbl;
  Ref<Image> timeFill;
  Ref<Text> nameLbl, posLbl, countLbl, titleLbl;

  bool isMass = true;
  Ptr<SC_MassInfo> massData;
  Ptr<SC_WarnHelpInfoMore> helpData;
  Ptr<MassUnitInfo> selfInfo;

  void ShowMassData(Ptr<SC_MassInfo> m);
  void ShowHelpInfo(Ptr<SC_WarnHelpInfoMore> h);
  void UpdateInfo(const Ptr<SC_MassInfo>& m);
  void GoMap();
  void ActionBtn();
  void SetArmy();
  void ArmySubmit(int army);
  Task<> MassBtn(int army);
  Task<> HelpBtn(int army);
  Task<> QuitMass();
  void Close();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  void ShowLabels(std::string_view name, int32_t currNum, int32_t maxNum, int32_t x, int32_t y);
  void SetTimeText(int64_t startTime, int64_t endTime);
  static Ptr<MassUnitInfo> FindSelf(const List<Ptr<MassUnitInfo>>& units);
};

namespace UIUtils {
/// Fetches the rally and opens its details; tip 10401 when it has ended.
Task<> OpenMassWindow(int64_t playerId, int32_t armyId, int64_t massId);
/// Opens the rally window on a map target.
void OpenMassWindow(int32_t defineId, int64_t id, int32_t monsterType, int32_t type, int32_t x, int32_t y,
                    std::string gangName);
/// Fetches a member's call for help (the attacker's player and army name it) and opens it; tip 10403 when it has ended.
Task<> OpenMassHelpWindow(int64_t playerId, int32_t armyId, int64_t helpId);
}  // namespace UIUtils

}  // namespace game
