/*
 * Shows the player's work queues in a foldable panel with tabs, one tab for each kind. It keeps
 * its own copy of the manager's slot list, renewed on enable and on each functionQueueEvent, and
 * Refresh turns the slots of the current tab into pooled rows and updates the counters. Tab clicks
 * change currTabIndex and isOut, then QueueRefresh brings markers, body, banner and rows into
 * line. The height methods at the end let the panel's owner measure it and fit the rows to the
 * room there is. The pool is made in OnCreate, so Refresh must not run before it.
 */
#include "city/queues/QueueContent.h"

#include <algorithm>
#include <tuple>

#include "city/hud/MainCityWindow.h"
#include "city/queues/FuncQueueManager.h"
#include "city/queues/QueueOptionItem.h"
#include "common/animate/ProgressiveUpdater.h"
#include "common/containers/Sort.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "config/city/Facilities.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Queues.h"
#include "ui/framework/UIManager.h"

namespace game {

COMPONENT(QueueContent, Component,
          FIELDS(tabBtns, buidlingCountTxt, kejiCountTxt, xingjunTxt, zhenchaTxt, scrollRect, queueOptionItem,
                 queuePoolParent, autoToolBaner, openBtn),
          ACTIONS(TabBtnClick, HideQueueContent));

namespace {

constexpr int kTabs = 4;

Ref<FuncQueueManager> Manager() {
  const auto document = GameDocument::Instance();
  return document ? document->FuncQueueManager : Ref<FuncQueueManager>();
}

// 0 for a slot without a table row; tabs start at kind 1, so such a slot is shown under none of
// them.
int32_t Kind(const FunctionQueue& slot) {
  const auto row = slot.configData();
  return row ? row->Kind : 0;
}

bool Timed(const FunctionQueue& slot) {
  const auto row = slot.configData();
  return row && row->IsTime == 1;
}

// What the template gives, which holds while the part is hidden; else what it was laid out at.
float Height(const Ref<Node>& part) {
  const float given = part->GivenSize().y;
  return given >= 0 ? given : part->Size().y;
}

}  // namespace

// ---- Life cycle

void QueueContent::OnCreate() {
  // Read once, before FitRows changes the height: this is the tallest the rows may become.
  if (scrollRect) rowsHeight_ = scrollRect->node->GivenSize().y;
  pool = GameObjectPool::CreateSetScalePool(poolName, {}, true);
  queueOptionItem->SetActive(false);
  if (const auto manager = Manager()) functionQueueList = manager->functionQueueList;
  for (const auto& marker : tabBtns) marker->SetActive(false);
  ShowBody();
  Refresh();
  // Runs after the first Refresh, since it may raise a tab button's click, which needs the pool
  // and the markers ready.
  AutoShowQueue();
  created_ = true;
}

void QueueContent::OnEnable() {
  Subscribe(true);
  // Events raised while the panel was disabled were missed, so the list is copied again.
  if (const auto manager = Manager()) functionQueueList = manager->functionQueueList;
  // An enable that comes before OnCreate has no pool yet; OnCreate then does the first Refresh
  // itself.
  if (created_) Refresh();
  ShowBanner();
}

void QueueContent::OnDisable() { Subscribe(false); }

void QueueContent::OnDestroy() {
  Subscribe(false);
  // The pool has a node of its own, which is destroyed here along with the panel.
  if (pool) pool->node->Destroy();
}

void QueueContent::Subscribe(bool on) {
  const auto manager = Manager();
  if (!manager) return;
  if (on) {
    manager->functionQueueEvent.Add(this, &QueueContent::DataListener);
  } else {
    manager->functionQueueEvent.Remove(this, &QueueContent::DataListener);
  }
}

// ---- The rows

void QueueContent::DataListener(List<Ptr<FunctionQueue>>& data) {
  functionQueueList = data;
  Refresh();
}

void QueueContent::Refresh() {
  // Made again whenever a job starts or ends: the lists keep their room from one time to the next.
  List<Ptr<FunctionQueue>>& shown = shown_;
  shown.clear();
  for (const auto& slot : functionQueueList) {
    // Tabs count from 0 and kinds from 1: tab 0 shows kind 1.
    if (Kind(*slot) == currTabIndex + 1) shown.push_back(slot);
  }
  // Timed slots last; usable before locked; busy before empty; then by the table's order.
  SortBy(
      shown,
      [](const Ptr<FunctionQueue>& slot) {
        // Tuples compare from left to right and false sorts before true. An idle usable slot
        // therefore still comes before a busy locked one, because State is compared before
        // idleness.
        return std::tuple(Timed(*slot), slot->staticData->State, slot->IsIdle(), slot->id());
      },
      shownRoom_);
  // Brings the number of rows to the number of slots, so that row i can take slot i below.
  pool->ConstrainInto(queueOptionItemsList, queueOptionItem, queuePoolParent, shown.Count());
  for (int i = 0; i < shown.Count(); ++i) queueOptionItemsList[i]->Set(shown[i]);
  // Emptied after use so that this kept list does not hold on to slots the manager has dropped.
  shown.clear();

  // All four counters are renewed each time, not just that of the open tab.
  const std::pair<QueueType, Ref<Text>> counters[] = {{QueueType::QtUpgrade, buidlingCountTxt},
                                                      {QueueType::QtScience, kejiCountTxt},
                                                      {QueueType::QtArmy, xingjunTxt},
                                                      {QueueType::QtTrain, zhenchaTxt}};
  for (const auto& [type, label] : counters) {
    const TypeCount count = GetTypeCount(type);
    label->SetText(Format("{0}/{1}", count.currNum, count.sum));
  }
}

// sum counts every slot of the kind, locked ones included; currNum counts those IsUseing accepts.
// Two busy slots out of three read "2/3".
QueueContent::TypeCount QueueContent::GetTypeCount(QueueType type) const {
  TypeCount count;
  for (const auto& slot : functionQueueList) {
    if (Kind(*slot) != static_cast<int32_t>(type)) continue;
    ++count.sum;
    if (FuncQueueManager::IsUseing(*slot)) ++count.currNum;
  }
  return count;
}

// Opens the tab of the first busy slot in id order, and leaves the panel as it is when nothing is
// at work.
void QueueContent::AutoShowQueue() {
  const auto manager = Manager();
  if (!manager) return;
  // This orders the manager's own list, which its other readers see too.
  SortBy(manager->functionQueueList, [](const Ptr<FunctionQueue>& slot) { return slot->id(); });
  for (const auto& slot : manager->functionQueueList) {
    if (!slot->data || slot->data->State == QueueState::QsIdel) continue;
    // A slot the table lacks, or of a kind without a tab, opens nothing.
    const int32_t kind = Kind(*slot);
    // Checked against the list of markers as well, since the next line indexes it with kind - 1.
    if (kind < 1 || kind > kTabs || kind > tabBtns.Count()) continue;
    const Ref<Node> marker = tabBtns[kind - 1];
    // The marker sits somewhere below its tab's button, so the walk goes up to the nearest button
    // and raises its click, as a press by the player would.
    for (Ref<Node> at = marker; at; at = at->Parent()) {
      if (const auto button = at->Get<Button>()) {
        button->onClick.Raise();
        break;
      }
    }
    marker->SetActive(true);
    return;
  }
}

// ---- Tabs

void QueueContent::TabBtnClick(int index) {
  // A negative index folds or unfolds the panel and keeps the tab. Any other index selects that
  // tab and always unfolds.
  if (index < 0) {
    isOut = !isOut;
  } else {
    currTabIndex = index;
    isOut = false;
  }
  QueueRefresh();
}

void QueueContent::QueueRefresh() {
  // While the panel is folded no tab is marked, though currTabIndex is kept for when it opens
  // again.
  for (int i = 0; i < tabBtns.Count(); ++i) tabBtns[i]->SetActive(!isOut && i == currTabIndex);
  ShowBody();
  ShowBanner();
  Refresh();
  if (scrollRect && scrollRect->content) {
    // Back to the top, as the scroll offset of the former tab means nothing for the new rows.
    const Vec3 at = scrollRect->content->LocalPosition();
    scrollRect->content->SetLocalPosition(Vec3(at.x, 0, at.z));
  }
}

void QueueContent::ShowBanner() {
  if (autoToolBaner) autoToolBaner->SetActive(currTabIndex == 0);
}

void QueueContent::ShowBody() {
  // Collapsed, the panel keeps only its tabs.
  if (scrollRect) scrollRect->node->SetActive(!isOut);
  // A y scale of -1 turns the button upside down while the panel is open.
  if (openBtn) openBtn->SetLocalScale(Vec3(1, isOut ? 1 : -1, 1));
}

void QueueContent::HideQueueContent() {
  if (isOut || !openBtn) return;
  // Raises the button's click instead of setting isOut, so everything that listens to the button
  // takes part. A panel already folded returns above, as a click would open it.
  if (const auto button = openBtn->Get<Button>()) button->onClick.Raise();
}

// ---- The panel's height

float QueueContent::FoldedHeight() const {
  const Ref<Column> column = node->Get<Column>();
  const Ref<Node> tabs = node->Find("tabs");
  if (!column || !tabs) return node->Size().y;
  const Insets padding = column->Padding();
  float height = padding.top + padding.bottom + Height(tabs);
  // Decided by the tab and not by whether the banner is active, by the same rule as ShowBanner.
  if (autoToolBaner && currTabIndex == 0) height += Height(autoToolBaner) + column->Gap();
  return height;
}

// Unlike FoldedHeight, this measures the panel as it stands: the banner and the rows count only
// while active, each with one gap.
float QueueContent::ShownHeight() const {
  const Ref<Column> column = node->Get<Column>();
  const Ref<Node> tabs = node->Find("tabs");
  if (!column || !tabs) return node->Size().y;
  const Insets padding = column->Padding();
  float height = padding.top + padding.bottom + Height(tabs);
  if (autoToolBaner && autoToolBaner->ActiveSelf()) height += Height(autoToolBaner) + column->Gap();
  if (scrollRect && scrollRect->node->ActiveSelf()) height += scrollRect->node->GivenSize().y + column->Gap();
  return height;
}

// Sets the height of the scrolling rows so that the open panel fits into the given room, shrinking
// to one row at the least.
void QueueContent::FitRows(float room) {
  const Ref<Column> column = node->Get<Column>();
  const Ref<Node> tabs = node->Find("tabs");
  if (!scrollRect || !column || !tabs || rowsHeight_ <= 0) return;
  // What the open panel shows besides its rows: the tabs, and on the building tab the builder's row.
  const Insets padding = column->Padding();
  float others = padding.top + padding.bottom + Height(tabs) + column->Gap();
  if (autoToolBaner && currTabIndex == 0) others += Height(autoToolBaner) + column->Gap();
  // Capped by rowsHeight_ because std::clamp needs its lower bound not to exceed the upper.
  const float oneRow = std::min(rowsHeight_, queueOptionItem ? Height(queueOptionItem) : rowsHeight_);
  // With 125 for the other parts, one row of 80 and a full height of 600, a room of 500 gives 375,
  // a room of 150 gives 80 and a room of 900 gives 600.
  const float height = std::clamp(room - others, oneRow, rowsHeight_);
  // Set only when it differs, so repeated calls with the same room change nothing.
  if (scrollRect->node->GivenSize().y != height) scrollRect->node->SetHeight(height);
}

void QueueContent::TabContent(Ref<ProgressiveUpdater> progressiveUpdaterData) {
  progressiveUpdater = progressiveUpdaterData;
  // An updater that has already made progress is kept but not triggered again.
  if (progressiveUpdater && progressiveUpdater->Progress() == 0) progressiveUpdater->Trigger();
}

// Searches only the rows now made, which are those of the current tab; a queue of another kind
// gives an empty result.
Ref<QueueOptionItem> QueueContent::GetQueueItem(int type, int id) const {
  for (const auto& row : queueOptionItemsList) {
    if (row && row->IsEqualId(type, id)) return row;
  }
  return {};
}

// Goes from the main city window to its queue panel to the matching row. If any of them is missing
// the result is empty, so callers must check it.
Ref<Node> UIUtils::GetQueueItemBtn(int type, int id) {
  const auto hud = UIManager::Instance().FindWindow<MainCityWindow>();
  const auto panel = hud ? hud->node->GetInChildren<QueueContent>(true) : Ref<QueueContent>();
  const auto row = panel ? panel->GetQueueItem(type, id) : Ref<QueueOptionItem>();
  return row ? row->btn_speedUp : Ref<Node>();
}

}  // namespace game
