/*
 * Shows the seven-day goals as one page per day and carries out claims and gift purchases. A page
 * asks the manager for a fresh state before it shows, then redraws through SetData whenever the
 * manager raises OnDataChanged, which it listens to only while enabled. SetData picks the page's
 * day, sorts its goals and hands each to a list row, which draws it and sends its claim. The
 * manager patches the shared record from the answer, so rows and pages do not change states
 * themselves.
 */
#include "events/sevenday/WeeklyGoalWindow.h"

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/SignIn.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/player/QuestClaims.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/activities/RewardIcons.h"
#include "events/sevenday/WeeklyGoalManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/events/SignIn.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/TextEffects.h"

namespace game {

COMPONENT(WeeklyGoalWindow, CommonTabPageWindow);
COMPONENT(WeeklyPageListItem, BaseListViewItem, FIELDS(TitleLbl, ProgresLbl, SliderImg, States, Buttons, Items),
          ACTIONS(OnClickGet, OnClickGoto));
COMPONENT(WeeklyGoalPage, Component, FIELDS(OldPrice, NowPrice, TimeRemain, GiftButton, EndSymbol, ListView),
          ACTIONS(OnClickViewGiftButton, OnClickBuyButton));

namespace {

constexpr std::string_view kOver = "活动结束";
constexpr TextId kGiftTitle{13118}, kAskBuy{13119}, kLate{5410}, kClaimed{10779}, kRefused{10857};
constexpr std::string_view kClaimWord = "领取";
constexpr int kInProgress = quest_claim::kGoalDoing, kClaimable = quest_claim::kGoalReached,
              kDone = quest_claim::kGoalClaimed;
constexpr float kRewardScale = 0.844f;

WeeklyGoalManager& Goals() { return *GameDocument::Instance()->WeeklyGoalManager; }

// Closing one hero's presentation opens the next; the items follow the last.
void PresentFrom(Ptr<List<int>> heroes, size_t index, List<UIUtils::ItemConfigIdAndNumber> items) {
  // With heroes 7 and 9, hero 7 opens with a callback for index 1, hero 9 with one for index 2,
  // and index 2 falls through to the items. A hero whose window does not open is passed over at
  // once, so the chain still reaches the items.
  if (index < heroes->size()) {
    const auto next = [heroes, index, items] { PresentFrom(heroes, index + 1, items); };
    if (UIUtils::OpenHeroGainWindow((*heroes)[index], {kNoOwner, next}, false)) return;
    next();
    return;
  }
  if (items.empty()) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ItemsGainWindow>({}))
    window->ShowItems(std::move(items), false);
}

List<IntPair> GiftItems(const SevenDayConfigDefine& row) {
  const Ptr<List<IntPair>> pairs = ParseExcelStringTool::GetIntVec2(row.Reward, ',', ':');
  // A null parse result becomes an empty list, so callers can pass it on unchecked.
  return pairs ? *pairs : List<IntPair>{};
}

}  // namespace

// ---- The window

void WeeklyGoalWindow::OpenWindowByDay(int day) {
  // Days count from 1; a lower number is turned away before the table is asked.
  const Maybe<const SevenDayConfigDefine> row = day >= 1 ? ToSevenDayConfigDefine(day) : nullptr;
  if (!row) {
    UIUtils::SimpleTips(kOver);
    return;
  }
  TabPageHub::Open(row->TitleId);
}

void WeeklyGoalWindow::DoDisable() {
  CommonTabPageWindow::DoDisable();
  // With the record gone, claim and gift answers that come later are ignored by the manager until
  // a full state arrives again.
  Goals().ClearData();
}

// ---- A goal

std::string WeeklyPageListItem::SevenDayTargetReward::ToString() const {
  return Format("Type:{0} id:{1} Num:{2} ", Type, Id, Num);
}

void WeeklyPageListItem::SetData(const std::any& data, Ref<game::ListView> listView) {
  BaseListViewItem::SetData(data, listView);
}

// By the goal's id: each day's answer brings new records.
uint64_t WeeklyPageListItem::ShownEntry() const { return _data ? static_cast<uint64_t>(_data->Id) : 0; }

