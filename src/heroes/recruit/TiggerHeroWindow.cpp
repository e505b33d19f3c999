/*
 * Shows a staged event from the city's button down to the single target of a stage. The button
 * draws the state that the manager announces, and a press fetches a panel and hands it to the
 * window. The window keeps two panels: the stage the player is in and the stage being looked at,
 * which differ while the player browses the chain. Rows read both panels through their window
 * pointer, so the window sets that pointer before it fills a row. Claims go through the manager
 * and are followed by a new panel request or by closing the window.
 */
#include "heroes/recruit/TiggerHeroWindow.h"

#include <algorithm>

#include "campaign/GodsWarManager.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "config/heroes/Recruiting.h"
#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/recruit/TiggerHeroManager.h"
#include "heroes/recruit/TiggerHeroRankWindow.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/heroes/Recruiting.h"
#include "pve/invasion/ForeignMnager.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ToggleList.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(TiggerHeroCityBtn, Component, FIELDS(nameTxt, countDown, btn, redPoint), ACTIONS(OpenPanel));
RECORD(TiggerHeroItem::TransformData, FIELDS(stateObj, content, num, recieveSelect, goBtn, recieveBtn),
       OPTIONAL(window));
COMPONENT(TiggerHeroItem, Component, FIELDS(data), ACTIONS(GoBtn, RecieveBtn, ShowReward));
RECORD(TiggerHeroWindow::TransformData,
       FIELDS(title, chapterName, content, timeTxt, countDownTime, lockTime, finishTime, inStageTime, questCount,
              questGrid, rewardGrid, rewardBtnSelect, recieveAllBtn, leftToggleItem));
COMPONENT(TiggerHeroWindow, WindowBase, FIELDS(data), ACTIONS(RecieveAllReward, OnRankBtnClick, FinishWindow));

namespace {

constexpr TextId kEnded{13097}, kOpensAfter{14757}, kOpensLater{13666}, kClaimFailed{10831}, kRewardTitle{10639};
// States of a target: still open, met with its reward unclaimed, claimed.
constexpr int kOpen = 0, kMet = 1, kClaimed = 2;
constexpr int kButtonOpen = 1, kButtonHidden = 2;
constexpr int kAllMet = 1, kSomeOpen = 2;
// Values for the row's select group, one bit each. The first three follow the target's own state,
// the last two the stage's place before or after the current one.
constexpr int kRowOpen = 1, kRowClaimable = 2, kRowClaimed = 4, kRowPast = 8, kRowLater = 16;

// Dereferences the document and its manager unchecked, so it may be used only while both exist.
// The disabling methods test them by hand instead.
TiggerHeroManager& Manager() { return *GameDocument::Instance()->TiggerHeroManager; }

// Milliseconds, the unit in which each EndTime below is compared.
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

const List<IntPair>& FixedItems(int dropGroup) {
  // Static because the function returns a reference: a local list would be gone before the caller
  // reads it.
  static const List<IntPair> kNone;
  const auto document = GameDocument::Instance();
  return document && document->DropManager ? document->DropManager->GetFixedtems(dropGroup) : kNone;
}

}  // namespace

// ---- The city's button

void TiggerHeroCityBtn::OnEnable() {
  Manager().OnCityBtnChange.Add(this, &TiggerHeroCityBtn::ShowData);
  // The event only tells of later changes, so the state the manager already holds is drawn at
  // once.
  ShowData(Manager().btnData);
}

void TiggerHeroCityBtn::OnDisable() {
  if (const auto document = GameDocument::Instance(); document && document->TiggerHeroManager) {
    document->TiggerHeroManager->OnCityBtnChange.Remove(this, &TiggerHeroCityBtn::ShowData);
  }
}

