/*
 * The quest window shows one view at a time, chosen by the index its toggle group reports. While
 * enabled, a view listens to the quest manager's events and refills itself from the manager's
 * records. Its list view takes a sorted snapshot of one quest kind and hands each row its quest,
 * from which the row draws texts, rewards and buttons. Claims go back through the manager, and the
 * rows redraw when its events arrive rather than from the claim itself. Rewards for the daily
 * score take another path: a marker opens a preview through the window, which remembers the score
 * to claim.
 */
#include "events/quests/QuestsWindow.h"

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Notices.h"
#include "config/items/Items.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/MessageAwaitRequest.h"
#include "network/connection/ServerTime.h"
#include "protocol/player/Quests.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Layout.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

// The node references listed as OPTIONAL are tested before use below, so a layout may lack them;
// those under FIELDS are taken to be set.
COMPONENT(QuestsMainListView, Component, FIELDS(list), OPTIONAL(topObj, bottomObj, noObj));
COMPONENT(QuestsDailyListView, QuestsMainListView);
COMPONENT(QuestsMainListItem, BaseListViewItem,
          FIELDS(titleLbl, descLbl, progresLbl, stateSelect, gridCount, btnSelect, recieveBtn, goBtn),
          OPTIONAL(rect, content), ACTIONS(ShowReward, InitItems));
COMPONENT(QuestsDailyListItem, BaseListViewItem,
          FIELDS(titleLbl, descLbl, progresLbl, iconImg, recievedObj, gridCount, btnSelect, recieveBtn, goBtn),
          OPTIONAL(horizontal, contentRect, isRandom));
COMPONENT(QuestsDailyItem, UIRewardItemBase, FIELDS(width), OPTIONAL(line));
COMPONENT(QuestsMainView, Component, FIELDS(listView));
COMPONENT(QuestsDailyView, Component, FIELDS(grid, dailyCurrent, freshTime, progress, awardGrid),
          OPTIONAL(timeInterval));
COMPONENT(QuestsRandomView, Component,
          FIELDS(listView, warningBtn, refreshBtn, completeTimes, refreshLbl, refreshCount));
COMPONENT(QuestsWindow, WindowBase, FIELDS(closeBtn, toggleGroup, views, randomBtnObj), ACTIONS(CloseBtn));