void WeeklyPageListItem::SetWeeklyData(Ptr<SevenDayTargetData> targetData, int dayId) {
  _data = std::move(targetData);
  _dayId = dayId;
  // A row given no goal keeps its old drawing, but ShownEntry then reports 0 and OnClickGet does
  // nothing.
  if (!_data) return;
  node->SetName(Format("goal{0}", _data->Id));
  const Maybe<const SevenDayDefine> row = ToSevenDayTargetDefine(_data->Id);
  TitleLbl->SetText(row ? ToLanguage(row->DesId) : std::string());
  // With Cur 3 and Total 12 the label reads 3/12 and the bar fills to 0.25; the float casts below
  // keep the division from being cut to 0.
  ProgresLbl->SetText(Format("{0}/{1}", _data->Cur, _data->Total));
  // A goal of 0 is reached at once.
  SliderImg->SetFillAmount(_data->Total != 0 ? static_cast<float>(_data->Cur) / static_cast<float>(_data->Total)
                                             : 1.0f);
  SetState(_data->State);
  InitItems();
}

// The lists are addressed by position, so the order of nodes in States and Buttons matters. A
// reached and a claimed goal share the second state node and differ only in their button. An
// unknown state is logged and leaves both groups as they were.
void WeeklyPageListItem::SetState(int stateCode) {
  const auto show = [](const List<Ref<Node>>& nodes, int index) {
    for (int i = 0; i < nodes.Count(); ++i) nodes[i]->SetActive(i == index);
  };
  switch (stateCode) {
    case kInProgress: show(States, 0), show(Buttons, 1); break;
    case kClaimable: show(States, 1), show(Buttons, 0); break;
    case kDone: show(States, 1), show(Buttons, 2); break;
    default: Log::Error("Unknown SevenDayTargetData state: {}", stateCode);
  }
}

// Reads entries of type, id and number: "1:2001:5,2:30:1" gives five of item 2001 and hero 30.
// Fields past the third are ignored. One bad entry throws away the whole list, because the parse
// errors are caught outside the loop; callers therefore get either the full reward or none.
std::optional<List<WeeklyPageListItem::SevenDayTargetReward>> WeeklyPageListItem::GetRewards(int id) {
  try {
    const Maybe<const SevenDayDefine> row = ToSevenDayTargetDefine(id);
    if (!row) throw ArgumentError(Concat("no SevenDay row ", id));
    List<SevenDayTargetReward> rewards;
    for (const std::string& part : Split(row->Reward, ',', EmptyPieces::Drop)) {
      const List<std::string> fields = Split(part, ':');
      if (fields.Count() < 3) throw FormatError(Concat("too few fields in ", part));
      rewards.push_back({.Type = ParseInt(fields[0]), .Id = ParseInt(fields[1]), .Num = ParseInt(fields[2])});
    }
    return rewards;
  } catch (const std::exception& error) {
    Log::Error("尝试解析SevenDayTargetDefine id:{}的reward时失败!", id);
    Log::Error("{}", error.what());
    return std::nullopt;
  }
}

void WeeklyPageListItem::InitItems() {
  const auto rewards = GetRewards(_data->Id);
  // An unreadable reward leaves the cells as they were, while an empty one sets their count to 0.
  if (!rewards) return;
  Items->SetCount(rewards->Count());
  // Bounded by both counts, so neither the cells nor the rewards are indexed past their end.
  for (int i = 0; i < Items->ItemUsed.Count() && i < rewards->Count(); ++i) {
    const Ref<Node> copy = Items->ItemUsed[i];
    const Ref<ItemShowView> view = copy->Get<ItemShowView>();
    if (!view) {
      copy->SetActive(false);
      continue;
    }
    const SevenDayTargetReward& reward = (*rewards)[i];
    if (reward.Type == kHero) {
      if (const Maybe<const HeroDefine> hero = ToHeroDefine(reward.Id)) UIUtils::ShowHeroToItemShow(*hero, *view, -1);
    } else if (reward.Type == kItem) {
      view->SetConfigId(reward.Id, reward.Num, true);
    }
    copy->SetLocalScale(kRewardScale);
  }
}

