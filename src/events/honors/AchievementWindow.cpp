/*
 * Shows the honors in tabs and lets the player claim their stages. Opening selects a tab, which
 * makes the list view fetch that type's honors and bind its rows; a row draws its bar and fills
 * one marker per stage. A tap travels back the other way: the marker calls the handler passed down
 * from the window, which remembers the stage and opens a reward popup, and the popup's answer
 * sends the claim. Nothing is redrawn by the claim itself: the manager's OnHonorChange brings the
 * new state, and the list then rebinds at its old scroll position.
 */
#include "events/honors/AchievementWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/player/Quests.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(AchievementRewardItem, UIRewardItemBase, OPTIONAL(rectTrans, lineObj));
COMPONENT(AchievementItem, BaseListViewItem, FIELDS(contentTxt, numTxt, iconImg, progressImg, gridCount));
COMPONENT(AchievementListView, Component, FIELDS(list), OPTIONAL(bottomObj));
COMPONENT(AchievementWindow, WindowBase, FIELDS(toggleGroup, view), ACTIONS(OnClose));

namespace {

constexpr TextId kRewardTitle{10639};
constexpr std::string_view kClaimWord = "领取";
constexpr int kNotReached = 1, kReached = 2, kStageClaimed = 4;

AchievementManager& Honors() { return *GameDocument::Instance()->AchievementManager; }

Ptr<DropGroupData> DropGroup(int32_t dropId) { return GameDocument::Instance()->DropManager->GetGroupDataById(dropId); }

}  // namespace

// ---- Stage markers

void AchievementRewardItem::SetData(Ptr<HonorAward> data, int32_t id, int current, int maxvalue, int currentIndex,
                                    int max, HonorStageClick handler) {
  honorData = std::move(data);
  // Without a stage the marker keeps its earlier look and handler.
  if (!honorData) return;
  honorId = id;
  dropId = honorData->Award;
  score = honorData->TarVal;
  OnClick = std::move(handler);
  node->SetName(Format("stage{0}", currentIndex));
  if (valueLbl) valueLbl->SetText(UIUtils::ResourceFormatByInt(score));
  SetState(current, score, honorData->State == quest_claim::kStageClaimed);
  // SetPosition and the one-argument SetState read score and honorData, so both must follow the
  // assignments above. That SetState comes last and settles which state is shown.
  SetPosition(currentIndex, max, maxvalue);
  SetState(current);
}

void AchievementRewardItem::SetPosition(int current, int max, int maxvalue) {
  // Markers are spaced evenly by their number and not by their target: the second of four sits at
  // 2 * 896 / 4 = 448. A max of 0 would divide by zero, so it gives 0.
  const float at = max > 0 ? static_cast<float>(current) * width / static_cast<float>(max) : 0;
  (rectTrans ? rectTrans : node)->SetAnchoredPosition(Vec2(at, 0));
  // The line leads on to a next stage, so it is hidden once the target reaches the honor's
  // maximum.
  if (lineObj) lineObj->SetActive(score < maxvalue);
}

void AchievementRewardItem::SetState(int current) {
  if (!stateSelect || !honorData) return;
  // Claimed is tested first, since a claimed stage has its target reached as well.
  if (honorData->State == quest_claim::kStageClaimed) return stateSelect->Show(kStageClaimed);
  stateSelect->Show(quest_claim::StageClaimable(honorData->State, current, score) ? kReached : kNotReached);
}

void AchievementRewardItem::GotBtn() { Click(true); }
void AchievementRewardItem::UnCompleteBtn() { Click(false); }

// Both buttons open the same reward popup; canGot tells it whether the stage may be claimed. The
// drop group is looked up at the tap, and may be null.
void AchievementRewardItem::Click(bool canGot) {
  if (OnClick) OnClick(DropGroup(dropId), honorId, score, canGot);
}

// ---- Honor rows