namespace {

constexpr TextId kClaimFailed{10831}, kRefreshCount{10832}, kRefreshGold{10833}, kUnclaimedFirst{10834};
constexpr TextId kAskRefreshGold{10835}, kAskRefreshFree{10836}, kRefreshConfirm{10837}, kRandomRules{10838};
constexpr TextId kScoreReward{10839}, kGearFailed{10841}, kRewardPreview{10639};
constexpr int kRandomRulesTip = 20020;
constexpr std::string_view kClaimWord = "领取";
constexpr float kRewardIconScale = 0.844f;
constexpr float kDailyRewardWidth = 90;
const Vec3 kEntryScale{1.5f, 1.5f, 1.5f};

// The document is not tested, so this may be called only while one exists. It is looked up on each
// call, so no reference to an earlier manager is kept.
QuestsManager& Quests() { return *GameDocument::Instance()->QuestsManager; }

bool Is(const QuestsData& quest, QuestsState state) { return quest.state == static_cast<int32_t>(state); }

int Bits(QuestsMainListItem::ButtonState state) { return static_cast<int>(state); }

// Random quests take their text and reward from the row of their level.
Ptr<DropGroupData> RewardGroupOf(const QuestsData& quest, bool random) {
  // The id stays 0 when the quest's row is missing. Callers test the group they get back before
  // reading its items.
  int32_t dropId = 0;
  if (random) {
    if (quest.questsLvDefine) dropId = quest.questsLvDefine->Reward;
  } else if (quest.questsDefine) {
    dropId = quest.questsDefine->Reward;
  }
  return GameDocument::Instance()->DropManager->GetGroupDataById(dropId);
}

// The button states of a quest; a quest not yet under way shows none, so that a reused row loses its last ones.
int ButtonsOf(const QuestsData& quest, bool goShown) {
  // This is the same rule that the manager's badge counts apply, so a row offers its claim button
  // for the quests that a badge counts.
  if (quest_claim::QuestClaimable(quest.state)) return Bits(QuestsMainListItem::ButtonState::Reieve);
  switch (static_cast<QuestsState>(quest.state)) {
    case QuestsState::Unfinished:
      return goShown ? Bits(QuestsMainListItem::ButtonState::Go) : Bits(QuestsMainListItem::ButtonState::None);
    case QuestsState::Finished: break;  // claimable, above
    case QuestsState::Delivered: return Bits(QuestsMainListItem::ButtonState::Recieved);
    case QuestsState::Going: return Bits(QuestsMainListItem::ButtonState::Doing);
    case QuestsState::Unreceived: break;
  }
  return Bits(QuestsMainListItem::ButtonState::None);
}

bool HasJump(const QuestsData& quest) {
  // A list whose first entry is an empty string counts as no jump, just as an empty list does.
  return quest.questsDefine && !quest.questsDefine->QuickOpen.empty() && !quest.questsDefine->QuickOpen[0].empty();
}

// A row written as the chapter's guide reads it ("5:801") jumps from the book too, instead of leaving its Go button
// dead.
void Jump(const QuestsData& quest) {
  if (!HasJump(quest)) return;
  const auto& entries = quest.questsDefine->QuickOpen;
  UIUtils::QuestsQuickOpen(UIUtils::QuestJump(List<std::string>(entries.begin(), entries.end())));
}

void FillRewards(UIGridCount& grid, const List<IntPair>& items, int limit) {
  // With five rewards and a limit of 3 the grid is set to three copies, and the last two rewards
  // are not shown.
  const int count = std::min(items.Count(), limit);
  grid.SetCount(count);
  for (int i = 0; i < grid.ItemUsed.Count(); ++i) {
    const Ref<Node> copy = grid.ItemUsed[i];
    const Ref<ItemShowView> view = copy->Get<ItemShowView>();
    // The index test also guards the read of items[i] below, as the grid may hold more copies than
    // there are rewards. A copy without an item view is hidden too.
    if (!view || i >= count) {
      copy->SetActive(false);
      continue;
    }
    view->SetConfigId(items[i].x, items[i].y, true);
    copy->SetLocalScale(kRewardIconScale);
  }
}

std::string Progress(const QuestsData& quest) {
  // Progress beyond the goal is capped for display: 12 of 10 reads "10/10".
  return Format("{0}/{1}", std::min(quest.currentValue, quest.maxValue), quest.maxValue);
}

// Quest and reward group are taken by value: while the claim waits, the row may be handed another
// quest, and the tip must still show what this claim paid.
Task<> ClaimQuest(Ptr<QuestsData> quest, Ptr<DropGroupData> group) {
  if (!quest || !quest->questsDefine) co_return;
  switch (co_await Quests().QuestsClaim({quest->questsDefine->Id})) {
    case RequestEnd::Done:
      if (group) UIUtils::SimpleItemTipsResList(group->fixItems);
      break;
    case RequestEnd::Refused: UIUtils::SimpleTips(ToLanguage(kClaimFailed)); break;
    // Here it is unknown whether the claim was paid, so the player is told of the lost line and
    // sees neither a reward nor a refusal.
    case RequestEnd::LineTookIt: TellLineTookIt(); break;
  }
}

// A quest by its id, as its row shows it.
uint64_t QuestKey(const Ptr<QuestsData>& quest) {
  return quest && quest->questsDefine ? static_cast<uint64_t>(quest->questsDefine->Id) : 0;
}

}  // namespace

// ---- Lists

