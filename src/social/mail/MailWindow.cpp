/*
 * Runs the mailbox: tabs, the sorted list of the open tab, and beside it the reading pane or the
 * writing panel. A tab choice goes through OnSelect and Select to OpenMailByType, which loads the
 * manager's mails into the list; the list opens its first mail, and its OnClick event brings that
 * mail to the reading pane. Rows, list and window each listen to the manager's read-or-received
 * event: a row redraws itself, the list reopens its current mail, and the window refreshes
 * counters and buttons. currentType names the open tab for all of this and must be set before a
 * refresh.
 */
#include "social/mail/MailWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/time/DateTimeUtils.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "social/mail/MailBaseWindow.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "social/mail/SendMailWindow.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/MsgWindow.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Layout.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/SmallSwitches.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(MailMainListView, Component, FIELDS(list), OPTIONAL(bottomObj));
COMPONENT(MailMainListItem, BaseListViewItem,
          FIELDS(title, timeLbl, readObj, unReadObj, recievedObj, unRecievedObj, SelectObj, openBtn, normalColor,
                 clickColor));
COMPONENT(MailWindow, WindowBase,
          FIELDS(redPoints, oneKeyDeleteBtn, oneKeyRecieveBtn, loopList, toggleGroup, eventMask, nomails, middleObj,
                 rightObj, sendMailPanel, sendMailWindow, mailViewParent),
          ACTIONS(CloseBtn));

namespace {

constexpr int32_t kWriteTab = static_cast<int32_t>(ClientMailType::WRITE);
constexpr TextId kNoneToDelete{11157};
constexpr TextId kDeleteAllAsk{11155};
constexpr TextId kDeleteAllConfirm{11156};
constexpr TextId kDeletedAll{11158};
constexpr TextId kDeleteAllFailed{11159};
constexpr TextId kNoneToReceive{11160};
constexpr TextId kReceivedAll{11161};
constexpr TextId kReceiveAllFailed{11162};
constexpr std::string_view kTimePattern = "MM-dd HH:mm:ss";
constexpr Vec3 kRowPop{1.5f, 1.5f, 1.5f};

MailManager& Mails() { return *GameDocument::Instance()->MailManager; }

// Compares instead of subtracting, so it also takes bools and cannot overflow.
int Sign(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CountReceivable(const List<Ptr<MailInfo>>& mails) {
  return static_cast<int>(std::ranges::count_if(mails, &MailUtils::CanMailRecieve));
}

}  // namespace

// ---- The list

int MailMainListView::Compare(const MailInfo& a, const MailInfo& b) {
  int result = 10000 * Sign(a.State, b.State);
  if (a.State == 1 && b.State == 1) {
    // Whether something can be received is asked of the stored mail, not of the copy being sorted.
    // A mail no longer stored counts as having nothing to receive.
    const bool collectA = MailUtils::CanMailRecieve(Mails().GetMailByID(a.Eid));
    const bool collectB = MailUtils::CanMailRecieve(Mails().GetMailByID(b.Eid));
    result += 1000 * Sign(collectB, collectA) + 100 * Sign(b.Time, a.Time);
  } else {
    result += 1000 * Sign(b.Time, a.Time);
  }
  return result;
}

void MailMainListView::OnEnable() { Mails().OnMailRecieveOrRead.Add(this, &MailMainListView::MailRecieveOrRead); }

void MailMainListView::OnDisable() { Mails().OnMailRecieveOrRead.Remove(this, &MailMainListView::MailRecieveOrRead); }

// Replaces the list's content, then opens the first mail after sorting, which also marks it read
// if it was unread. Without `rePositon` the scroll position is not reset.
void MailMainListView::SetDataType(int32_t type, List<Ptr<MailInfo>> mails, bool rePositon) {
  currentType = type;
  mailDatas = std::move(mails);
  if (mailDatas.size() >= 2) {
    std::ranges::sort(mailDatas, [](const Ptr<MailInfo>& a, const Ptr<MailInfo>& b) { return Compare(*a, *b) < 0; });
  }
  currentMail = mailDatas.empty() ? nullptr : mailDatas.front();
  // Must be emptied before the rows are bound, since SetItemData adds each bound row and
  // CurrentRow would otherwise search rows of the former content.
  items.clear();
  list->BindRows(mailDatas.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> row) { SetItemData(row, index); }});
  if (rePositon) {
    list->SetRootPosY(0);
    list->RefreshAllItems();
  }
  MarkRows();
  if (const Ref<MailMainListItem> row = CurrentRow()) row->OpenMailPanel();
}