void TiggerHeroCityBtn::ShowData(const Ptr<SC_TiggerHeroBtn>& state) {
  // Kept for the count-down's end, which draws the same state once more.
  btnData = state;
  countDown->node->SetActive(static_cast<bool>(state));
  if (!state) {
    btn->SetActive(false);
    return;
  }
  const bool running = ServerNow() < state->EndTime;
  // State 1 shows the button even after the end, state 2 hides it even before, and another state
  // such as 0 shows it only until EndTime.
  btn->SetActive(state->State == kButtonOpen || (running && state->State != kButtonHidden));
  const auto document = GameDocument::Instance();
  const bool reconnecting = (document->ForeignMnager && document->ForeignMnager->needReconnect) ||
                            (document->GodsWarManager && document->GodsWarManager->NeedReconnect());
  // The HUD's re-read shows the button again and leaves the unlock pass to an opening or to the button's change.
  const Ref<MainCityWindow> hud = UIManager::Instance().FindWindow<MainCityWindow>();
  if (hud && !hud->IsReadingAgain() && !reconnecting) {
    BtnUnlockController::Instance()->StartBtnUnlock();
  }
  const auto stage = TableLoaderExtension::ToTiggerHeroDefine(state->Id);
  nameTxt->SetText(stage ? ToLanguage(stage->NameId) : std::string{});
  if (running) {
    // When the count-down runs out, the second pass finds the stage no longer running: state 1
    // then keeps the button with the ended text, and the others lose it.
    UIUtils::SetCountDownTimeWithEnd(countDown, state->EndTime, {this, [this] {
                                                                   countDown->SetText(ToLanguage(kEnded));
                                                                   ShowData(btnData);
                                                                 }});
  } else if (state->State != kButtonOpen) {
    btn->SetActive(false);
  } else {
    countDown->SetText(ToLanguage(kEnded));
  }
  // The condition groups as (pointEnable and state 0) ? true : state 1. State 0 has a point only
  // until the panel was opened once, state 1 has it regardless, and state 2 has none.
  redPoint->SetActive(pointEnable && state->State == kOpen ? true : state->State == kButtonOpen);
}

void TiggerHeroCityBtn::OpenPanel() { Open(); }

Task<> TiggerHeroCityBtn::Open() {
  const Ptr<SC_TiggerHeroPanel> panel = co_await Manager().GetPanel();
  // Without a panel nothing opens, and pointEnable stays set, so the red point is not used up by a
  // failed request.
  if (!panel) co_return;
  pointEnable = false;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<TiggerHeroWindow>(kFullScreen)) {
    window->ShowData(panel);
  }
}

// ---- A target

void TiggerHeroItem::ShowData(const Ptr<TiggerHeroTargetInfo>& target) {
  targetData = target;
  targetDefine = TableLoaderExtension::ToTiggerHeroTargetDefine(target->Id);
  data.content->SetText(targetDefine ? ToLanguage(targetDefine->DesId) : std::string{});
  // Dereferenced unchecked: data.window must be set before this method is called.
  const TiggerHeroWindow& window = *data.window;
  const bool current = window.selectedPanel && window.IsInThisStage(window.selectedPanel->Id);
  // Progress is shown for the current stage only and is capped at the goal: 12 of 10 reads 10/10.
  data.num->SetText(
      current ? Concat(ColorUtils::withColor(UIUtils::ResourceFormatByInt(std::min(target->Cur, target->NeedValue)),
                                             ColorUtils::WHITE),
                       "/", UIUtils::ResourceFormatByInt(target->NeedValue))
              : std::string{});
  data.stateObj->SetActive(TiggerHeroWindow::IsComplete(*target));
  mask_ = target->State == kMet ? kRowClaimable : target->State == kClaimed ? kRowClaimed : kRowOpen;
  // The stage's place overrides the target's own state. Smaller ids count as earlier: with stage 5
  // current, every target of stage 3 gets 8 and every target of stage 7 gets 16, so neither offers
  // a claim.
  if (window.selectedPanel && window.inStageMes) {
    if (window.selectedPanel->Id < window.inStageMes->Id) {
      mask_ = kRowPast;
    } else if (window.selectedPanel->Id > window.inStageMes->Id) {
      mask_ = kRowLater;
    }
  }
  data.recieveSelect->Show(mask_);
  // A target whose first jump entry is blank has nowhere to go. The button also needs an open row,
  // so it disappears once the target is met.
  const bool canGo = targetDefine && !targetDefine->QuickOpen.empty() && !IsWhiteSpace(targetDefine->QuickOpen[0]);
  data.goBtn->SetActive(mask_ == kRowOpen && canGo);
}