void QuestsMainListView::SetData(QuestsType type) {
  currentType = type;
  // The quests must be stored before the rows are bound, since the row callback reads `lists` by
  // index. It is a snapshot: later changes show once SetData runs again.
  lists = Quests().AnalysisQuests(type);
  list->BindRows(lists.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> row) { SetItemData(row, index); }});
  if (noObj) noObj->SetActive(lists.empty());
}

void QuestsMainListView::SetItemData(Ref<BaseListViewItem> row, int index) {
  // An index outside the snapshot becomes a null quest, which makes the row hide itself.
  const Ptr<QuestsData> quest = index >= 0 && index < lists.Count() ? lists[index] : nullptr;
  // One list view serves both row types, so the row's actual type picks the call; a row of another
  // type is left alone.
  if (const auto main = row.As<QuestsMainListItem>()) {
    main->SetData(quest, index);
  } else if (const auto daily = row.As<QuestsDailyListItem>()) {
    daily->SetData(quest, index);
  }
}

void QuestsMainListView::OnTop(bool top) {
  if (topObj) topObj->SetActive(top);
}

void QuestsMainListView::OnBottom(bool bottom) {
  if (bottomObj) bottomObj->SetActive(bottom);
}

// The list reports its ends as they change. A list filled before its view was laid out redraws once it has its height.
void QuestsMainListView::OnUpdate() {
  // This runs ahead of the return below, so that a list without end markers is redrawn on a resize
  // as well.
  list->RefreshWhenResized();
  if (!topObj && !bottomObj) return;
  const bool top = list->IsAtFirstIndex(), bottom = list->IsAtLastIndex();
  if (atTop_ != top) OnTop(top);
  if (atBottom_ != bottom) OnBottom(bottom);
  atTop_ = top;
  atBottom_ = bottom;
}

// The main and daily rows share their buttons' wiring and how a quest is handed to them.
template <class Row>
void WireRowButtons(Row& row) {
  // The row is the owner of both handlers, which lets UnwireRowButtons remove them by that same
  // pointer.
  row.goBtn->onClick.Add(&row, &Row::GoBtn);
  // The lambda drops the task that RecieveBtn returns. It holds the row by reference, so it must
  // be removed before the row is gone, which OnDestroy sees to.
  row.recieveBtn->onClick.Add(&row, [&row] { row.RecieveBtn(); });
}

template <class Row>
void UnwireRowButtons(Row& row) {
  // The buttons are tested because they may already be gone when the row is destroyed.
  if (row.goBtn) row.goBtn->onClick.RemoveAll(&row);
  if (row.recieveBtn) row.recieveBtn->onClick.RemoveAll(&row);
}

template <class Row>
void ShowRowQuest(Row& row, Ptr<QuestsData> data) {
  // The quest is stored even when it is null, so that a reused row cannot claim or jump for the
  // quest it showed before.
  row.questsData = std::move(data);
  if (!row.questsData || !row.questsData->questsDefine) return row.node->SetActive(false);
  row.node->SetActive(true);
  row.node->SetName(Format("item{0}", row.questsData->questsDefine->Id));
  // InitData reads the quest and its config row without testing them; the return above is what
  // guarantees both.
  row.InitData();
}

// ---- Main rows

void QuestsMainListItem::OnCreate() { WireRowButtons(*this); }

void QuestsMainListItem::OnDestroy() { UnwireRowButtons(*this); }

// The list hands over an index; the view above turns it into the quest.
void QuestsMainListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
}

uint64_t QuestsMainListItem::ShownEntry() const { return QuestKey(questsData); }

void QuestsMainListItem::SetData(Ptr<QuestsData> data, int /*index*/) { ShowRowQuest(*this, std::move(data)); }