// Called by the list for each row it binds. The index is checked because it comes from outside and
// mailDatas may have shrunk.
void MailMainListView::SetItemData(Ref<BaseListViewItem> row, int index) {
  const Ref<MailMainListItem> item = row.As<MailMainListItem>();
  if (!item || index < 0 || index >= mailDatas.Count()) return;
  item->owner = this;
  items.push_back(item);
  const Ptr<MailInfo>& mail = mailDatas[index];
  item->SetData(mail, index, currentMail && mail->Eid == currentMail->Eid);
}

void MailMainListView::ItemOnClick(const Ptr<MailInfo>& data) {
  if (!data) return;
  // Set before ReadMail, because MailRecieveOrRead compares the mails of the event with
  // currentMail.
  currentMail = data;
  MarkRows();
  // Only an unread mail is reported, so reopening a mail after its own read event does not ask for
  // the read again.
  if (data->State == 0) Mails().ReadMail(data->Eid);
  OnClick.Raise(data);
}

void MailMainListView::OnBottom(bool b) {
  if (bottomObj) bottomObj->SetActive(b);
}

// Reopens the current mail when it is among the changed ones, so that the reading pane shows its
// new state, for instance after its attachments were received. Changes to other mails leave the
// pane alone.
void MailMainListView::MailRecieveOrRead(const List<Ptr<MailInfo>>& data) {
  if (!currentMail) return;
  const bool named =
      std::ranges::any_of(data, [&](const Ptr<MailInfo>& mail) { return mail && mail->Eid == currentMail->Eid; });
  if (!named) return;
  if (const Ref<MailMainListItem> row = CurrentRow()) row->OpenMailPanel();
}

// A list filled before it was laid out draws its rows once it has its height.
void MailMainListView::OnUpdate() {
  list->RefreshWhenResized();
  const bool bottom = list->IsAtLastIndex();
  // The marker is switched only when the end of the list is reached or left, not in every frame.
  if (atBottom_ != bottom) OnBottom(bottom);
  atBottom_ = bottom;
}

// Looks for the bound row of the current mail by Eid, as the mail object itself may have been
// replaced. If no row matches, the first bound row stands in; with no rows there is none.
Ref<MailMainListItem> MailMainListView::CurrentRow() const {
  if (items.empty()) return {};
  if (currentMail) {
    for (const auto& row : items) {
      if (row && row->mailData && row->mailData->Eid == currentMail->Eid) return row;
    }
  }
  return items.front();
}

void MailMainListView::MarkRows() {
  const Ref<MailMainListItem> current = CurrentRow();
  if (!current || !current->mailData) return;
  for (const auto& row : items) {
    if (row && row->mailData) row->SetSelect(row->mailData->Eid == current->mailData->Eid);
  }
}

// ---- A row

void MailMainListItem::OnCreate() {
  openBtn->onClick.Add(this, &MailMainListItem::OpenMailPanel);
  // Subscribed for the row's whole life rather than while it is enabled, so a hidden row keeps its
  // mail up to date too.
  Mails().OnMailRecieveOrRead.Add(this, &MailMainListItem::MailRecieveOrRead);
}

void MailMainListItem::OnDestroy() {
  if (openBtn) openBtn->onClick.RemoveAll(this);
  // The row may be destroyed after the document or its manager, and then there is no event left to
  // leave.
  if (GameDocument::Instance() && GameDocument::Instance()->MailManager) {
    Mails().OnMailRecieveOrRead.Remove(this, &MailMainListItem::MailRecieveOrRead);
  }
}

void MailMainListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
}

void MailMainListItem::SetData(Ptr<MailInfo> data, int32_t rowIndex, bool select) {
  SetSelect(select);
  index = rowIndex;
  mailData = std::move(data);
  node->SetName(Format("mail{0}", rowIndex));
  InitData();
}

