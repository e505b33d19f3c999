/*
 * Draws the daily recharge page and claims its tiers. Enabling the page subscribes it to the
 * manager's panel event and asks for a panel; whichever way a panel comes, it ends in ShowData,
 * which rebuilds the strip, today's rewards, the line of text and the bar from that one panel. A
 * tier's button opens a reward preview, and the preview's callback sends the claim. A granted
 * claim changes nothing locally: it asks for a fresh panel, and the page is redrawn when the
 * manager raises its event.
 */
#include "shop/recharge/DailyRechargeView.h"

#include <climits>

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/shop/Recharge.h"
#include "shop/paid/RmbShopWindow.h"
#include "shop/recharge/DailyRechargeManager.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(DailyRechargeRewardItem, UIGridItemBase, FIELDS(gotBtn, unCompleteBtn, valueLbl, selectGroup),
          OPTIONAL(maxSelectGroup, completeObj), ACTIONS(GotBtn, UnCompleteBtn));
RECORD(DailyRechargeView::TransformData, FIELDS(rewardGrid, itemGrid, contentText, Timetext, progress),
       OPTIONAL(btnText));
COMPONENT(DailyRechargeView, Component, FIELDS(data), ACTIONS(OpenShopWindow));

namespace {

constexpr TextId kDay{10653}, kFinalDay{55805}, kDetails{10839}, kNotGranted{10841};
constexpr TextId kEventTime{55801}, kToRecharge{55802}, kTodayClaimed{55803}, kTodayClaimable{55804};
constexpr std::string_view kClaimWord = "领取", kTimePattern = "MM/dd HH:mm";
constexpr int kFinalDays = 7;

DailyRechargeManager& Daily() { return *GameDocument::Instance()->DailyRechargeManager; }

List<IntPair> Pairs(const std::string& reward) {
  const Ptr<List<IntPair>> pairs = ParseExcelStringTool::GetIntVec2(reward, ',', ':');
  return pairs ? *pairs : List<IntPair>{};
}

}  // namespace

// ---- A tier

void DailyRechargeRewardItem::ShowData(const std::any& value) {
  const auto* entry = std::any_cast<Ptr<DailyRechargeStruct>>(&value);
  if (!entry || !*entry) return;
  itemData = *entry;
  define = ToDailyRechargeDefine(itemData->Id);
  // SetNameText reads the day from the row without checking it, so a tier without a row is hidden
  // and left here, before the calls below.
  if (!define) {
    Log::Warning("DailyRechargeRewardItem: no tier {}", itemData->Id);
    node->SetActive(false);
    return;
  }
  SetState();
  SetNameText();
}

bool DailyRechargeRewardItem::IsMaxReward() const { return define && define->Days == kFinalDays; }

void DailyRechargeRewardItem::SetState() {
  const bool max = IsMaxReward();
  if (maxSelectGroup) maxSelectGroup->node->SetActive(max);
  selectGroup->node->SetActive(!max);
  // Show takes bits, not the server's state: state 0 becomes 1, state 1 becomes 2 and state 2
  // becomes 4. Both groups get the same mask, though only the one picked above is active.
  const auto show = [&](int mask) {
    selectGroup->Show(mask);
    if (maxSelectGroup) maxSelectGroup->Show(mask);
  };
  if (itemData->State == STATE_RECIEVED) {
    if (completeObj) completeObj->SetActive(false);
    show(RECIEVED);
    return;
  }
  const bool finished = itemData->State == STATE_FINISH;
  if (completeObj) completeObj->SetActive(finished);
  show(finished ? FINISH : DOING);
}

void DailyRechargeRewardItem::SetNameText() {
  valueLbl->SetText(IsMaxReward() ? ToLanguage(kFinalDay) : FormatText(kDay, define->Days));
}

void DailyRechargeRewardItem::SetMaxIcon() {
  if (!maxSelectGroup || !define) return;
  const List<IntPair> pairs = Pairs(define->Reward);
  if (pairs.empty()) return;
  const Ref<Sprite> icon = UIUtils::GetIconOrFragById(pairs[0].x);
  for (const Ref<UISelectItem>& option : maxSelectGroup->GetChildrens()) {
    if (const Ref<Image> image = option->node->Get<Image>()) image->SetSprite(icon);
  }
}

void DailyRechargeRewardItem::GotBtn() { ShowReward(true); }
void DailyRechargeRewardItem::UnCompleteBtn() { ShowReward(false); }

// The pairs are parsed once and captured by value, since the claim callback can run long after
// this method returned. What the preview lists is therefore also what the tips name after the
// claim.
void DailyRechargeRewardItem::ShowReward(bool canGot) {
  if (!define) return;
  const List<IntPair> pairs = Pairs(define->Reward);
  RewardView::Items items;
  for (const IntPair& pair : pairs) items.emplace_back(pair.x, pair.y);
  UIManager::Instance().OpenWindow<RewardView>(
      [this, items, pairs, canGot](const Ref<RewardView>& view) {
        view->SetItems(items, {this, [this, pairs](const RewardView::Items&) { Recieve(pairs); }}, canGot, false,
                       ToLanguage(kDetails), kClaimWord);
      },
      kPopUp);
}