void QuestsMainListItem::InitData() {
  const QuestsDefine& define = *questsData->questsDefine;
  // This has to be set before InitItems and any claim, as RewardGroup uses it to choose between
  // the level's reward and the quest's own.
  isRandom = define.Type == static_cast<int32_t>(QuestsType::Random);
  titleLbl->SetText(ToLanguage(define.NameId));
  titleLbl->SetColor(isRandom ? ColorUtils::GetColorByQuality(static_cast<proto::colourType>(define.Quality))
                              : ColorUtils::WHITE);
  if (isRandom) {
    // A random quest whose level has no row gets an empty description, which also clears the text
    // of a reused row.
    descLbl->SetText(questsData->questsLvDefine ? ToLanguage(questsData->questsLvDefine->DataexplainId) : "");
  } else {
    descLbl->SetText(ToLanguage(define.DescId));
  }
  // The state look knows just two cases, so a quest to be claimed and one already claimed share
  // the done look. The buttons tell them apart.
  const bool done = Is(*questsData, QuestsState::Finished) || Is(*questsData, QuestsState::Delivered);
  stateSelect->Show(static_cast<int>(done ? DoneState::Done : DoneState::Doing));
  progresLbl->SetText(Progress(*questsData));
  InitItems();
  InitButtons();
}

void QuestsMainListItem::InitButtons() {
  // Show must run first, because the next step reads whether the chosen look left the jump button
  // on. Done the other way round, it would read the look of the row's previous quest.
  btnSelect->Show(ButtonsOf(*questsData, true));
  // The jump button is the look's own child: it stays hidden in the other looks and without a jump.
  goBtn->SetActive(goBtn->node->ActiveSelf() && HasJump(*questsData));
}

void QuestsMainListItem::InitItems() {
  const auto group = RewardGroup();
  // Main rows show all their rewards, so the limit is the largest int. Without a group an empty
  // list is passed, which clears the icons of a reused row.
  FillRewards(*gridCount, group ? group->fixItems : List<IntPair>{}, std::numeric_limits<int>::max());
  // The box is as wide as its content up to maxWidth: with a maximum of 400, content of 300 gives
  // 300 and content of 520 gives 400.
  if (rect && content) rect->SetWidth(std::min(content->Size().x, maxWidth));
}

Ptr<DropGroupData> QuestsMainListItem::RewardGroup() const {
  return questsData ? RewardGroupOf(*questsData, isRandom) : nullptr;
}

void QuestsMainListItem::GoBtn() {
  if (questsData) Jump(*questsData);
}

// The reward group is resolved at the press, before the request is sent, while the row still holds
// the quest being claimed.
Task<> QuestsMainListItem::RecieveBtn() { return ClaimQuest(questsData, RewardGroup()); }

void QuestsMainListItem::ShowReward() {
  const auto group = RewardGroup();
  if (!group) return;
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    RewardView::Items items;
    for (const IntPair& item : group->fixItems) items.emplace_back(item.x, item.y);
    // The empty callback and the first false make this a mere preview: nothing can be claimed from
    // it.
    view->SetItems(items, {}, false, true, ToLanguage(kRewardPreview), kClaimWord);
  }
}

// ---- Daily rows

void QuestsDailyListItem::OnCreate() { WireRowButtons(*this); }

void QuestsDailyListItem::OnDestroy() { UnwireRowButtons(*this); }

void QuestsDailyListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
}

uint64_t QuestsDailyListItem::ShownEntry() const { return QuestKey(questsData); }

void QuestsDailyListItem::SetData(Ptr<QuestsData> data, int /*index*/) { ShowRowQuest(*this, std::move(data)); }

void QuestsDailyListItem::InitData() {
  const QuestsDefine& define = *questsData->questsDefine;
  titleLbl->SetText(ToLanguage(define.NameId));
  descLbl->SetText(ToLanguage(define.DescId));
  // The layout's own icon is kept the first time, before any quest's picture overwrites it. Taken
  // later, it could be the picture of the row's last quest, and quests without a Pic would show
  // that.
  if (!iconTaken_) {
    defaultIcon_ = AssetRef<Sprite>(iconImg->GetSprite());
    iconTaken_ = true;
  }
  iconImg->SetSprite(define.Pic.empty() ? defaultIcon_ : AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(define.Pic)));
  const bool delivered = Is(*questsData, QuestsState::Delivered);
  recievedObj->SetActive(delivered);
  // A delivered quest shows its mark in place of the whole button group, so whatever look
  // InitButtons picks below stays hidden.
  btnSelect->SetActive(!delivered);
  const int shown = std::min(questsData->currentValue, questsData->maxValue);
  // Just the current number is coloured: 3 of 5 is light yellow, and 5 of 5, or more, is green.
  // The goal after the slash keeps the label's colour.
  const Color color = questsData->currentValue < questsData->maxValue ? ColorUtils::LightYellow : ColorUtils::GREEN;
  progresLbl->SetText(
      Concat(ColorUtils::withColor(std::to_string(shown), color), Format("/{0}", questsData->maxValue)));
  InitItems();
  InitButtons();
}

