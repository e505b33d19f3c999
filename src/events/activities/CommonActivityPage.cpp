/*
 * Shows one task activity as a page, with a list row for each task. OnAddPage turns the page
 * parameter into an activity id and its config row; WaitForShow and OnReactive then load the
 * tasks, and both hand the reply to SetData, which redraws through Init. After a load the page
 * registers itself in CommonActivityManager::push_callback, so a claim sent from a row comes back
 * through the manager to the same SetData.
 */
#include "events/activities/CommonActivityPage.h"

#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "config/events/Activities.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/activities/CommonActivityManager.h"
#include "events/activities/RewardIcons.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/events/Activities.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(CommonActivityListItem, BaseListViewItem,
          FIELDS(content, progress, rewards, gotoState, getState, completeState),
          ACTIONS(OnClick_GotoTask, OnClick_GetReward));
COMPONENT(CommonActivityPage, Component, FIELDS(icon, hint, title, countdown, helpBtn, taskList));

namespace {

// Compared with State as it arrives in TaskOneInfo, so the numbers have to match the message.
// Sorted also ranks by that raw number.
enum TaskState { kUnreceived = 0, kUnfinished = 1, kFinished = 2, kDelivered = 3, kGoing = 4 };

CommonActivityManager& Tasks() { return *GameDocument::Instance()->CommonActivityManager; }

}  // namespace

// ---- A task

void CommonActivityListItem::SetData(const std::any& value, Ref<ListView> listView) {
  BaseListViewItem::SetData(value, listView);
  // The pointer form of any_cast yields null for a value of another type instead of throwing. The
  // row then stops before the refresh steps, which read data unchecked.
  const auto* task = std::any_cast<Ptr<TaskOneInfo>>(&value);
  data = task ? *task : nullptr;
  if (!data) return;
  define = ToTaskDefine(data->TaskId);
  node->SetName(Format("task{0}", data->Id));
  RefreshTask();
  RefreshReward();
  RefreshButton();
}

// By the task's id: each answer brings new records.
uint64_t CommonActivityListItem::ShownEntry() const { return data ? static_cast<uint64_t>(data->Id) : 0; }

std::string CommonActivityListItem::ProgressText(int current, int target) {
  // ProgressText(3, 5) gives "(<color=#ff3b3b>3</color> / 5)"; at 5 of 5 the colour becomes
  // #00ff00.
  return Format("(<color={0}>{1}</color> / {2})", current < target ? "#ff3b3b" : "#00ff00", current, target);
}

void CommonActivityListItem::RefreshTask() {
  content->SetText(define ? ToLanguage(define->NameId) : std::string());
  progress->SetText(ProgressText(data->CurrVal, data->MaxVal));
}

void CommonActivityListItem::RefreshReward() {
  const auto drops = GameDocument::Instance()->DropManager;
  // A missing row or manager passes an empty list rather than skipping the call, so icons of a
  // task shown earlier in this row do not stay.
  ShowRewardIcons(*rewards, define && drops ? drops->GetFixedtems(define->Reward) : List<IntPair>{});
}

void CommonActivityListItem::RefreshButton() {
  // The three nodes exclude each other, and a task in kUnreceived shows none of them.
  gotoState->SetActive(data->State == kUnfinished || data->State == kGoing);
  getState->SetActive(data->State == kFinished);
  completeState->SetActive(data->State == kDelivered);
}

void CommonActivityListItem::OnClick_GotoTask() {
  if (!define) return;
  const List<std::string> jump(define->QuickOpen.begin(), define->QuickOpen.end());
  if (UIUtils::IsQuickOpenEnable(&jump)) UIUtils::QuestsQuickOpen(jump);
}

void CommonActivityListItem::OnClick_GetReward() {
  // The row does not change itself here. The claimed task's new state arrives through
  // push_callback, which redraws the whole list.
  if (data) Tasks().Send_GetRewardItem(data->Id, data->TaskId);
}

// ---- The page

void CommonActivityPage::OnAddPage(int /*pageCode*/, const std::any& param) {
  // Cleared first so that nothing of an earlier activity survives. The parameter must hold a
  // std::string: "12" gives id 12, while another type or text that is no number leaves 0 and no
  // row.
  activityId = 0;
  data = nullptr;
  define = nullptr;
  if (const auto* text = std::any_cast<std::string>(&param)) activityId = TryParseInt(*text).value_or(0);
  if (activityId != 0) define = ToActivityDefine(activityId);
}