void MailMainListItem::SetSelect(bool active) {
  SelectObj->SetActive(active);
  title->SetColor(active ? clickColor : normalColor);
  timeLbl->SetColor(active ? clickColor : normalColor);
}

void MailMainListItem::InitData() {
  if (!mailData) return;
  SetReadState(mailData->State == 0);
  // Only attachments still to be received get a mark. A mail whose attachments were taken looks
  // like one that never had any: both marks are hidden.
  if (MailUtils::CanMailRecieve(mailData)) {
    SetRecievedState(false);
  } else {
    HideRecievedState();
  }
  UIUtils::SetPlayerText(title, mailData->Title);
  timeLbl->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(mailData->Time, kTimePattern));
}

void MailMainListItem::SetReadState(bool notRead) {
  unReadObj->SetActive(notRead);
  readObj->SetActive(!notRead);
}

void MailMainListItem::SetRecievedState(bool recieved) {
  recievedObj->SetActive(recieved);
  unRecievedObj->SetActive(!recieved);
}

void MailMainListItem::HideRecievedState() {
  recievedObj->SetActive(false);
  unRecievedObj->SetActive(false);
}

void MailMainListItem::OpenMailPanel() {
  if (!mailData) return;
  // The row's copy may be out of date, so the stored mail is opened instead. If it has been
  // deleted meanwhile, the tap does nothing.
  const Ptr<MailInfo> stored = Mails().GetMailByID(mailData->Eid);
  if (!stored) return;
  mailData = stored;
  if (owner) owner->ItemOnClick(stored);
}

void MailMainListItem::MailRecieveOrRead(const List<Ptr<MailInfo>>& data) {
  if (!mailData) return;
  for (const auto& mail : data) {
    if (mail && mail->Eid == mailData->Eid) {
      // The event brings the changed mail itself, so the row adopts it and redraws without asking
      // the manager.
      mailData = mail;
      InitData();
    }
  }
}

// ---- The mailbox

void MailWindow::DoEnable() {
  // Everything subscribed here is released in DoDisable; the two must be kept in step, or a
  // reopened window would handle a tap or an event twice.
  WindowBase::DoEnable();
  oneKeyDeleteBtn->onClick.Add(this, &MailWindow::OneKeyDeleteBtn);
  oneKeyRecieveBtn->onClick.Add(this, [this] { OneKeyRecievedBtn(); });
  toggleGroup->OnSelect = {this, [this](std::string str) { OnSelect(str); }};
  loopList->OnClick.Add(this, &MailWindow::OnClick);
  Mails().OnMailChange.Add(this, &MailWindow::UpdateMainView);
  Mails().OnMailRecieveOrRead.Add(this, &MailWindow::MailRecieveOrRead);
  eventMask->SetActive(false);
}

void MailWindow::DoDisable() {
  WindowBase::DoDisable();
  oneKeyDeleteBtn->onClick.RemoveAll(this);
  oneKeyRecieveBtn->onClick.RemoveAll(this);
  toggleGroup->OnSelect = {};
  loopList->OnClick.RemoveAll(this);
  Mails().OnMailChange.Remove(this, &MailWindow::UpdateMainView);
  Mails().OnMailRecieveOrRead.Remove(this, &MailWindow::MailRecieveOrRead);
  // Forgets which tabs have played their row animation, so each plays it once more at the next
  // opening.
  tweenList.clear();
  eventMask->SetActive(false);
}

void MailWindow::OnDestroy() {
  // The views are dropped only here, so they are reused when the window is disabled and enabled
  // again.
  mailWins.clear();
  WindowBase::OnDestroy();
}

void MailWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  // The first parameter is the tab number and the second, for the write tab, the receiver's name.
  // With "6" and a name the writing panel opens addressed to that player; a missing or unreadable
  // number gives tab 0.
  const int32_t tab = param.empty() ? 0 : TryParseInt(param[0]).value_or(0);
  if (tab == kWriteTab) {
    ShowWriteMail(MailType::Message, param.size() > 1 ? param[1] : std::string());
  } else {
    Show(tab);
  }
}

void MailWindow::Show(int32_t mailType) { ShowMainView(mailType); }