void QuestsDailyListItem::InitButtons() {
  // This child is found by name and may be absent, in which case nothing is switched.
  if (const auto state = node->Find("State")) state->SetActive(Is(*questsData, QuestsState::Delivered));
  // Going is under way with nothing to press, like Unreceived: neither keeps another quest's buttons.
  const int buttons =
      Is(*questsData, QuestsState::Going) ? Bits(QuestsMainListItem::ButtonState::None) : ButtonsOf(*questsData, true);
  btnSelect->Show(buttons);
  // As in the main rows, this may hide the jump button but never bring it back, and it relies on
  // Show having run just before.
  goBtn->SetActive(goBtn->node->ActiveSelf() && HasJump(*questsData));
}

void QuestsDailyListItem::InitItems() {
  const auto group = RewardGroup();
  FillRewards(*gridCount, group ? group->fixItems : List<IntPair>{}, kMaxRewards);
}

Ptr<DropGroupData> QuestsDailyListItem::RewardGroup() const {
  return questsData ? RewardGroupOf(*questsData, isRandom) : nullptr;
}

void QuestsDailyListItem::GoBtn() {
  if (questsData) Jump(*questsData);
}

Task<> QuestsDailyListItem::RecieveBtn() { return ClaimQuest(questsData, RewardGroup()); }

void QuestsDailyListItem::SetScrollrect(int itemCount) {
  if (!contentRect) return;
  // The width never falls below kMaxRewards cells, so rows with few rewards keep a common size.
  const int n = std::max(kMaxRewards, itemCount);
  float spacing = 0, left = 0, right = 0;
  if (horizontal) {
    if (const auto layout = horizontal->Get<engine::LinearLayout>()) {
      spacing = layout->Gap();
      left = layout->Padding().left;
      right = layout->Padding().right;
    }
  }
  // There is one gap fewer than there are cells. With n at 5, a gap of 10 and 20 of padding on
  // each side, the width is 5 * 90 + 10 * 4 + 40 = 530. Without a layout, gap and padding count as
  // 0.
  contentRect->SetWidth(static_cast<float>(n) * kDailyRewardWidth + spacing * static_cast<float>(n - 1) + left + right);
}

// ---- Score rewards

void QuestsDailyItem::SetData(Ptr<QuestsDaily> gear, int current, int max) {
  daily = std::move(gear);
  // A null reward leaves the marker drawn as it was, though `daily` is now empty.
  if (!daily) return;
  score = daily->Score;
  dropId = daily->DropId;
  if (valueLbl) valueLbl->SetText(std::to_string(score));
  // State 1 means the reward has been claimed already; the marker's look follows from that and
  // from the current score against its own.
  SetState(current, score, daily->State == 1);
  // Before any reward has a score above 0 every marker sits at the start of the bar.
  const float at = max > 0 ? width * static_cast<float>(score) / static_cast<float>(max) : 0;
  // The position is the score's share of the bar: with a width of 600, a score of 30 and a maximum
  // of 120, it is 150. The cap keeps a marker from leaving the bar.
  node->SetAnchoredPosition(Vec2(std::min(at, width), 0));
  // The marker of the highest reward has no dividing line, as it stands at the bar's end.
  if (line) line->SetActive(score != max);
}