void TiggerHeroItem::GoBtn() {
  if (!targetDefine || targetDefine->QuickOpen.empty() || targetDefine->QuickOpen[0].empty()) return;
  UIUtils::QuestsQuickOpen(targetDefine->QuickOpen);
}

void TiggerHeroItem::RecieveBtn() { Recieve(); }

Task<> TiggerHeroItem::Recieve() {
  if (!targetData) co_return;
  // Copied before the wait, because a panel that arrives meanwhile can give this row another
  // target and the tip would then list the wrong items.
  const List<IntPair> rewards = targetDefine ? FixedItems(targetDefine->Reward) : List<IntPair>{};
  if (co_await Manager().GetConReward(targetData->Id)) {
    UIUtils::SimpleItemTipsResList(rewards);
    // The returned panel is not used here; the window takes new panels through OnPanelChange.
    co_await Manager().GetPanel();
  } else {
    Tip(kClaimFailed);
  }
}

void TiggerHeroItem::ShowReward() {
  RewardView::Items items;
  if (targetDefine) {
    for (const IntPair& item : FixedItems(targetDefine->Reward)) items.emplace_back(item.x, item.y);
  }
  if (const auto popup = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    popup->SetItems(items, {}, false, true, ToLanguage(kRewardTitle), "领取");
  }
}

// ---- The window

TiggerHeroWindow::TiggerHeroWindow() : selectedPanel(New<SC_TiggerHeroPanel>(SC_TiggerHeroPanel{.Id = -1})) {}
// Defined here because the header only declares GoPool, and destroying the unique_ptr member needs
// the whole type.
TiggerHeroWindow::~TiggerHeroWindow() = default;

void TiggerHeroWindow::DoEnable() {
  WindowBase::DoEnable();
  data.recieveAllBtn->Get<Button>()->onClick.Add(this, &TiggerHeroWindow::RecieveAllReward);
  Manager().OnPanelChange.Add(this, &TiggerHeroWindow::OnPanelChange);
}

void TiggerHeroWindow::DoDisable() {
  // The button may already be gone at this point, so it is looked up again and tested before the
  // listener is removed.
  if (const auto button = data.recieveAllBtn ? data.recieveAllBtn->Get<Button>() : Ref<Button>()) {
    button->onClick.Remove(this, &TiggerHeroWindow::RecieveAllReward);
  }
  if (const auto document = GameDocument::Instance(); document && document->TiggerHeroManager) {
    document->TiggerHeroManager->OnPanelChange.Remove(this, &TiggerHeroWindow::OnPanelChange);
  }
  WindowBase::DoDisable();
}

void TiggerHeroWindow::DoReactive() {
  WindowBase::DoReactive();
  AskAgain();
}

// Started without waiting and without using the result. It serves both the window's return and the
// end of the count-down.
void TiggerHeroWindow::AskAgain() { Manager().GetPanel(); }

// For the player's own stage: it becomes both the current and the selected one. RefreshData alone
// changes just the selection.
void TiggerHeroWindow::ShowData(const Ptr<SC_TiggerHeroPanel>& panel) {
  inStageMes = panel;
  RefreshData(panel);
}

void TiggerHeroWindow::RefreshData(const Ptr<SC_TiggerHeroPanel>& panel) {
  selectedPanel = panel;
  InitData();
}

void TiggerHeroWindow::OnPanelChange(const Ptr<SC_TiggerHeroPanel>& panel) {
  inStageMes = panel;
  // The current stage is replaced in any case, but the screen is redrawn only if it shows that
  // same stage, so a player browsing another one is not pulled away. The test for a positive id
  // keeps an empty panel from matching the constructor's placeholder of -1.
  if (panel->Id > 0 && selectedPanel && panel->Id == selectedPanel->Id) RefreshData(panel);
}

