/*
 * Runs the title window and the pop-up for newly won titles. ShowData asks for the panel, and the
 * answer comes back through the manager's OnDataReceive, which fills the list. Binding the
 * selected row then raises onSelected, and that fills the details and starts the countdown for a
 * title with an end. Wearing or taking off only sends a request, while a countdown that runs out
 * reports to the manager, which raises OnDataReceive again. The pop-up shows its queued titles one
 * after another, a tap leading from each to the next.
 */
#include "player/titles/TitleWindow.h"

#include <cmath>
#include <numbers>

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "common/value/Numbers.h"
#include "config/player/Bonuses.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/titles/TitleModule.h"
#include "player/titles/TitleSystemManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kForGood{11386};
constexpr TextId kNoEnd{13742};
constexpr TextId kWearFailed{10940};

TitleSystemManager& Titles() { return *GameDocument::Instance()->TitleSystemManager; }

}  // namespace

// ---- The list

COMPONENT(TitleSysListView, Component, FIELDS(list));
RECORD(TitleSysListItem::TransformData, FIELDS(btn_Item, img_Selected, titleModule, tog_Adron, img_lock));
COMPONENT(TitleSysListItem, BaseListViewItem, FIELDS(tData), ACTIONS(OnClick));

// Index 0 means no particular choice and keeps the current position: with row 3 selected, a
// refresh that passes 0 stays on row 3. The position is what is kept, not the title.
void TitleSysListView::SetListData(List<Ptr<PlayerTitleClientData>> data, int index) {
  dataList = std::move(data);
  if (index != 0 || selectIn == 0) selectIn = index;
  selectItem = {};
  List<int> indices;
  for (int i = 0; i < dataList.Count(); ++i) indices.push_back(i);
  // The list is given plain indices, and SetItemData looks the titles up in dataList, so dataList
  // must be set before this call.
  list->UpdateList<int, TitleSysListItem>(
      std::move(indices), {this, [this](const int& i, Ref<TitleSysListItem> row) { SetItemData(row, i); }});
}

void TitleSysListView::SetItemData(Ref<TitleSysListItem> row, int index) {
  row->mListView = list;
  row->info = dataList[index];
  row->itemIn = index;
  // Turns the highlight off, so it must come before the selection below turns it on.
  row->ShowItem();
  // A row object can be bound again to another index. It then no longer stands for the selection
  // and must not be treated as the selected row.
  if (row == selectItem && index != selectIn) selectItem = {};
  // This is also what fills the details after new data: binding the selected index raises
  // onSelected without a tap.
  if (index == selectIn) SetItemSelect(row);
}

// The event is raised even if the row is already selected, because its title may have been
// replaced by newer data.
void TitleSysListView::SetItemSelect(Ref<TitleSysListItem> row) {
  if (row != selectItem) {
    if (selectItem) selectItem->SetSelected(false);
    row->SetSelected(true);
    onSelected.Raise(row->info);
    selectIn = row->itemIn;
    selectItem = row;
  } else {
    row->SetSelected(true);
    onSelected.Raise(row->info);
    selectIn = row->itemIn;
  }
}

void TitleSysListView::ItemOnClick(Ref<TitleSysListItem> row) { SetItemSelect(row); }

// Resets the position too, so that the next opening starts at the first title.
void TitleSysListView::OnDisable() {
  selectItem = {};
  selectIn = 0;
  dataList.clear();
  if (list) list->UpdateList<int>(List<int>{});
}

void TitleSysListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
}

void TitleSysListItem::ShowItem() {
  tData.img_Selected->SetActive(false);
  tData.titleModule->SetTitle(info->Id);
  tData.tog_Adron->node->SetActive(info->UnLocked);
  // Set without notifying, since this only displays the state and must not act like a tap on the
  // toggle.
  tData.tog_Adron->SetOnWithoutNotify(info->Adron);
  tData.img_lock->SetActive(!info->UnLocked);
}

void TitleSysListItem::SetSelected(bool select) { tData.img_Selected->SetActive(select); }

void TitleSysListItem::OnClick() {
  if (const Ref<TitleSysListView> owner = node->GetInParent<TitleSysListView>()) owner->ItemOnClick(this);
}

// ---- The window

RECORD(TitleWindow::TransformData, FIELDS(listView, game_SelectShow, title_Selected, text_Time, text_Target,
                                          text_TargetDesc, text_GetEff, text_AdronEff, btn_Xiexia, btn_Peidai));
COMPONENT(TitleWindow, WindowBase, FIELDS(data), ACTIONS(OnPeidai, OnXiexia, OnClose));