Task<bool> CommonActivityPage::WaitForShow() {
  const Ptr<SC_TaskActivityInfo> reply = co_await Tasks().Send_GetTaskActivityInfo(activityId);
  if (!reply) {
    Log::Error("返回数据为空");
    co_return false;
  }
  SetData(reply);
  TakeClaims();
  co_return true;
}

bool CommonActivityPage::AllowExit() { return true; }

void CommonActivityPage::OnReactive() { SendData(); }

Task<> CommonActivityPage::SendData() {
  const Ptr<SC_TaskActivityInfo> reply = co_await Tasks().Send_GetTaskActivityInfo(activityId);
  // On failure the page keeps the tasks it already shows.
  if (!reply) {
    Log::Error("返回数据为空,刷新失败");
    co_return;
  }
  SetData(reply);
  TakeClaims();
}

void CommonActivityPage::TakeClaims() {
  // The manager has a single callback slot, and the page that loaded last owns it. It is taken
  // again after each load because another page may have replaced it in between.
  Tasks().push_callback = {this, [this](Ptr<SC_TaskActivityInfo> info) { SetData(std::move(info)); }};
}

void CommonActivityPage::SetData(Ptr<SC_TaskActivityInfo> info) {
  data = std::move(info);
  Init();
}

void CommonActivityPage::Init() {
  RefreshIcon();
  RefreshHint();
  RefreshTime();
  RefreshList();
  RefreshHelpButton();
}

void CommonActivityPage::RefreshIcon() {
  icon->node->SetActive(define && !define->Icon.empty());
  if (define && !define->Icon.empty()) icon->SetSprite(AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(define->Icon)));
}

void CommonActivityPage::RefreshHint() {
  hint->node->SetActive(define && !define->DescIcon.empty());
  if (!define || define->DescIcon.empty()) return;
  const std::string local = LanguageManager::ToLanguageAssetName(define->DescIcon);
  // The localised picture is used only if AC_UI has it; otherwise the name from the row serves for
  // every language.
  hint->SetSprite(AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(AC_UI::IsIn_AC_UI(local) ? local : define->DescIcon)));
  hint->SetNativeSize();
}

// Counts down to the close of the current period, not to the end of the whole activity. A
// CloseTime of 0 hides the group around the text, and an activity that is not in the schedule
// leaves both untouched.
void CommonActivityPage::RefreshTime() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->ActivityManager) return;
  for (const ActivityInstance& instance : document->ActivityManager->activityInstancesList) {
    const Maybe<const ActivityDefine> row = instance.activityDefine();
    if (!row || row->Id != activityId) continue;
    const int64_t close = instance.infoData->CloseTime;
    UIUtils::SetCountDownTimeWithEnd(countdown, close);
    if (const Ref<Node> group = countdown->node->Parent()) group->SetActive(close != 0);
    return;
  }
}

List<Ptr<TaskOneInfo>> CommonActivityPage::Sorted(const SC_TaskActivityInfo& info) {
  List<Ptr<TaskOneInfo>> tasks;
  for (const auto& task : info.Infos) {
    // Nulls are dropped here because the ranking below reads State unchecked.
    if (task) tasks.push_back(task);
  }
  // Finished tasks get -1, below every named state: states 0, 2, 1, 3, 2 come out as 2, 2, 0, 1,
  // 3. The sort is stable, so tasks of equal state keep the server's order.
  const auto rank = [](const Ptr<TaskOneInfo>& task) { return task->State == kFinished ? -1 : task->State; };
  std::ranges::stable_sort(tasks, std::less<>(), rank);
  return tasks;
}

void CommonActivityPage::RefreshList() { taskList->UpdateList(data ? Sorted(*data) : List<Ptr<TaskOneInfo>>{}); }

void CommonActivityPage::OnUpdate() { taskList->RefreshWhenResized(); }

void CommonActivityPage::RefreshHelpButton() {
  const int help = define ? define->HelpId : 0;
  helpBtn->TipMssgId = help;
  helpBtn->node->SetActive(help != 0);
}

void CommonActivityPage::RefreshTitle() {
  if (define) title->SetText(ToLanguage(define->NameId));
}

}  // namespace game