bool TiggerHeroWindow::IsInThisStage(int id) const { return inStageMes && id == inStageMes->Id; }

bool TiggerHeroWindow::IsComplete(const TiggerHeroTargetInfo& target) {
  return target.State == kMet || target.State == kClaimed;
}

int TiggerHeroWindow::GetLevelOfTigerById(int id) {
  const auto row = TableLoaderExtension::ToTiggerHeroDefine(id);
  // Ids run in blocks of ten per type, and the level is the place in the block: id 13 of type 2
  // gives 13 - 20 + 10 = 3. An unknown id gives 0.
  return row ? row->Id - 10 * row->Type + 10 : 0;
}

void TiggerHeroWindow::InitData() {
  // Has to come before BuildStages, which takes the chain's type from this row.
  define = TableLoaderExtension::ToTiggerHeroDefine(selectedPanel->Id);
  const List<Ptr<TiggerHeroTargetInfo>>& targets = selectedPanel->TargetInfo;
  if (!isInited) BuildStages();
  for (const auto& toggle : stages_) toggle->Select(toggle->id == selectedPanel->Id);
  const std::string name = define ? ToLanguage(define->NameId) : std::string{};
  data.title->SetText(name);
  data.chapterName->SetText(name);
  data.content->SetText(define ? ToLanguage(define->DescId) : std::string{});
  SetTime();

  // The end of the count-down asks for a new panel rather than changing the stage locally.
  if (ServerNow() >= selectedPanel->EndTime) {
    data.countDownTime->SetText(ToLanguage(kEnded));
  } else {
    UIUtils::SetCountDownTimeWithEnd(data.countDownTime, selectedPanel->EndTime, {this, &TiggerHeroWindow::AskAgain});
  }

  // Claimed targets count as met too, so claiming one does not lower the number.
  const int met = static_cast<int>(std::ranges::count_if(targets, [](const auto& t) { return IsComplete(*t); }));
  data.questCount->SetText(Format("({0}/{1})", met, targets.Count()));
  // A stage without targets must not count as complete, which 0 >= 0 alone would make it.
  data.rewardBtnSelect->Show(!targets.empty() && met >= targets.Count() ? kAllMet : kSomeOpen);
  data.questGrid->SetCount(targets.Count());
  for (int i = 0; i < data.questGrid->ItemUsed.Count(); ++i) {
    const Ref<Node> row = data.questGrid->ItemUsed[i];
    if (const auto item = row->Get<TiggerHeroItem>(); item && targets.HasIndex(i)) {
      // Set ahead of ShowData, which reads the selected and the current stage through it.
      item->data.window = this;
      item->ShowData(targets[i]);
    } else {
      row->SetActive(false);
    }
  }

  const List<IntPair> rewards = define ? FixedItems(define->Reward) : List<IntPair>{};
  data.rewardGrid->SetCount(rewards.Count());
  for (int i = 0; i < data.rewardGrid->ItemUsed.Count(); ++i) {
    const Ref<Node> cell = data.rewardGrid->ItemUsed[i];
    if (const auto view = cell->Get<ItemShowView>(); view && rewards.HasIndex(i)) {
      view->SetConfigId(rewards[i].x, rewards[i].y, true);
    } else {
      cell->SetActive(false);
    }
  }
}