Task<> DailyRechargeRewardItem::Recieve(List<IntPair> items) {
  if (!itemData) co_return;
  // The id is copied before the wait, because the slot may be given another tier while the request
  // is out. After the wait no member is read.
  const int32_t id = itemData->Id;
  const bool granted = co_await Daily().GetDailyReward(id);
  if (!granted) {
    UIUtils::SimpleTips(ToLanguage(kNotGranted), 0.6f, 1.2f);
    co_return;
  }
  UIUtils::SimpleItemTipsResList(items);
  co_await Daily().GetDailyPanel();
}

// ---- The page

void DailyRechargeView::OnEnable() {
  // Subscribed before the request goes out, so that a panel arriving during the wait is drawn too.
  Daily().OnDailyPanelChange.Add(this, &DailyRechargeView::UpdateData);
  WaitForShow();
}

void DailyRechargeView::OnDisable() {
  // Daily() dereferences the document without a check; here the document and its manager are
  // tested first, as either may be gone when the page is disabled.
  if (const auto document = GameDocument::Instance(); document && document->DailyRechargeManager)
    document->DailyRechargeManager->OnDailyPanelChange.Remove(this, &DailyRechargeView::UpdateData);
}

void DailyRechargeView::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

Task<bool> DailyRechargeView::WaitForShow() {
  const Ptr<SC_OpenDailyRechargePanel> reply = co_await Daily().GetDailyPanel();
  if (!reply) co_return false;
  ShowData(reply);
  co_return true;
}

bool DailyRechargeView::AllowExit() { return true; }

void DailyRechargeView::UpdateData() { ShowData(Daily().dailyData); }

void DailyRechargeView::OpenShopWindow() { UIUtils::OpenShopWindow(); }

// Null entries are dropped, and tiers of equal days keep the server's order. Tiers whose rows say
// 3, no row and 1 come out as 1, 3, no row, since a missing row sorts as INT_MAX.
List<Ptr<DailyRechargeStruct>> DailyRechargeView::Sorted(const SC_OpenDailyRechargePanel& panel) {
  List<Ptr<DailyRechargeStruct>> tiers;
  for (const auto& entry : panel.RewardInfo) {
    if (entry) tiers.push_back(entry);
  }
  // A tier without its row is hidden; it goes last, so that the drawn ones keep their places.
  std::ranges::stable_sort(tiers, {}, [](const Ptr<DailyRechargeStruct>& entry) {
    const Maybe<const DailyRechargeDefine> row = ToDailyRechargeDefine(entry->Id);
    return row ? row->Days : INT_MAX;
  });
  return tiers;
}

void DailyRechargeView::ShowData(const Ptr<SC_OpenDailyRechargePanel>& panel) {
  if (!panel) return;
  dailyData = panel;
  // Cleared first, so that an earlier day's tier doesn't remain when NowDayId matches no entry;
  // today's rewards and the text are then empty.
  currentDailyStruct = {};
  for (const auto& entry : panel->RewardInfo) {
    if (entry && entry->Id == panel->NowDayId) {
      currentDailyStruct = entry;
      break;
    }
  }
  currentDailyDefine = currentDailyStruct ? ToDailyRechargeDefine(currentDailyStruct->Id) : nullptr;

  data.rewardGrid->SetCount(Sorted(*panel));

  // Today's rewards and line; none when today has no tier.
  const List<IntPair> today = currentDailyDefine ? Pairs(currentDailyDefine->Reward) : List<IntPair>{};
  // One slot for each pair: the loop below indexes today by slot and relies on the grid using
  // exactly as many as were asked for.
  data.itemGrid->SetCount(today.Count());
  for (int i = 0; i < data.itemGrid->ItemUsed.Count(); ++i) {
    const Ref<ItemShowView> view = data.itemGrid->ItemUsed[i]->Get<ItemShowView>();
    if (!view) {
      data.itemGrid->ItemUsed[i]->SetActive(false);
      continue;
    }
    view->SetConfigId(today[i].x, today[i].y, true);
  }

  data.Timetext->SetText(FormatText(kEventTime, DateTimeUtils::ToMilliDateTimeStrFormat(panel->StartTime, kTimePattern),
                                    DateTimeUtils::ToMilliDateTimeStrFormat(panel->EndTime, kTimePattern)));
  if (!currentDailyStruct || !currentDailyDefine) {
    data.contentText->SetText("");
  } else if (currentDailyStruct->State == DailyRechargeRewardItem::STATE_FINISH) {
    data.contentText->SetText(ToLanguage(kTodayClaimable));
  } else if (currentDailyStruct->State == DailyRechargeRewardItem::STATE_RECIEVED) {
    data.contentText->SetText(ToLanguage(kTodayClaimed));
  } else {
    // The line gets the amount recharged and the rest: with Money 30 and NowRecharge 12 these are
    // 12 and 18. The floor of 0 covers an amount already past the tier while its state still says
    // otherwise.
    data.contentText->SetText(
        FormatText(kToRecharge, panel->NowRecharge, std::max(0, currentDailyDefine->Money - panel->NowRecharge)));
  }

  const auto reached = std::ranges::count_if(panel->RewardInfo, [](const auto& entry) {
    return entry && (entry->State == DailyRechargeRewardItem::STATE_FINISH ||
                     entry->State == DailyRechargeRewardItem::STATE_RECIEVED);
  });
  // Seven tiers have six steps between them, so the first reached tier leaves the bar empty: 1
  // reached gives 0, 4 give 0.5 and 7 give 1. With none reached the raw value is -1/6, which the
  // clamp lifts to 0.
  data.progress->SetFillAmount(std::clamp((static_cast<float>(reached) - 1.f) / 6.f, 0.f, 1.f));
}

}  // namespace game