void QuestsDailyItem::GotBtn() { Preview(true); }
void QuestsDailyItem::UnCompleteBtn() { Preview(false); }

void QuestsDailyItem::Preview(bool canGot) {
  // The preview goes through the open quest window, which keeps the score and sends the claim. If
  // that window is not open, the press does nothing.
  if (const auto window = UIManager::Instance().FindWindow<QuestsWindow>()) {
    window->ShowReward(GameDocument::Instance()->DropManager->GetGroupDataById(dropId), score, canGot);
  }
}

// ---- Views

void QuestsMainView::OnEnable() {
  // While `init` is set, an enable is used up on clearing it: the view neither fills itself nor
  // subscribes until it is enabled again.
  if (init) {
    init = false;
    return;
  }
  // Changes that came while the view was off were not heard, so it refills from the manager before
  // it starts to listen.
  UpdateData();
  Quests().OnChange.Add(this, &QuestsMainView::UpdateData);
}

void QuestsMainView::OnDisable() {
  // This also runs after the enable that just cleared `init`, when there was no handler to remove.
  Quests().OnChange.Remove(this, &QuestsMainView::UpdateData);
  // A scaling still under way is brought to its end, so that the rows are not left half grown.
  UIUtils::TweenComplete(listView->list->node);
}

void QuestsMainView::UpdateData() {
  listView->list->node->SetActive(true);
  listView->SetData(QuestsType::Main);
  // The animation needs the new row count, so it follows SetData.
  UIUtils::TweenScaleGridItem(listView->list->node, kEntryScale, listView->lists.Count());
}

void QuestsDailyView::OnEnable() {
  if (init) {
    init = false;
    return;
  }
  UpdateData();
  // Both events matter here: the score moves the bar and its markers, while a quest's progress
  // changes the rows.
  Quests().OnDailyValueChange.Add(this, &QuestsDailyView::UpdateData);
  Quests().OnChange.Add(this, &QuestsDailyView::UpdateData);
}

void QuestsDailyView::OnDisable() {
  Quests().OnDailyValueChange.Remove(this, &QuestsDailyView::UpdateData);
  Quests().OnChange.Remove(this, &QuestsDailyView::UpdateData);
}

void QuestsDailyView::UpdateData() {
  grid->SetData(QuestsType::Daily);
  UIUtils::TweenScaleGridItem(grid->list->node, kEntryScale, grid->lists.Count());
  UpdateAwardItems();
  UpdateTimes();
  // This lets OnUpdate run the countdown, and the time taken below starts a fresh interval, as the
  // label has just been drawn.
  startCountTime = true;
  currentTime = static_cast<float>(engine::Time::RealNow());
  dailyCurrent->SetText(std::to_string(Quests().currentDailyValue()));
  // A score beyond the top reward makes the manager's ratio exceed 1, so it is clamped before it
  // fills the bar.
  progress->SetFillAmount(std::clamp(Quests().progress(), 0.f, 1.f));
}

void QuestsDailyView::UpdateAwardItems() {
  List<Ptr<QuestsDaily>> gears;
  for (const auto& [gearScore, gear] : Quests().dailys) gears.push_back(gear);
  // The markers are put in order of score, so that the grid's copies follow the bar from its start
  // to its end.
  std::ranges::stable_sort(gears, {}, [](const Ptr<QuestsDaily>& gear) { return gear->Score; });
  awardGrid->SetCount(gears.Count());
  for (int i = 0; i < awardGrid->ItemUsed.Count() && i < gears.Count(); ++i) {
    if (const auto marker = awardGrid->ItemUsed[i]->Get<QuestsDailyItem>()) {
      // The maximum is the one that progress() divides by, so a marker stands where the bar's fill
      // ends when the score equals its own.
      marker->SetData(gears[i], Quests().currentDailyValue(), Quests().maxDailyValue);
    }
  }
}