// Heroes come first, one presentation after another, then the items in one window.
void WeeklyPageListItem::ShowReward(const std::optional<List<SevenDayTargetReward>>& rewards) {
  if (!rewards) return;
  List<std::string> texts;
  auto heroes = New<List<int>>();
  List<UIUtils::ItemConfigIdAndNumber> items;
  for (const auto& reward : *rewards) {
    // The log text covers each entry, even one whose type is neither hero nor item and which is
    // therefore not presented.
    texts.push_back(reward.ToString());
    if (reward.Type == kHero) heroes->push_back(reward.Id);
    if (reward.Type == kItem) items.push_back({.ItemConfigId = reward.Id, .ItemNum = reward.Num});
  }
  Log::Info("{}", Join(", ", texts));
  PresentFrom(std::move(heroes), 0, std::move(items));
}

Task<> WeeklyPageListItem::OnClickGet() {
  if (!_data) co_return;
  // Late claims still go out; the server decides.
  if (Goals().GetRemainTimeInSec() < 1) UIUtils::SimpleTips(ToLanguage(kLate));
  // Read before the wait: the manager's handling of the answer can redraw the list, and this row
  // may then hold another goal.
  const auto rewards = GetRewards(_data->Id);
  const auto reply = co_await SendWithAwaiter<SC_GetSevenDayTargetRw>(
      this, CS_GetSevenDayTargetRw{.Id = _data->Id, .Day = _dayId}, false);
  if (!reply.IsSuccess() || !reply.Result) co_return;
  const bool granted = reply.Result->Result == 1;
  UIUtils::SimpleTips(ToLanguage(granted ? kClaimed : kRefused));
  // The presentation follows only a granted claim; a refused one ends with the tip.
  if (granted) ShowReward(rewards);
}

void WeeklyPageListItem::OnClickGoto() { UIUtils::SimpleTips(ToLanguage(kRefused)); }

// ---- A day

void WeeklyGoalPage::OnAddPage(int /*pageCode*/, const std::any& param) {
  // The pointer form of any_cast yields null for another type instead of throwing; _configDefine
  // then stays as it was, and without it SetData draws nothing.
  if (const auto* row = std::any_cast<Maybe<const SevenDayConfigDefine>>(&param)) _configDefine = *row;
}

// Each opening asks: a record that was told while no page showed it may be a day old, its news of midnight gone with a
// lost line.
Task<bool> WeeklyGoalPage::WaitForShow() {
  co_await Goals().GetData();
  // The stored record is tested, not the request's result: after a failed request, a state still
  // held from earlier is enough to show the page.
  if (!Goals().Data()) co_return false;
  SetData(Goals().Data());
  co_return true;
}

bool WeeklyGoalPage::AllowExit() { return true; }

void WeeklyGoalPage::OnEnable() { Goals().OnDataChanged.Add(this, &WeeklyGoalPage::SetData); }

void WeeklyGoalPage::OnDisable() {
  Goals().OnDataChanged.Remove(this, &WeeklyGoalPage::SetData);
  // A page hidden while a purchase is pending must release the tips here, or they would stay
  // paused until the answer.
  ResumeTips();
}

void WeeklyGoalPage::OnDestroy() { ResumeTips(); }

void WeeklyGoalPage::OnUpdate() {
  if (!ListView->Inited()) return;
  const float height = ListView->GetClipRect().height;
  // listHeight_ starts at 0, so the first real height triggers one refresh; after that, rows are
  // redrawn only when the height changes.
  if (height == listHeight_) return;
  listHeight_ = height;
  ListView->RefreshAllItems();
}

// Smaller numbers come first in the list. An unknown state sorts with the claimable goals.
int WeeklyGoalPage::FromStateToViewSort(int state) {
  switch (state) {
    case kClaimable: return 0;
    case kInProgress: return 1;
    case kDone: return 2;
    default: return 0;
  }
}