float AchievementItem::FillAmount(const SC_HonorOne& record) {
  const auto& stages = record.Awards;
  const int n = stages.Count();
  if (n == 0) return 0;
  // Progress beyond the maximum is capped, so it cannot run past the stage it belongs to.
  const int v = std::min(record.CurrVal, record.MaxVal);
  for (int k = 0; k < n; ++k) {
    const int cur = stages[k] ? stages[k]->TarVal : 0;
    // Finds the first stage whose target is not yet passed. With targets 10, 30 and 60 and
    // progress 20, that is k = 1, its share is (20 - 10) / (30 - 10) = 0.5, and the bar fills to
    // (1 + 0.5) / 3 = 0.5. Progress of exactly 10 stops at k = 0 with a full share, which gives
    // 1/3.
    if (cur < v) continue;
    const int prev = k > 0 && stages[k - 1] ? stages[k - 1]->TarVal : 0;
    // Two stages with one target: the second's share is full as soon as it is reached.
    const double share = cur > prev ? static_cast<double>(v - prev) / static_cast<double>(cur - prev) : 1.0;
    return std::clamp(static_cast<float>((k + std::clamp(share, 0.0, 1.0)) / n), 0.f, 1.f);
  }
  return 1;  // past the last stage
}

// The list hands over an index; the view above turns it into the honor.
void AchievementItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
}

// Identifies the row by the honor's table id, with 0 for a row that shows none.
uint64_t AchievementItem::ShownEntry() const {
  return honorData && honorData->honorDefine ? static_cast<uint64_t>(honorData->honorDefine->Id) : 0;
}

void AchievementItem::ShowData(Ptr<HonorData> data, int /*index*/, HonorStageClick handler) {
  honorData = std::move(data);
  // Rows are recycled, so one that gets no honor has to hide what it showed before. Returning here
  // also keeps InitData from reading a missing define.
  if (!honorData || !honorData->honorDefine) return node->SetActive(false);
  node->SetName(Format("item{0}", honorData->honorDefine->Id));
  InitData(std::move(handler));
}

void AchievementItem::InitData(HonorStageClick handler) {
  const HonorDefine& define = *honorData->honorDefine;
  contentTxt->SetText(ToLanguage(define.DescId));
  if (!honorData->honorOne) return node->SetActive(false);
  // The row may have been hidden by an earlier use, so it is switched on again here.
  node->SetActive(true);
  const SC_HonorOne& record = *honorData->honorOne;
  const int shown = std::min(record.CurrVal, record.MaxVal);
  numTxt->SetText(Concat(UIUtils::ResourceFormatByInt(shown), "/", UIUtils::ResourceFormatByInt(record.MaxVal)));
  iconImg->SetSprite(AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(define.Icon)));
  InitSliderProgress();
  InitItems(std::move(handler));
}

void AchievementItem::InitSliderProgress() { progressImg->SetFillAmount(FillAmount(*honorData->honorOne)); }

void AchievementItem::InitItems(HonorStageClick handler) {
  const SC_HonorOne& record = *honorData->honorOne;
  const int n = record.Awards.Count();
  gridCount->SetCount(n);
  // Bounded by the markers in use as well as by the stages, so neither list is read past its end.
  for (int i = 0; i < gridCount->ItemUsed.Count() && i < n; ++i) {
    if (const auto marker = gridCount->ItemUsed[i]->Get<AchievementRewardItem>()) {
      // Numbered from 1, so the last marker lands at the track's end. Marker i + 1 of n thus
      // stands at the same fraction that FillAmount gives when its stage is reached: 2/3 for the
      // second of three.
      marker->SetData(record.Awards[i], record.HonrId, record.CurrVal, record.MaxVal, i + 1, n, handler);
    }
  }
}

// ---- The list

void AchievementListView::ShowData(int32_t type, HonorStageClick handler) {
  // The type and handler are kept because UpdateData binds again without being given them.
  currentType = type;
  OnClick = std::move(handler);
  datas = Honors().GetHonors(type);
  Bind(false);
}

void AchievementListView::UpdateData() {
  datas = Honors().GetHonors(currentType);
  Bind(true);
}

void AchievementListView::Bind(bool keepPosition) {
  // Read before BindRows, so that it is the position the player had before the rows were bound
  // again.
  const float at = list->Inited() ? list->RootPosY() : 0;
  list->BindRows(datas.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> item) { SetItemData(item, index); }});
  // The list may have become shorter, so the old position is clamped to the new range. A change of
  // tab starts from the top instead.
  list->SetRootPosY(keepPosition ? std::clamp(at, list->MinRootPosY, list->MaxRootPosY) : list->MinRootPosY);
  list->RefreshAllItems();
}

