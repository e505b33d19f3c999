/*
 * Shows two reward ladders, one for recharging and one for the week's spending, on a shared page
 * and a shared tier cell. LadderPage requests the panel, then draws what the manager has stored.
 * Drawing fills the grid with the configured rows sorted by id, and each cell looks up its own
 * state in the stored panel. A claim goes through the manager, whose OnRewardChange makes the
 * enabled page draw the whole ladder again.
 */
#include "shop/recharge/TotalRechargeView.h"

#include "common/text/Format.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/shop/Funds.h"
#include "shop/paid/RmbShopWindow.h"
#include "shop/recharge/CostRewardManager.h"
#include "shop/recharge/TotalRechargeManager.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

RECORD(CostAndRechargeBaseListItem::TransfromData,
       FIELDS(titleText, progresText, progressSliderImage, completeState, btnState, GotBtn), OPTIONAL(rewardGrid));
COMPONENT(CostAndRechargeBaseListItem, UIGridItemBase, FIELDS(data));
COMPONENT(TotalRechargeListItem, CostAndRechargeBaseListItem, ACTIONS(ShowReward));
COMPONENT(CostListItem, CostAndRechargeBaseListItem, ACTIONS(ShowReward));
COMPONENT(LadderPage, Component, FIELDS(gridCount, time, timeTitle, timeSelect), ACTIONS(OpenRechargeWindow));
COMPONENT(TotalRechargeView, LadderPage);
COMPONENT(CostView, LadderPage);

namespace {

constexpr TextId kRewards{10639}, kEnded{10905};
constexpr std::string_view kLadderEnded = "活动结束！", kClaimWord = "领取";
constexpr int kOpen = 0, kReached = 1, kClaimed = -1;
constexpr float kRewardScale = 0.844f, kLeastFill = 0.01f;

TotalRechargeManager& Ladder() { return *GameDocument::Instance()->TotalRechargeManager; }
CostRewardManager& Spending() { return *GameDocument::Instance()->CostRewardManager; }

List<IntPair> Pairs(const std::string& text) {
  const Ptr<List<IntPair>> pairs = ParseExcelStringTool::GetIntVec2(text, ',', ':');
  // A null result becomes an empty list, so callers can loop without a check.
  return pairs ? *pairs : List<IntPair>{};
}

void Preview(const std::string& rewards) {
  RewardView::Items items;
  for (const IntPair& pair : Pairs(rewards)) items.emplace_back(pair.x, pair.y);
  UIManager::Instance().OpenWindow<RewardView>(
      [items](const Ref<RewardView>& view) {
        view->SetItems(items, {}, false, true, ToLanguage(kRewards), kClaimWord);
      },
      kPopUp);
}

// The rows of a ladder by id.
template <class Row>
List<Maybe<const Row>> ById(const auto& table) {
  List<Maybe<const Row>> rows;
  for (const auto row : table) rows.push_back(row);
  // The sort is stable, so rows that share an id keep their table order.
  std::ranges::stable_sort(rows, {}, [](const Maybe<const Row>& row) { return row->Id; });
  return rows;
}

// Works on both panel types, since it needs no more than a Rewards list whose entries have an Id.
// The first match wins. Without a panel or a match the result is null, which the cells treat as an
// open tier with nothing to claim.
template <class Entry>
Ptr<Entry> EntryOf(const auto& panel, int32_t id) {
  if (!panel) return {};
  for (const auto& entry : panel->Rewards) {
    if (entry && entry->Id == id) return entry;
  }
  return {};
}

// The time left, from the panel's arrival; when it runs out the page says the period is over.
void StartCountDown(const Ref<Text>& time, const Ref<Text>& timeTitle, const Ref<UISelectGroup>& timeSelect,
                    int32_t seconds, int64_t remaining, std::string endTitle) {
  // The duration as the panel sent it picks the display, 1 for running and 2 for over, while the
  // countdown below uses what is left since the panel arrived. A page drawn again long after the
  // request therefore does not start the period anew.
  timeSelect->Show(seconds <= 0 ? 2 : 1);
  // The callback outlives this call, so it holds its own copies of the references and the end
  // title.
  UIUtils::SetCountDownTimeWithDurationCh(time, remaining, {time.Get(), [time, timeTitle, timeSelect, endTitle] {
                                                              time->SetText("");
                                                              timeTitle->SetText(endTitle);
                                                              timeSelect->Show(2);
                                                            }});
}

}  // namespace

// ---- A tier

void CostAndRechargeBaseListItem::OnEnable() {
  // The member is virtual, so the click reaches the claim of the actual ladder. OnDisable must
  // remove it again, or a cell that is enabled twice would send two claims for one click.
  data.GotBtn->onClick.Add(this, &CostAndRechargeBaseListItem::QuestSeverForRewards);
}