void QuestsDailyView::UpdateTimes() {
  // The remaining time is measured by the game server's clock, not the device's. Once the refresh
  // time has passed it stays at 0 instead of turning negative.
  const int64_t left =
      std::max<int64_t>(Quests().dailyRefreshTime - ServerConnector::GameSvrTime().ClientTimeMillisecond(), 0);
  // The difference is in milliseconds: 90500 becomes 90 seconds, the fraction being cut off.
  freshTime->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(left / 1000), false));
}

void QuestsDailyView::OnUpdate() {
  if (!startCountTime) return;
  const float now = static_cast<float>(engine::Time::RealNow());
  // The label is redrawn at intervals, not on each frame. As UpdateTimes works the rest out anew
  // from the clock, late or skipped frames add no error.
  if (now - currentTime <= timeInterval) return;
  currentTime = now;
  UpdateTimes();
}

void QuestsRandomView::OnEnable() {
  if (init) {
    init = false;
    return;
  }
  UpdateData();
  Quests().OnChange.Add(this, &QuestsRandomView::UpdateData);
  Quests().OnRandomChange.Add(this, &QuestsRandomView::UpdateCountData);
  // The buttons are wired on enable and released in OnDisable, so that showing the view again does
  // not add a second handler. The lambda drops the task that RefreshBtn returns.
  refreshBtn->onClick.Add(this, [this] { RefreshBtn(); });
  warningBtn->onClick.Add(this, &QuestsRandomView::WarningBtn);
}

void QuestsRandomView::OnDisable() {
  Quests().OnChange.Remove(this, &QuestsRandomView::UpdateData);
  Quests().OnRandomChange.Remove(this, &QuestsRandomView::UpdateCountData);
  refreshBtn->onClick.RemoveAll(this);
  warningBtn->onClick.RemoveAll(this);
  UIUtils::TweenComplete(listView->list->node);
}

void QuestsRandomView::UpdateData() {
  // The quests may change while the rows are still growing from the last fill, so that animation
  // is finished before the rows are bound again.
  UIUtils::TweenComplete(listView->list->node);
  listView->SetData(QuestsType::Random);
  UIUtils::TweenScaleGridItem(listView->list->node, kEntryScale, listView->lists.Count());
  UpdateCountData();
}

void QuestsRandomView::UpdateCountData() {
  const QuestsManager& quests = Quests();
  completeTimes->SetText(std::to_string(quests.completeCount));
  // A price of 1 or more means the refresh costs gold, and both number and label switch to it: a
  // price of 50 shows 50, while a price of 0 with a count of 3 shows 3.
  const bool gold = quests.refreshGold >= 1;
  refreshCount->SetText(std::to_string(gold ? quests.refreshGold : quests.refreshCount));
  refreshLbl->SetText(ToLanguage(gold ? kRefreshGold : kRefreshCount));
}

Task<> QuestsRandomView::RefreshBtn() {
  const Ref<QuestsManager> quests = GameDocument::Instance()->QuestsManager;
  const auto shown = quests->AnalysisQuests(QuestsType::Random);
  // A finished quest still has its reward to claim, so the question then opens with a reminder of
  // it.
  const bool claimable =
      std::ranges::any_of(shown, [](const Ptr<QuestsData>& q) { return Is(*q, QuestsState::Finished); });
  const std::string prefix = claimable ? ToLanguage(kUnclaimedFirst) : std::string();
  // The question follows the same rule as the counter: below 1 gold it names the refresh count,
  // otherwise the price.
  const std::string question = quests->refreshGold < 1 ? FormatText(kAskRefreshFree, prefix, quests->refreshCount)
                                                       : FormatText(kAskRefreshGold, prefix, quests->refreshGold);
  // The await yields the message box, not the player's answer. The refresh is sent from the
  // confirm action, and cancelling has no action of its own.
  const Ref<MsgWindow> box =
      co_await UIUtils::MsgWindowAsk(question,
                                     Action(this,
                                            [this] {
                                              AudioManagerExtension::PlaySound(AC_Audio::Items::renwu_shuaxin);
                                              Refresh();
                                            }),
                                     {});
  // The label can be set only once the box exists, and the await may have yielded none.
  if (box) box->SetConfirmButtonLabel(ToLanguage(kRefreshConfirm));
}