void TitleWindow::DoEnable() {
  WindowBase::DoEnable();
  Titles().OnDataReceive.Add(this, &TitleWindow::OnDataReceive);
  data.listView->onSelected.Add(this, &TitleWindow::OnSelected);
}

void TitleWindow::DoDisable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->TitleSystemManager) {
    document->TitleSystemManager->OnDataReceive.Remove(this, &TitleWindow::OnDataReceive);
  }
  data.listView->onSelected.Remove(this, &TitleWindow::OnSelected);
  StopTimer();
  WindowBase::DoDisable();
}

// The reply itself is not used here; the list is filled by the event that the manager raises for
// the same message.
Task<> TitleWindow::ShowData() { co_await Titles().Send_CS_PlayerTitlePanel(); }

// The details stay hidden until a row is selected, so an empty list shows none.
void TitleWindow::OnDataReceive() {
  data.game_SelectShow->SetActive(false);
  data.listView->SetListData(Titles().titleDatas, 0);
}

void TitleWindow::StopTimer() {
  if (timer) timer->Kill();
  timer = nullptr;
}

void TitleWindow::OnSelected(Ptr<PlayerTitleClientData> title) {
  currentData = title;
  // The countdown of the previous title must end before another starts, or two timers would write
  // to the same text.
  StopTimer();
  data.title_Selected->SetTitle(title->Id);
  const Maybe<const PlayerTitleDefine> row = title->TitleDefine;
  data.text_Target->SetText(row ? ToLanguage(row->Getid) : std::string());
  data.text_TargetDesc->SetText(row ? ToLanguage(row->Detailid) : std::string());
  data.text_GetEff->SetText(row ? GetAdditivesDes(row->NormalAdd) : std::string());
  data.text_AdronEff->SetText(row ? GetAdditivesDes(row->UseAdd) : std::string());
  const int useId = Titles().UseId;
  if (title->UnLocked) {
    // Neither value is an end time, so a fixed text is shown and no timer runs.
    if (title->Time == -1 || title->Time == 0) {
      data.text_Time[0]->node->SetActive(true);
      data.text_Time[0]->SetText(ToLanguage(title->Time == -1 ? kForGood : kNoEnd));
      data.text_Time[1]->node->SetActive(false);
    } else {
      data.text_Time[0]->node->SetActive(false);
      data.text_Time[1]->node->SetActive(true);
      data.text_Time[1]->SetText(GetTimeStr(title->Time));
      // Runs once a second and reads currentData on each turn instead of holding on to the title
      // it started with.
      timer = Timer::EndlessRepeat(1, {this, [this](Timer&) {
                                         if (currentData) data.text_Time[1]->SetText(GetTimeStr(currentData->Time));
                                       }});
      timer->BindHost(this);
    }
    data.text_Time[2]->node->SetActive(false);
    // For a held title exactly one of the two buttons shows: take off if it is the one worn, wear
    // if not.
    data.btn_Xiexia->SetActive(useId != 0 && useId == title->Id);
    data.btn_Peidai->SetActive(useId != title->Id);
  } else {
    data.text_Time[0]->node->SetActive(false);
    data.text_Time[1]->node->SetActive(false);
    data.text_Time[2]->node->SetActive(true);
    data.btn_Xiexia->SetActive(false);
    data.btn_Peidai->SetActive(false);
  }
  data.game_SelectShow->SetActive(true);
}

// Success changes nothing here; the display follows with the next panel from the server.
Task<> TitleWindow::OnPeidai() {
  if (!currentData || Titles().UseId == currentData->Id) co_return;
  if (!co_await Titles().Send_CS_UsePlayerTitle(currentData->Id)) UIUtils::SimpleTips(ToLanguage(kWearFailed));
}

Task<> TitleWindow::OnXiexia() {
  if (Titles().UseId == 0) co_return;
  if (!co_await Titles().Send_CS_UsePlayerTitle(0)) UIUtils::SimpleTips(ToLanguage(kWearFailed));
}

void TitleWindow::OnClose() { FinishWindow(); }

std::string TitleWindow::GetAdditiveDes(const AdditiveDefine& a) {
  // The result is a whole number, so a fraction is cut off: 1550 with a Format of 100 gives 15. A
  // Format of 0 leaves the value as it is.
  const int value = a.Format != 0 ? a.Value / a.Format : a.Value;
  return Concat(ToLanguage(a.DescId), "<color=#5AE12E>", Format(a.ValueFormat, value), "</color>");
}