void CostAndRechargeBaseListItem::OnDisable() {
  data.GotBtn->onClick.Remove(this, &CostAndRechargeBaseListItem::QuestSeverForRewards);
}

void CostAndRechargeBaseListItem::SetBtnState(int state) {
  // The states map to the group's own numbers: 0 shows 2, 1 shows 1 and -1 shows 4. An unknown
  // state leaves the group as it was, which in a reused cell is the look of the previous tier.
  switch (state) {
    case kOpen: data.btnState->Show(2); break;
    case kReached: data.btnState->Show(1); break;
    case kClaimed: data.btnState->Show(4); break;
    default: break;
  }
}

void CostAndRechargeBaseListItem::SetCompleteState(int state) {
  // Reached and claimed tiers both count as complete; unknown states count as incomplete.
  data.completeState->Show(state == kReached || state == kClaimed ? 2 : 1);
}

void CostAndRechargeBaseListItem::SetTitleText(const std::string& text) { data.titleText->SetText(text); }

void CostAndRechargeBaseListItem::SetProgressText(float currentNum, int maxNum) {
  data.progresText->SetText(Format("{0}/{1}", currentNum, maxNum));
}

void CostAndRechargeBaseListItem::SetProgressText(int currentNum, int maxNum) {
  data.progresText->SetText(Format("{0}/{1}", currentNum, maxNum));
}

void CostAndRechargeBaseListItem::SetProgressSliderImage(int currentNum, int maxNum) {
  SetProgressSliderImage(static_cast<float>(currentNum), maxNum);
}

void CostAndRechargeBaseListItem::SetProgressSliderImage(float currentNum, int maxNum) {
  // A tier without a target is reached by anything.
  float x = maxNum > 0 ? currentNum / static_cast<float>(maxNum) : (currentNum > 0 ? 1.f : 0.f);
  // A small amount stays visible: 1 of 1000 would fill 0.001 and is raised to 0.01, while 0 stays
  // empty. Amounts past the target, such as 150 of 100, are cut to a full bar below.
  if (x > 0) x = std::max(x, kLeastFill);
  data.progressSliderImage->SetFillAmount(std::clamp(x, 0.f, 1.f));
}

void CostAndRechargeBaseListItem::SetRewardGrid(const std::string& rewards) {
  // The grid is optional in the record, so a cell may come without one.
  if (!data.rewardGrid) return;
  List<IntPair> pairs = Pairs(rewards);
  UIUtils::SortReward(&pairs);
  // The count is set first because the loop fills the cells that are then in use; it stops at the
  // shorter of cells and pairs.
  data.rewardGrid->SetCount(pairs.Count());
  for (int i = 0; i < data.rewardGrid->ItemUsed.Count() && i < pairs.Count(); ++i)
    SetGridItem(data.rewardGrid->ItemUsed[i], pairs[i]);
}

void CostAndRechargeBaseListItem::SetGridItem(const Ref<Node>& item, const IntPair& pair) {
  const Ref<ItemShowView> view = item->Get<ItemShowView>();
  // A cell that cannot show an item is hidden rather than left with old content.
  if (!view) {
    item->SetActive(false);
    return;
  }
  view->SetConfigId(pair.x, pair.y, true);
  item->SetLocalScale(kRewardScale);
}

// Does nothing by itself; the ladders override it with their claim.
void CostAndRechargeBaseListItem::QuestSeverForRewards() {}

// ---- The recharge ladder's tiers

void TotalRechargeListItem::ShowData(const std::any& value) {
  UIGridItemBase::ShowData(value);
  const auto* row = std::any_cast<Maybe<const TotalChargeDefine>>(&value);
  // With a value of another type or a null row, the cell keeps its former tier, and define with
  // it.
  if (!row || !*row) return;
  define = *row;
  const Ptr<SC_GetTotalChargePanel>& panel = Ladder().chargeData;
  rewardData = EntryOf<TotalChargeRewardInfo>(panel, define->Id);
  const int state = rewardData ? rewardData->State : kOpen;
  SetBtnState(state);
  SetTitleText(ToLanguage(TextId{define->NameId}));
  SetCompleteState(state);
  const float num = panel ? panel->Num : 0.f;
  SetProgressText(std::min(num, static_cast<float>(define->Money)), define->Money);
  // The text is capped at the target, so 250 of 100 reads as 100, but the bar gets the full amount
  // and clamps it itself. That lets a tier with target 0 fill up as soon as something was
  // recharged.
  SetProgressSliderImage(num, define->Money);
}

void TotalRechargeListItem::QuestSeverForRewards() { Claim(); }

Task<> TotalRechargeListItem::Claim() {
  if (!define) co_return;
  // The rewards are read before the wait because the grid may give this cell another row
  // meanwhile; the tip then still names what was claimed.
  const List<IntPair> pairs = Pairs(define->RewardId);
  const auto reply = co_await Ladder().GetTatolRechargeReward(define->Id);
  // The tip needs a reply that also grants the claim; a missing reply or a refusal shows nothing
  // here.
  if (reply && reply->Result) UIUtils::SimpleItemTipsResList(pairs);
}