void AchievementListView::SetItemData(Ref<BaseListViewItem> item, int index) {
  const auto row = item.As<AchievementItem>();
  if (!row) return;
  // An index outside the data passes null, which makes the row hide itself.
  row->ShowData(index >= 0 && index < datas.Count() ? datas[index] : nullptr, index, OnClick);
}

void AchievementListView::OnBottom(bool b) {
  if (bottomObj) bottomObj->SetActive(b);
}

void AchievementListView::ScrollTo(int index) { list->ScrollToRow(index); }

// The list reports its bottom as it changes. A list filled before its view was laid out redraws once it has its
// height.
void AchievementListView::OnUpdate() {
  if (!list->Inited()) return;
  list->RefreshWhenResized();
  const bool bottom = list->IsAtLastIndex();
  // atBottom_ starts without a value, which equals neither true nor false, so the first pass calls
  // OnBottom whatever the position is. After that it is called on a change.
  if (atBottom_ != bottom) OnBottom(bottom);
  atBottom_ = bottom;
}

// ---- The window

void AchievementWindow::DoEnable() {
  WindowBase::DoEnable();
  toggleGroup->OnSelect = {this, [this](std::string type) { Select(std::move(type)); }};
  // Paired with the Remove in DoDisable, so a closed window is not called when honors change.
  Honors().OnHonorChange.Add(this, &AchievementWindow::OnOneDataChanged);
}

void AchievementWindow::DoDisable() {
  WindowBase::DoDisable();
  toggleGroup->OnSelect = {};
  Honors().OnHonorChange.Remove(this, &AchievementWindow::OnOneDataChanged);
}

void AchievementWindow::ShowData() {
  currentType = 1;
  // Types count from 1 and toggles from 0: type 2 selects toggle 1, and the max keeps type 0 at
  // toggle 0. The callback is held back because Select is called directly below and would
  // otherwise run twice.
  toggleGroup->SelectWithoutCallback(std::max(0, Honors().GetRedPointType() - 1));
  Select(toggleGroup->value.value_or("1"));
}

void AchievementWindow::Select(std::string type) {
  // The toggle's value is the honor type as text; text that is no number becomes type 0.
  currentType = TryParseInt(type).value_or(0);
  view->ShowData(currentType, {this, [this](Ptr<DropGroupData> drop, int32_t honor, int32_t target, bool canGot) {
                                 ShowReward(std::move(drop), honor, target, canGot);
                               }});
  // Must follow ShowData, which binds the rows and puts the list at its top.
  view->ScrollTo(Honors().GetRedpointIndexByType(currentType));
}

void AchievementWindow::OnOneDataChanged() { view->UpdateData(); }

void AchievementWindow::OnClose() { FinishWindow(); }

void AchievementWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  ShowData();
}

void AchievementWindow::ShowReward(Ptr<DropGroupData> stageDrop, int32_t honor, int32_t target, bool canGot) {
  // Recieve runs later, from the popup, and takes the stage to claim from these members.
  id = honor;
  score = target;
  dropData = std::move(stageDrop);
  RewardView::Items items;
  // A stage without a drop group still opens the popup, with an empty item list.
  if (dropData) {
    for (const IntPair& item : dropData->fixItems) items.emplace_back(item.x, item.y);
  } else {
    Log::Warning("Honor {}: the stage at {} has no drop group", honor, target);
  }
  if (const auto popup = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    popup->SetItems(items, {this, [this](const RewardView::Items& shown) { Recieve(shown); }}, canGot, false,
                    ToLanguage(kRewardTitle), kClaimWord);
  }
}

// The items are taken by value, so they outlive the wait for the server. They are the ones the
// popup showed, not a list from the reply, and appear as gained only after the claim succeeded.
Task<> AchievementWindow::Recieve(List<std::pair<int, int>> items) {
  if (!co_await Honors().HonorAward(id, score)) co_return;
  List<IntPair> granted;
  for (const auto& [item, count] : items) granted.push_back({item, count});
  UIUtils::ShowItemGotWindow(granted, false);
}

}  // namespace game