// Takes a comma-separated list of additive ids. Ids without a row are left out, and a list that
// cannot be read gives an empty text.
std::string TitleWindow::GetAdditivesDes(std::string_view ids) {
  List<std::string> texts;
  if (const Ptr<List<int>> list = ParseExcelStringTool::ToIntList(ids, ',')) {
    for (const int id : *list) {
      if (const Maybe<const AdditiveDefine> row = ToAdditiveDefine(id)) texts.push_back(GetAdditiveDes(*row));
    }
  }
  return Join("  ", texts);
}

// More than formatting: once the end has passed, it reports the current title as lapsed, which
// locks it and raises OnDataReceive. The result is then empty. The comparison uses the game
// server's time rather than the device clock.
std::string TitleWindow::GetTimeStr(int64_t timestamp) {
  const int64_t remaining = timestamp - ServerConnector::GameSvrTime().ClientTimeMillisecond();
  if (remaining <= 0) {
    if (currentData) Titles().TitleTimeOut(currentData->Id);
    return {};
  }
  // Halves go to the even second: 1500 ms and 2500 ms both show as 2 seconds.
  const double seconds = RoundHalfEven(static_cast<double>(remaining) / 1000.0);
  return UIUtils::ToTimespanFormatStrInShort(static_cast<int>(seconds), true);
}

// ---- The new-title pop-up

COMPONENT(TitleGetNewWindow, WindowBase, FIELDS(_clickText, module, effect, headpos), OPTIONAL(_curve),
          ACTIONS(OnClose));

void TitleGetNewWindow::OnAwake() {
  WindowBase::OnAwake();
  // Kept before anything moves, since each flight ends at the portrait and the badge has to return
  // here.
  startpos = module->node->LocalPosition();
  effect->SetActive(false);
  _clickText->SetAlpha(0);
}

// While a title is on show, further ones just wait in the queue; starting a second ShowNext would
// have both animate the same badge.
void TitleGetNewWindow::ShowNewTitle(int titleid) {
  queue_id.push_back(titleid);
  if (showing) return;
  showing = true;
  ShowNext();
}

Task<> TitleGetNewWindow::OnClose() {
  // Taps count only while the label is up, so one during the entrance or the flight does nothing.
  if (!showlabel) co_return;
  showlabel = false;
  _clickText->SetAlpha(0);
  // The badge flies to the portrait, then the next one comes.
  const Ref<Node> badge = module->node;
  badge->SetLocalPosition(startpos);
  effect->SetLocalPosition(startpos);
  badge->SetLocalScale(Vec3(1));
  effect->SetActive(true);
  const Vec3 target = headpos->LocalPosition();
  Tweens::LocalMove(effect, target, 0.6f).SetEase(Ease::OutCubic);
  Tweens::LocalMove(badge, target, 0.6f).SetEase(Ease::OutCubic);
  Tweens::Scale(badge, 0, 0.6f).SetEase(Ease::OutBounce);
  // Longer than the 0.6 second tweens, so they are over before the positions and the scale are set
  // back.
  co_await WaitSeconds(0.8f, this);
  badge->SetLocalPosition(startpos);
  effect->SetLocalPosition(startpos);
  badge->SetLocalScale(Vec3(1));
  effect->SetActive(false);
  co_await ShowNext();
}

Task<> TitleGetNewWindow::ShowNext() {
  if (queue_id.empty()) {
    // An empty queue closes the window; this is the only way the series ends.
    FinishWindow();
    showing = false;
    co_return;
  }
  const int id = queue_id.front();
  queue_id.pop_front();
  module->SetTitle(id);
  // Time advances at double speed, so the 0.4 of the curve takes about 0.2 seconds.
  for (float t = 0; t < 0.4f; t += 2 * Time::Delta()) {
    module->node->SetLocalScale(Vec3(_curve(t)));
    co_await NextFrame(this);
  }
  // The last step of the loop may stop short of 0.4, so the final scale is set explicitly.
  module->node->SetLocalScale(Vec3(_curve(0.4f)));
  pulse_ = 0;
  // From here on the label pulses and a tap is accepted.
  showlabel = true;
}

void TitleGetNewWindow::OnUpdate() {
  if (!showlabel) return;
  // Back and forth over half a turn, as the items-gain window pulses.
  pulse_ = std::fmod(pulse_ + 2 * Time::Delta(), std::numbers::pi_v<float>);
  // The phase stays within 0 to pi, where the sine is not negative, so the alpha rises from 0 to 1
  // and falls back. At 2 per second one pulse lasts about 1.6 seconds.
  _clickText->SetAlpha(std::sin(pulse_));
}

}  // namespace game