void MailWindow::ShowMainView(int32_t mailType) {
  currentType = mailType;
  UpdateMainView();
}

void MailWindow::ShowWriteMail(MailType type, std::string name) {
  sendMailType = type;
  recieverName = std::move(name);
  Show(kWriteTab);
}

void MailWindow::ShowReadView(const Ptr<MailInfo>& data) { Report(data, true); }

void MailWindow::Report(const Ptr<MailInfo>& data, bool ShowBtn) {
  MailUtils::ShowMailIn(mailWins, mailViewParent, data, ShowBtn);
}

void MailWindow::OnClick(const Ptr<MailInfo>& mailInfo) { Report(mailInfo, true); }

void MailWindow::OnSelect(const std::string& str) {
  sendMailType = MailType::Message;
  Select(TryParseInt(str).value_or(0));
}

void MailWindow::Select(int32_t index) {
  currentType = index;
  if (index == kWriteTab) {
    nomails->SetActive(false);
    sendMailPanel->SetActive(true);
    middleObj->SetActive(false);
    rightObj->SetActive(false);
    sendMailWindow->SetMailType(sendMailType);
    sendMailWindow->SetName(recieverName);
    // The name serves one opening only: when the player later picks the write tab by hand, the
    // receiver starts empty.
    recieverName.clear();
    return;
  }
  nomails->SetActive(true);
  sendMailPanel->SetActive(false);
  middleObj->SetActive(true);
  rightObj->SetActive(true);
  OpenMailByType();
}

Task<> MailWindow::OpenMailByType() {
  // Over the rows while they load and start moving; it goes with this flow however it ends.
  const CoverWhile cover(eventMask);
  const List<Ptr<MailInfo>> mails = Mails().GetMailByType(currentType);
  nomails->SetActive(mails.empty());
  middleObj->SetActive(!mails.empty());
  rightObj->SetActive(!mails.empty());
  // A change of mails redraws its own rows; only a change in the number of mails reloads the list. The flag goes
  // with this refresh, so the next tab loads whatever its count.
  if (std::exchange(isMailChange, false) && mailDatas && mailDatas->Count() == mails.Count()) co_return;
  mailDatas = mails;
  loopList->SetDataType(currentType, mails, true);
  if (!mails.empty()) {
    UpdateBtns(mails);
    // The first load of a tab since the window opened animates its rows; a later load finishes the
    // animation at once, so that no row is left half scaled.
    if (tweenList.Contains(currentType)) {
      UIUtils::TweenComplete(loopList->list->Root);
    } else {
      UIUtils::TweenScaleGridItem(loopList->list->Root, kRowPop, mails.Count());
      tweenList.push_back(currentType);
    }
    // Taps wait for the rows to start moving, so that none reaches a row in mid-air.
    co_await NextFrame(this);
  }
}

void MailWindow::UpdateMainView() {
  toggleGroup->Select(currentType);
  UpdateRedPoint();
  OnUpdateBtns();
}

void MailWindow::MailRecieveOrRead(const List<Ptr<MailInfo>>& /*data*/) {
  // The flag is up only during this refresh. It is lowered again even if no load consumed it, or
  // the next tab change could be mistaken for a mere change of mails and skip its load.
  isMailChange = true;
  UpdateMainView();
  isMailChange = false;
}

void MailWindow::UpdateRedPoint() {
  // A counter's position in redPoints is its tab number, and state 0 counts the unread mails.
  for (int i = 0; i < redPoints.Count(); ++i) {
    if (redPoints[i]) redPoints[i]->SetCount(Mails().CountMails(i, 0));
  }
}

void MailWindow::OnUpdateBtns() { UpdateBtns(Mails().GetMailByType(currentType)); }

void MailWindow::SetButton(const Ref<Button>& button, bool enabled) {
  // The effect is optional, while SetInteractable is what stops the taps in either case.
  if (const auto effect = button->node->Get<ButtonEffect>()) {
    effect->SetStatus(!enabled, !enabled);
    effect->SetEnabled(enabled);
  }
  button->SetInteractable(enabled);
}

void MailWindow::UpdateBtns(const List<Ptr<MailInfo>>& mails) {
  SetButton(oneKeyDeleteBtn, !mails.empty());
  SetButton(oneKeyRecieveBtn, CountReceivable(mails) > 0);
}