Task<> QuestsRandomView::Refresh() {
  // The rows are redrawn only on success; after a failed request the view stays as it was.
  if (co_await Quests().QuestRandomRefresh()) UpdateData();
}

void QuestsRandomView::WarningBtn() {
  const auto tip = UIUtils::GetTipMsgById(kRandomRulesTip);
  // Without a row for the tip the box still opens, with its title and an empty body.
  UIUtils::ShowMessageBox(ToLanguage(kRandomRules), tip ? ToLanguage(tip->ContentId) : std::string());
}

// ---- The window

void QuestsWindow::DoEnable() {
  WindowBase::DoEnable();
  closeBtn->onClick.Add(this, &QuestsWindow::CloseBtn);
  // OnSelect is assigned rather than added to, so there is a single handler, and DoDisable clears
  // it by assigning an empty one.
  toggleGroup->OnSelect = {this, [this](std::string index) { ToggleGroup(std::move(index)); }};
}

void QuestsWindow::DoDisable() {
  WindowBase::DoDisable();
  closeBtn->onClick.Remove(this, &QuestsWindow::CloseBtn);
  toggleGroup->OnSelect = {};
}

void QuestsWindow::ShowData() {
  // All views are switched off first, so the one picked below gets a fresh enable even if it was
  // already showing.
  for (const auto& view : views) view->SetActive(false);
  // With the chapter constant at 7, the random quests' button appears once the current chapter is
  // 8 or later, or all chapters are done.
  randomBtnObj->SetActive(Quests().IsChapterComplete(QuestsManager::kRandomQuestsChapter));
  toggleGroup->Select(0);
  // The view is switched here directly, so that it shows even if selecting the first toggle
  // reports no change. Without a value the first view is taken.
  ToggleGroup(toggleGroup->value.value_or("0"));
}

void QuestsWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  ShowData();
}

void QuestsWindow::ToggleGroup(std::string index) {
  // Text that is not a number falls back to the first view. A number beyond the list leaves all
  // views off.
  const int shown = TryParseInt(index).value_or(0);
  for (int i = 0; i < views.Count(); ++i) views[i]->SetActive(i == shown);
}

void QuestsWindow::CloseBtn() { FinishWindow(); }

void QuestsWindow::ShowReward(Ptr<DropGroupData> dropData, int32_t rewardScore, bool canGot) {
  // The score is kept in the window because the claim comes later, from the reward view's
  // callback, which passes back just the items.
  score = rewardScore;
  RewardView::Items items;
  // The items come from the first entry of the drop's group. Without one, the reward view opens
  // empty.
  if (dropData && !dropData->group.empty()) {
    for (const IntPair& item : GameDocument::Instance()->DropManager->GetAllItems(dropData->group[0]->TeamId)) {
      items.emplace_back(item.x, item.y);
    }
  }
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    // The claim callback is passed in either case; canGot tells the reward view whether this
    // reward can be claimed now.
    view->SetItems(items, {this, [this](const RewardView::Items& shown) { Recieve(shown); }}, canGot, false,
                   ToLanguage(kScoreReward), kClaimWord);
  }
}

Task<> QuestsWindow::Recieve(List<std::pair<int, int>> items) {
  // The score claimed is that of the last preview opened. On failure the player gets a tip and no
  // items are shown.
  if (!co_await Quests().QuestDailyAward(score)) {
    UIUtils::SimpleTips(ToLanguage(kGearFailed));
    co_return;
  }
  // The items announced are the ones the reward view had shown, repacked into the pair type that
  // the tip takes.
  List<IntPair> granted;
  for (const auto& [id, count] : items) granted.push_back({id, count});
  UIUtils::SimpleItemTipsResList(granted);
}

}  // namespace game
