#pragma once

#include <map>

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class MailBaseWindow;
class SendMailWindow;
class UINewMesssageItem;
class UIToggleGroup;

/// The mails of one tab, unread first, in a recycling list. It keeps one current mail, opens it at once, and reads
/// it when it was unread.
class MailMainListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  int32_t currentType = 0;
  List<Ptr<MailInfo>> mailDatas;
  /// Optional: shown while the last row is in view.
  Ref<Node> bottomObj;
  /// Each mail the list opens.
  Event<const Ptr<MailInfo>&> OnClick;
  Ptr<MailInfo> currentMail;
  /// The rows filled since the last `SetDataType`.
  List<Ref<class MailMainListItem>> items;

  void SetDataType(int32_t type, List<Ptr<MailInfo>> mails, bool rePositon);
  void SetItemData(Ref<BaseListViewItem> row, int index);
  void ItemOnClick(const Ptr<MailInfo>& data);
  void OnBottom(bool b);
  void MailRecieveOrRead(const List<Ptr<MailInfo>>& data);
  /// Negative puts `a` first: unread first; among read mails those still to collect; then the newest.
  static int Compare(const MailInfo& a, const MailInfo& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  Ref<MailMainListItem> CurrentRow() const;
  void MarkRows();
  std::optional<bool> atBottom_;
};

/// One mail of the list: its title, time, read and attachment marks.
class MailMainListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Text> title, timeLbl;
  Ref<Node> readObj, unReadObj, recievedObj, unRecievedObj, SelectObj;
  Ref<Button> openBtn;
  Color normalColor{1, 1, 1, 1};
  Color clickColor{1, 1, 1, 1};
  Ptr<MailInfo> mailData;
  int32_t index = 0;
  Ref<MailMainListView> owner;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void SetData(Ptr<MailInfo> data, int32_t rowIndex, bool select);
  void SetSelect(bool active);
  void InitData();
  void SetReadState(bool notRead);
  void SetRecievedState(bool recieved);
  void HideRecievedState();
  void OpenMailPanel();
  void MailRecieveOrRead(const List<Ptr<MailInfo>>& data);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// The mailbox: a tab per kind of mail with its unread count, the tab's mails, the one opened beside them, and
/// receiving or deleting a whole tab at once.
class MailWindow : public WindowBase {
  REFLECTED;

 public:
  List<Ref<UINewMesssageItem>> redPoints;
  Ref<Button> oneKeyDeleteBtn, oneKeyRecieveBtn;
  Ref<MailMainListView> loopList;
  Ref<UIToggleGroup> toggleGroup;
  Ref<Node> eventMask, nomails, middleObj, rightObj, sendMailPanel, mailViewParent;
  Ref<SendMailWindow> sendMailWindow;

  int32_t currentType = 0;
  List<int32_t> tweenList;
  MailType sendMailType{4};
  std::string recieverName;
  std::optional<List<Ptr<MailInfo>>> mailDatas;
  /// Holds only for the refresh that a change of mails started.
  bool isMailChange = false;
  std::map<std::string, Ref<MailBaseWindow>> mailWins;

  void Show(int32_t mailType);
  void ShowMainView(int32_t mailType);
  void ShowWriteMail(MailType type, std::string name);
  void ShowReadView(const Ptr<MailInfo>& data);
  void Report(const Ptr<MailInfo>& data, bool ShowBtn);
  void OnClick(const Ptr<MailInfo>& mailInfo);
  void OnSelect(const std::string& str);
  void Select(int32_t index);
  void UpdateMainView();
  void MailRecieveOrRead(const List<Ptr<MailInfo>>& data);
  void UpdateRedPoint();
  void OnUpdateBtns();
  void UpdateBtns(const List<Ptr<MailInfo>>& mails);
  void OneKeyDeleteBtn();
  Task<> DeleteAllMail();
  Task<> OneKeyRecievedBtn();
  void ShowItemTipsRes(const Ptr<MailInfo>& mailData);
  Ref<MailBaseWindow> GetWindow(const std::string& item);
  void SetWindowVisible(const std::string& item);
  void CloseBtn();

  void DoEnable() override;
  void DoDisable() override;
  /// "tab", or "6" and the receivers of a new mail.
  void DynamicCall(const List<std::string>& param) override;

 protected:
  void OnDestroy() override;

 private:
  Task<> OpenMailByType();
  static void SetButton(const Ref<Button>& button, bool enabled);
};

}  // namespace game