void TiggerHeroWindow::BuildStages() {
  // Built once a window: later panels only move the highlight.
  isInited = true;
  if (!_leftItemPool) _leftItemPool = std::make_unique<GoPool<ToggleListItem>>(data.leftToggleItem);
  _leftItemPool->RecycleAll();
  stages_.clear();
  if (!define) return;
  const int chain = define->Type;
  for (const auto& row : TableLoader::Config().TiggerHero()) {
    if (row->Type != chain) continue;
    auto empty = New<SC_TiggerHeroPanel>(SC_TiggerHeroPanel{.Id = row->Id, .Reward = 0});
    for (const std::string& part : Split(row->Targets, ',')) {
      const auto target = TableLoaderExtension::ToTiggerHeroTargetDefine(ParseInt(Trim(part)));
      if (target) empty->TargetInfo.push_back(New<TiggerHeroTargetInfo>(TiggerHeroTargetInfo{.Id = target->Id}));
    }
    const Ref<ToggleListItem> toggle = _leftItemPool->Get(true);
    toggle->id = row->Id;
    toggle->Name->SetText(ToLanguage(row->NameId));
    toggle->Select(row->Id == selectedPanel->Id);
    const int id = row->Id;
    toggle->onClicked = {this, [this, id, empty] { RefreshData(IsInThisStage(id) ? inStageMes : empty); }};
    stages_.push_back(toggle);
  }
}

void TiggerHeroWindow::SetTime() {
  const int shown = selectedPanel->Id;
  // Without a current panel the shown stage counts as current. Exactly one of the three nodes
  // below is active: shown 4 with current 3 is locked, shown 2 is finished.
  const int current = inStageMes ? inStageMes->Id : shown;
  data.inStageTime->SetActive(shown == current);
  data.lockTime->SetActive(current < shown);
  data.finishTime->SetActive(shown < current);
  if (current < shown) {
    // Ends as the row just ahead of the shown one in table order, whose name goes into the unlock
    // text. The table's first row has none ahead and gets the general text.
    Maybe<const TiggerHeroDefine> before;
    for (const auto& row : TableLoader::Config().TiggerHero()) {
      if (row->Id == shown) break;
      before = row;
    }
    if (const auto text = data.lockTime->GetInChildren<engine::Text>(true)) {
      text->SetText(before ? FormatText(kOpensAfter, ToLanguage(before->NameId)) : ToLanguage(kOpensLater));
    }
  }
  // A stage that has not come yet is a panel without a period: no dates rather than the clock's zero.
  if (selectedPanel->StartTime <= 0 && selectedPanel->EndTime <= 0) {
    data.timeTxt->SetText("");
    return;
  }
  data.timeTxt->SetText(Concat(DateTimeUtils::ToMilliDateTimeStrFormat(selectedPanel->StartTime, "yyyy.MM.dd"), "-",
                               DateTimeUtils::ToMilliDateTimeStrFormat(selectedPanel->EndTime, "yyyy.MM.dd")));
}

void TiggerHeroWindow::RecieveAllReward() { RecieveLast(); }

Task<> TiggerHeroWindow::RecieveLast() {
  // Gathered before the request, because a new panel during the wait could change the selection or
  // the target states from which the list is made.
  const List<IntPair> rewards = GetAllRewards();
  if (co_await Manager().GetLastReward(selectedPanel->Id)) {
    UIUtils::SimpleItemTipsList(rewards);
    FinishWindow();
  } else {
    Tip(kClaimFailed);
  }
}

List<IntPair> TiggerHeroWindow::GetAllRewards() const {
  List<IntPair> rewards;
  if (define) rewards.Append(FixedItems(define->Reward));
  if (!selectedPanel) return rewards;
  for (const auto& target : selectedPanel->TargetInfo) {
    // Only met but unclaimed targets add their reward; the player already has that of a claimed
    // one.
    if (target->State != kMet) continue;
    if (const auto row = TableLoaderExtension::ToTiggerHeroTargetDefine(target->Id)) {
      rewards.Append(FixedItems(row->Reward));
    }
  }
  return rewards;
}

void TiggerHeroWindow::OnRankBtnClick() {
  if (!selectedPanel) {
    UIUtils::SimpleTips("empty data", 0.6f, 1.2f);
    return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<TiggerHeroRankWindow>(kPopUp)) {
    window->Show(GetLevelOfTigerById(selectedPanel->Id), selectedPanel->Id);
  }
}

}  // namespace game