void TotalRechargeListItem::ShowReward() {
  if (define) Preview(define->RewardId);
}

// ---- The week's spending tiers

void CostListItem::ShowData(const std::any& value) {
  UIGridItemBase::ShowData(value);
  const auto* row = std::any_cast<Maybe<const CostRewardDefine>>(&value);
  if (!row || !*row) return;
  define = *row;
  const Ptr<SC_GetWeekCostPanel>& panel = Spending().costData;
  rewardData = EntryOf<WeekCostRewardInfo>(panel, define->Id);
  const int state = rewardData ? rewardData->State : kOpen;
  SetBtnState(state);
  SetTitleText(ToLanguage(TextId{define->NameId}));
  SetCompleteState(state);
  // Without a panel the amount counts as 0. Text and bar both use the capped amount here.
  const int current = std::min(panel ? panel->Num : 0, define->CostNum);
  SetProgressText(current, define->CostNum);
  SetProgressSliderImage(current, define->CostNum);
}

void CostListItem::QuestSeverForRewards() { Claim(); }

Task<> CostListItem::Claim() {
  if (!define) co_return;
  // Read before the wait, as in the recharge tier, since define may change while the reply is
  // pending.
  const List<IntPair> pairs = Pairs(define->RewardId);
  const auto reply = co_await Spending().GetWeekCostReward(define->Id);
  if (reply && reply->Result) UIUtils::SimpleItemTipsResList(pairs);
}

void CostListItem::ShowReward() {
  if (define) Preview(define->RewardId);
}

// ---- A ladder's page

void LadderPage::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

Task<bool> LadderPage::WaitForShow() {
  // Hiding the node also covers what OnEnable may already have drawn from an older panel.
  if (!co_await RequestPanel()) {
    node->SetActive(false);
    co_return false;
  }
  ShowStoredPanel();
  co_return true;
}

// A ladder that does not override this never gets past WaitForShow.
Task<bool> LadderPage::RequestPanel() { co_return false; }

bool LadderPage::AllowExit() { return true; }

void LadderPage::OpenRechargeWindow() { UIManager::Instance().OpenWindow<RmbShopWindow>(kFullScreen); }

// ---- The recharge ladder's page

void TotalRechargeView::OnEnable() {
  Ladder().OnRewardChange.Add(this, &TotalRechargeView::ShowData);
  // Draws at once from the stored panel, which also catches up on claims granted while the page
  // was disabled and not listening.
  ShowStoredPanel();
}

void TotalRechargeView::OnDisable() {
  if (const auto document = GameDocument::Instance(); document && document->TotalRechargeManager)
    document->TotalRechargeManager->OnRewardChange.Remove(this, &TotalRechargeView::ShowData);
}

// The reply is reduced to yes or no, because the page draws from the manager's stored panel.
Task<bool> TotalRechargeView::RequestPanel() { co_return static_cast<bool>(co_await Ladder().GetTatolRechargePanel()); }

void TotalRechargeView::ShowStoredPanel() { ShowData(Ladder().chargeData); }

void TotalRechargeView::ShowData(const Ptr<SC_GetTotalChargePanel>& panel) {
  if (!panel) return;
  // The cells read Ladder().chargeData and not this panel, so the manager has to store a panel
  // before it raises the event with it.
  gridCount->SetCount(ById<TotalChargeDefine>(TableLoader::Config().TotalCharge()));
  StartCountDown(time, timeTitle, timeSelect, panel->Time, Ladder().RemainingMilliseconds(), std::string(kLadderEnded));
}

// ---- The week's spending page

void CostView::OnEnable() {
  Spending().OnRewardChange.Add(this, &CostView::ShowData);
  ShowStoredPanel();
}

void CostView::OnDisable() {
  // Checked step by step, since the document or the manager may already be gone when the page is
  // disabled.
  if (const auto document = GameDocument::Instance(); document && document->CostRewardManager)
    document->CostRewardManager->OnRewardChange.Remove(this, &CostView::ShowData);
}

Task<bool> CostView::RequestPanel() { co_return static_cast<bool>(co_await Spending().GetWeekCostPanel()); }

void CostView::ShowStoredPanel() { ShowData(Spending().costData); }

void CostView::ShowData(const Ptr<SC_GetWeekCostPanel>& panel) {
  if (!panel) return;
  // These cells take their state from Spending().costData, so that panel must be stored before
  // this runs.
  gridCount->SetCount(ById<CostRewardDefine>(TableLoader::Config().CostReward()));
  StartCountDown(time, timeTitle, timeSelect, panel->Time, Spending().RemainingMilliseconds(), ToLanguage(kEnded));
}

}  // namespace game
