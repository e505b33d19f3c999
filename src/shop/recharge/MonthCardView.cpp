/*
 * Draws the month card page and its cells. WaitForShow asks the manager for the state and hands it
 * to SetData, which also runs on pushes from OnCreate until OnDestroy. SetData fills the page's
 * texts and gives the two grids their lists, whose entries the cells draw in ShowData. A claim is
 * sent without touching the page; the day changes when a later state redraws it.
 */
#include "shop/recharge/MonthCardView.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/shop/Recharge.h"
#include "shop/recharge/MonthCardManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

COMPONENT(MonthCardItem, UIGridItemBase, FIELDS(describe, btnContent, reawrdCount, btnStatue, redPoint),
          ACTIONS(OnClick_GetReward));
COMPONENT(MonthCardContentItem, UIGridItemBase, FIELDS(content));
RECORD(MonthCardView::Parts,
       FIELDS(statusNotBought, statusBought, monthCardList, contentList, price, rewardNum, countdown), OPTIONAL(count));
COMPONENT(MonthCardView, Component, FIELDS(ui), ACTIONS(OnClick_Goto));

namespace {

constexpr TextId kClaim{10922}, kClaimed{10902}, kNotYet{10923}, kDay{10924}, kBuyInShop{10925};
constexpr int kClaimable = 1, kWaiting = 0, kDone = 2;

MonthCardManager& Cards() { return *GameDocument::Instance()->MonthCardManager; }

// The first row of the table stands for the card; with an empty table this is null and the callers
// leave the card's texts out.
Maybe<const MonthCardDefine> Card() {
  for (const auto row : TableLoader::Config().MonthCard()) return row;
  return nullptr;
}

// The offsets keep the states in separate groups as long as day numbers stay from 0 to 999. Day 3
// claimable, day 5 waiting and day 1 claimed give -1997, -995 and 3001, so they list as 3, 5, 1.
// An unknown state falls between waiting and claimed.
int SortKey(const MonthCardEachDay& day) {
  switch (day.State) {
    case kClaimable: return day.Day - 2000;
    case kWaiting: return day.Day - 1000;
    case kDone: return day.Day + 3000;
    default: return day.Day;
  }
}

// The count of the day's entry, "item#count"; none without one.
std::optional<int> DayCount(int day) {
  const Maybe<const MonthCardDefine> card = Card();
  if (!card || day < 1) return std::nullopt;
  const List<std::string> entries = Split(card->Reward, ',');
  // Days count from 1 and entries from 0: day 3 reads entries[2], and a day past the end has no
  // count.
  if (day > entries.Count()) return std::nullopt;
  const List<std::string> pair = Split(entries[day - 1], '#');
  return pair.Count() < 2 ? std::nullopt : TryParseInt(pair[1]);
}

}  // namespace

// ---- A day

void MonthCardItem::ShowData(const std::any& value) {
  const auto* day = std::any_cast<Ptr<MonthCardEachDay>>(&value);
  // A value of another type or a null day leaves the cell as it was.
  if (!day || !*day) return;
  data = *day;
  const bool claimable = data->State == kClaimable;
  redPoint->SetActive(claimable);
  if (const auto effect = btnStatue->node->Get<ButtonEffect>()) effect->SetStatus(!claimable, !claimable);
  btnStatue->SetInteractable(claimable);
  btnContent->SetText(ToLanguage(claimable ? kClaim : data->State == kDone ? kClaimed : kNotYet));
  describe->SetText(FormatText(kDay, data->Day));
  const std::optional<int> count = DayCount(data->Day);
  reawrdCount->SetText(count ? Format("x {0}", *count) : "");
}

void MonthCardItem::OnClick_GetReward() {
  if (data) Cards().Send_GetReward(data->Day);
}

void MonthCardContentItem::ShowData(const std::any& value) {
  const auto* text = std::any_cast<std::string>(&value);
  const std::optional<int> id = text ? TryParseInt(*text) : std::nullopt;
  content->SetText(id ? ToLanguage(TextId{*id}) : "");
}

// ---- The page

void MonthCardView::OnCreate() { Cards().push_callback.Add(this, &MonthCardView::SetData); }

void MonthCardView::OnDestroy() {
  // The document or the manager may be gone by now, so both are checked here instead of going
  // through Cards(), which dereferences them unchecked.
  if (const auto document = GameDocument::Instance(); document && document->MonthCardManager)
    document->MonthCardManager->push_callback.Remove(this, &MonthCardView::SetData);
}

void MonthCardView::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

Task<bool> MonthCardView::WaitForShow() {
  const Ptr<SC_FreshMonthCardInfo> reply = co_await Cards().Send_GetMonthCardInfo();
  if (!reply) co_return false;
  SetData(reply);
  co_return true;
}

bool MonthCardView::AllowExit() { return true; }

List<Ptr<MonthCardEachDay>> MonthCardView::Sorted(const Ptr<SC_FreshMonthCardInfo>& message) {
  List<Ptr<MonthCardEachDay>> days;
  for (const auto& day : message->Day) {
    if (day) days.push_back(day);
  }
  // Null days were dropped above because the key dereferences them.
  std::ranges::stable_sort(days, {}, [](const auto& day) { return SortKey(*day); });
  return days;
}

void MonthCardView::SetData(const Ptr<SC_FreshMonthCardInfo>& message) {
  if (!message) return;
  data = message;
  if (const Maybe<const MonthCardDefine> card = Card()) {
    // The part after the first colon is shown: "7:300" gives "300", and a text without a colon
    // clears the field.
    const List<std::string> parts = Split(card->BuyReward, ':');
    ui.rewardNum->SetText(parts.Count() > 1 ? parts[1] : "");
    ui.price->SetText(card->Price);
    List<std::string> effects = Split(card->EffectList, ',');
    ui.contentList->SetCount(effects);
  }
  ui.monthCardList->SetCount(Sorted(message));
  const bool open = message->Open == 1;
  ui.statusBought->SetActive(open);
  ui.statusNotBought->SetActive(!open);
  if (open) UIUtils::SetCountDownTimeWithDurationCh(ui.countdown, message->Time);
}

void MonthCardView::OnClick_Goto() { UIUtils::SimpleTips(ToLanguage(kBuyInShop), 0.6f, 1.2f); }

}  // namespace game