void MailWindow::OneKeyDeleteBtn() {
  const std::string tab = Mails().GetTypeName(currentType);
  // Asked before the question is shown, so the player never confirms the deletion of an empty tab.
  if (Mails().GetMailByType(currentType).empty()) {
    UIUtils::SimpleTips(Format(ToLanguage(kNoneToDelete), tab));
    return;
  }
  // The lambda captures nothing and takes the window as a parameter: parameters live in the
  // coroutine, whereas captures would be gone with the lambda when this method returns.
  const auto asking = [](Ref<MailWindow> self, std::string question) -> Task<> {
    const Ref<MsgWindow> box =
        co_await UIUtils::MsgWindowAsk(std::move(question), {self, [self] { self->DeleteAllMail(); }}, {});
    if (box) box->SetConfirmButtonLabel(ToLanguage(kDeleteAllConfirm));
  };
  asking(this, Format(ToLanguage(kDeleteAllAsk), tab));
}

Task<> MailWindow::DeleteAllMail() {
  const std::string tab = Mails().GetTypeName(currentType);
  // Collected before the request, because the deleted mails can no longer be asked for their
  // attachments afterwards. The tab name is also taken first, so the message names the tab that
  // was emptied even if the player has switched since.
  const List<IntPair> gains = Mails().GetMailItems(currentType);
  if (co_await Mails().OneKeyDelete(currentType)) {
    UIUtils::SimpleItemTipsResList(gains);
    UIUtils::SimpleTips(Format(ToLanguage(kDeletedAll), tab));
  } else {
    UIUtils::SimpleTips(Format(ToLanguage(kDeleteAllFailed), tab));
  }
  // Reads currentType again after the wait, so the list gets the mails of the tab that is open
  // now. It is refilled after a failure too.
  const List<Ptr<MailInfo>> mails = Mails().GetMailByType(currentType);
  loopList->SetDataType(currentType, mails, true);
  UpdateRedPoint();
  UpdateBtns(mails);
}

Task<> MailWindow::OneKeyRecievedBtn() {
  const std::string tab = Mails().GetTypeName(currentType);
  List<Ptr<MailInfo>> receivable = Mails().GetMailByType(currentType);
  // Picked out before the request: once received, these mails no longer pass CanMailRecieve, and
  // the tips at the end could not tell which ones were new.
  std::erase_if(receivable, [](const Ptr<MailInfo>& mail) { return !MailUtils::CanMailRecieve(mail); });
  if (receivable.empty()) {
    UIUtils::SimpleTips(Format(ToLanguage(kNoneToReceive), tab));
    co_return;
  }
  if (!co_await Mails().OneKeyRecieved(currentType)) {
    UIUtils::SimpleTips(Format(ToLanguage(kReceiveAllFailed), tab));
    co_return;
  }
  UIUtils::SimpleTips(Format(ToLanguage(kReceivedAll), tab));
  const List<Ptr<MailInfo>> mails = Mails().GetMailByType(currentType);
  // Keeps the scroll position, as the mails stay in the tab and only their state has changed.
  loopList->SetDataType(currentType, mails, false);
  UpdateRedPoint();
  UpdateBtns(mails);
  for (const auto& mail : receivable) ShowItemTipsRes(mail);
}

void MailWindow::ShowItemTipsRes(const Ptr<MailInfo>& mailData) {
  if (!mailData) return;
  // Shows one tip for each attachment, with the pair's two numbers passed on as they were parsed.
  for (const IntPair& pair : MailManager::ParseItems(mailData->Items)) {
    UIUtils::SimpleItemTipsRes(pair.x, pair.y, UIUtils::ItemTipsInterval, UIUtils::ItemTipsFadeTime);
  }
}

Ref<MailBaseWindow> MailWindow::GetWindow(const std::string& item) {
  return MailUtils::GetMailView(mailWins, item, mailViewParent);
}

void MailWindow::SetWindowVisible(const std::string& item) { MailUtils::ShowOnlyMailView(mailWins, item); }

void MailWindow::CloseBtn() { FinishWindow(); }

}  // namespace game
