#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "guild/GuildListView.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class UISelectGroup;
class UIToggleGroup;
class DutyChangeView;
class GangDutyInfoItem;
class UIContentHeightFitter;

using MemberClick = Callback<void(Ptr<GangUnitMsg>)>;

/// One member: name, the week's honour and feats, power, duty and last log-in.
class GangMemberListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<GangUnitMsg> gangData;
  MemberClick OnClick;
  Ref<Text> name, contribute, battle, power, lastLogin, dutyLevel;
  Ref<Image> duty, headIcon;

  void ShowData(Ptr<GangUnitMsg> data, int index);
  void InitData();
  void SetState();
  void OnClickBtn();

  /// Whole seconds since a server-clock time, held to what a 32-bit count can say.
  static int SecondsSince(int64_t lastTime, int64_t now);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

class GangMemberListView : public GuildListView {
  REFLECTED;

 public:
  List<Ptr<GangUnitMsg>> gangDatas;
  MemberClick OnClick;

  void ShowData(List<Ptr<GangUnitMsg>> datas);
  void SetItemData(Ref<BaseListViewItem> item, int index);
};

/// The member list with its six sort columns, and quitting, one-key mail, the advert and the applications.
class GangMemberMainView : public Component {
  REFLECTED;

 public:
  MemberClick OnClick;
  List<Ptr<GangUnitMsg>> dataLists;
  double currentTime = 0;
  Ref<Button> closeBtn, helpBtn, quitBtn, applyBtn, onekeySendBtn, adBtn;
  Ref<UIToggleGroup> toggleBtn;
  List<Ref<UISelectGroup>> selectLists;
  Ref<Text> nextTime;
  Ref<GangMemberListView> view;

  void ShowData();
  void SetBtns();
  void OnSelect(std::string indexStr);
  void SetSelect(int index);
  void Sort(int index, int forward);
  void QuitGang();
  Task<> Quit();
  void OneKeySend();
  Task<> AdBtn();

  /// The members by a column (1 name, in the order of the player's language, 2 honour, 3 feats, 4 power, 5 last
  /// log-in, else duty); `forward` 1 ascends.
  static void SortMembers(List<Ptr<GangUnitMsg>>& members, int index, int forward);
  /// The locale whose alphabet orders names in that language.
  static std::string_view CultureOf(LanguageType language);
  /// The names of the members other than the player, for one mail to all.
  static std::string MailNames(const List<Ptr<GangUnitMsg>>& members, std::string_view ownName);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  List<int> directions_;
};

/// A member's card and what the player's duty allows on that member.
class GangMemberInfoView : public Component {
  REFLECTED;

 public:
  Ptr<SC_GangUnitInfo> gangData;
  Maybe<const GangDutyDefine> selfDuty, tarDuty;
  Ref<Button> closeBtn, sendBtn, kickBtn, dutyBtn, leaderBtn, cordBtn;
  Ref<Text> power, name, level, vip, lastLogin, gangName, buildLv, dutyLv, duty, atribute, killCount, battle, city,
      coord;
  Ref<Image> headIcon;

  void ShowData(Ptr<SC_GangUnitInfo> data);
  void InitData();
  void SetBtns();
  void SetState();
  void SendMail();
  void KickMember();
  Task<> Kick();
  void ChangeDuty();
  void ChangeLeader();
  Task<> Leader();
  void ToWorld();
  void Hide();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// One duty to choose, locked until the guild's level opens it.
class GangDutyItem : public Component {
  REFLECTED;

 public:
  Maybe<const GangDutyDefine> dutyDefine;
  Ref<Text> dutyLv, duty;
  /// Optional: the present-duty header has neither.
  Ref<Node> lockBtn;
  Ref<engine::Toggle> toggle;

  void ShowData(Maybe<const GangDutyDefine> row, Callback<void(bool)> onChange);
  void ShowData(Maybe<const GangDutyDefine> row);
  void SetLock(bool isLock);
  void UnlockTips();
  /// A choice is its own toggle; the present-duty header has none.
  Ref<engine::Toggle> Choice();
  void SetChosen(bool on);

 protected:
  void OnCreate() override;
};

/// Gives a member another duty, after asking.
class DutyChangeView : public Component {
  REFLECTED;

 public:
  int64_t id = 0;
  std::string playerName;
  int32_t oldDuty = 0, currentDuty = 0;
  Maybe<const GangDutyDefine> old, current;
  Ref<Button> closeBtn, dutyBtn;
  Ref<Text> name;
  Ref<GangDutyItem> item;
  Ref<UIGridCount> itemGrid;

  void ShowData(int64_t memberId, std::string memberName, int32_t duty);
  void OnSelect(int32_t duty);
  void CloseBtn();
  void ChangeDuty();
  Task<> Duty();

  /// The guild's level, or the highest there is without main data: nothing is locked then.
  static int32_t GuildLevel();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// A row of the duty table: a duty's name and the numbers, from 1, of the rights it has.
struct GangDutyItemClass {
  std::string name;
  int32_t count = 0;
  List<int32_t> dutys;
};

/// One row of the duty table, a mark per right.
class GangDutySelectItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> title;
  Ref<UIGridCount> selectCount;
  Ref<Node> bgObj;

  void Show(const GangDutyItemClass& data);
};

/// Which rights each duty has, as a table of marks.
class GangDutySelectPanel : public Component {
  REFLECTED;

 public:
  List<GangDutyItemClass> dutyDispatch;
  List<std::string> dutyNames;
  Ref<UIGridCount> titleGrid, dutyGrid;
  /// Fit the rows to the duties, then the table to its headers and rows, as soon as it is filled.
  Ref<UIContentHeightFitter> gridFitter, contentFitter;

  void Show(List<GangDutyItemClass> dispatch, List<std::string> names);
  void SetTitle();
  void SetDutyGrid();
};

/// A section of the duty information that folds open and shut.
class GangDutyInfoItem : public Component {
  REFLECTED;

 public:
  /// None for a section of plain text.
  Ref<GangDutySelectPanel> dutyPanel;
  List<GangDutyItemClass> dutys;
  List<std::string> dutyNames;
  bool close = true;
  Ref<UISelectGroup> select;
  Ref<Button> selectBtn;
  Ref<Node> content;

  void InitData();
  void OnClick();

  /// The rows from the duty names ("id|id|...") and the rights ("id:flags|..."), with the names of the rights.
  static std::pair<List<GangDutyItemClass>, List<std::string>> Parse(std::string_view names, std::string_view dispatch);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
};

/// The members of the player's guild, a member's card and the duty change.
class GangMemberWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<GangMemberMainView> mainView;
  Ref<DutyChangeView> dutyChangeView;
  Ref<GangMemberInfoView> infoView;
  Ref<Node> dutyInfo;

  Task<> ShowMember();
  Task<> ShowMemberInfo(Ptr<GangUnitMsg> data);
  void SetDuty(int64_t id, std::string name, int32_t duty);
  void BackToMemberInfo(int64_t playId);
  void BackToMemberList();
  void SetDutyChangeView(bool enable);
  void SetInfoView(bool enable);
  void SetMainView(bool enable);
  void ShowDutyInfo();
  void HideDutyInfo();
  Task<> ShowApplyView();
  void CloseWindow();
  void OnBeKicked();

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