void WeeklyGoalPage::SetData(const Ptr<SC_GetSevenDayInfo>& data) {
  if (!data || !_configDefine) return;
  const Ref<Text> timeText = TimeRemain->node->Get<Text>();
  // An end time of 0 means the event is over; goals, prices and gift buttons are then left
  // undrawn.
  if (data->EndTime == 0) {
    timeText->SetText(kOver);
    EndSymbol->SetActive(true);
    return;
  }
  EndSymbol->SetActive(false);
  // Cleared first, so that a state without this day is noticed below instead of the previous day
  // record being reused.
  _dayInfo = nullptr;
  List<std::string> days;
  for (const auto& day : data->EachDay) {
    if (!day) continue;
    // Gathered only for the error message, which lists the days the server did send.
    days.push_back(ToText(day->DayId));
    if (!_dayInfo && day->DayId == _configDefine->Id) _dayInfo = day;
  }
  if (!_dayInfo) {
    Log::Error("SevenDayConfigDefine id {0} 未在SC_GetSevenDayInfo {1}找到", _configDefine->Id, Join(", ", days));
    return;
  }
  List<Ptr<SevenDayTargetData>> targets;
  for (const auto& target : _dayInfo->Data) {
    if (target) targets.push_back(target);
  }
  // Stability keeps the server's order within a group: goals 1 claimed, 2 in progress, 3 claimable
  // and 4 in progress come out as 3, 2, 4, 1. Null goals must be gone by now, since the key reads
  // the state without a check.
  std::ranges::stable_sort(targets, std::less<>(),
                           [](const auto& target) { return FromStateToViewSort(target->State); });
  const int dayId = _dayInfo->DayId;
  ListView->UpdateList<Ptr<SevenDayTargetData>, WeeklyPageListItem>(
      std::move(targets), {this, [dayId](const Ptr<SevenDayTargetData>& target, Ref<WeeklyPageListItem> row) {
                             if (row) row->SetWeeklyData(target, dayId);
                           }});
  OldPrice->SetText(ToText(_configDefine->BaseConsume));
  NowPrice->SetText(ToText(_configDefine->Consume));
  // GiftState is used as an index into GiftButton; a value outside the list hides all of the
  // buttons.
  for (int i = 0; i < GiftButton.Count(); ++i) GiftButton[i]->SetActive(i == _dayInfo->GiftState);
  // Widened to 64 bits before multiplying, since an int would overflow above 2147483 seconds. The
  // callback divides back, so 90500 milliseconds left are shown as 90 seconds.
  TimeRemain->SetTimeWithRemainMillisecond(
      int64_t{Goals().GetRemainTimeInSec()} * 1000,
      {this, [timeText](int64_t left) {
         if (left != 0) {
           timeText->SetText(UIUtils::ToTimespanFormatStr(static_cast<int>(left / 1000), false));
           return;
         }
         UIUtils::SimpleTips(kOver);
         timeText->SetText(kOver);
       }});
}

void WeeklyGoalPage::OnClickViewGiftButton() {
  if (!_configDefine) return;
  UIUtils::OpenRewardView(GiftItems(*_configDefine), ToLanguage(kGiftTitle), {}, true, false, kClaimWord);
}

Task<> WeeklyGoalPage::OnClickBuyButton() {
  if (!_configDefine) co_return;
  // Kept across both waits, so the question, the request and the gift shown all concern the same
  // row even if the page's own changes meanwhile.
  const Maybe<const SevenDayConfigDefine> row = _configDefine;
  if (!co_await UIUtils::MsgWindowAskAwait(Format(ToLanguage(kAskBuy), row->Consume, ToLanguage(row->TitleId)))) {
    co_return;
  }
  UIUtils::PauseItemTips(true);
  // Marks the pause as this page's. If the page is disabled or destroyed before the answer,
  // ResumeTips runs there and the call at the end finds nothing to do.
  tipsPaused_ = true;
  const int32_t day = row->Id;
  const auto reply = co_await SendWithAwaiter<SC_BuySevenDayGift>(
      this, CS_BuySevenDayGift{.Day = day}, true,
      Answering<SC_BuySevenDayGift>([day](const SC_BuySevenDayGift& one) { return one.DayId == day; }));
  if (reply.IsSuccess() && reply.Result && reply.Result->Result == 1)
    UIUtils::ShowItemGotWindow(GiftItems(*row), false);
  ResumeTips();
}

// The tips wait for the gift's window; a page that goes away first lets them go.
void WeeklyGoalPage::ResumeTips() {
  if (!tipsPaused_) return;
  // Lowered before resuming, so each pause is matched by a single resume however many of the
  // callers get here.
  tipsPaused_ = false;
  UIUtils::ResumeItemTips();
}

}  // namespace game
