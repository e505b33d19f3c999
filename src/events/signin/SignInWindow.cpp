/*
 * Draws the daily sign-in page from what SignInManager holds and turns taps on days and boxes into
 * its requests. The page subscribes to the manager's three events when created, and each event
 * hands it the information, the days or the boxes to refill one part. A row gets its data as a
 * std::any, picks its look from the server's state and sends the action to the manager, without
 * changing its own look on the tap. Item tips are paused while the page is on the screen, and
 * holdsTips_ records that they have to be resumed.
 */
#include "events/signin/SignInWindow.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/time/DateTime.h"
#include "config/events/SignIn.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/events/SignIn.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/Sliders.h"

namespace game {

RECORD(SignInListItem::Parts, FIELDS(item, day, vipInfo, vipRate, buttonText, vipObj, buttonObj, signInState, effect,
                                     effectVip, buttonEffect));
COMPONENT(SignInListItem, UIGridItemBase, FIELDS(ui), ACTIONS(OnClick_SignIn));
RECORD(SignInBoxItem::Parts, FIELDS(locked, unlocked, nullBox, needDay));
COMPONENT(SignInBoxItem, UIGridItemBase, FIELDS(ui), ACTIONS(OnClick_OpenBox, OnClick_PreviewBox));
RECORD(SignInWindow::Parts, FIELDS(data, day, signInCount, slider, awardBoxs, signInList), OPTIONAL(bottomBar));
COMPONENT(SignInWindow, Component, FIELDS(ui));

namespace {

// Values of a day's State. A day without a server state is treated as kLocked.
constexpr int kLocked = 0, kToday = 1, kSigned = 2, kMissed = 3, kNoMakeUps = 4;
constexpr int kBoxLocked = 0, kBoxReached = 1, kBoxOpened = 2;
constexpr int kMaxMakeUps = 30;
constexpr TextId kSignInWord{14372}, kMakeUpWord{14373}, kNoMakeUpsTip{13036}, kAskMakeUp{13034};
constexpr TextId kDouble{14080}, kTriple{14081}, kNeedDays{12540};
// The box's preview is titled "Rewards" in the player's language, as the shared reward view turns that title.
constexpr TextId kRewardTitle{10639};
constexpr std::string_view kClaimWord = "领取";

// Needs a live document with its manager, since nothing is tested here; OnDestroy checks for both
// itself instead of calling this.
SignInManager& SignIn() { return *GameDocument::Instance()->SignInManager; }

}  // namespace

// ---- Days

void SignInListItem::ShowData(const std::any& value) {
  // The pointer form of any_cast gives null for another type, so a value that is not exactly this
  // Ptr leaves the row as it is.
  if (const auto* day = std::any_cast<Ptr<SignInListItemData>>(&value)) SetData(*day);
}

void SignInListItem::SetData(Ptr<SignInListItemData> day) {
  // Stored before the null test, so a row given no day keeps its old look but ignores taps and
  // matches no day.
  data = std::move(day);
  if (!data) return;
  node->SetName(Format("day{0}", data->day));
  ui.item->SetConfigId(data->itemId, data->itemCount, true);
  ui.vipObj->SetActive(data->vipDay != 0);
  ui.vipInfo->SetText(std::to_string(data->vipLv));
  if (data->vipNum == 2) ui.vipRate->SetText(ToLanguage(kDouble));
  if (data->vipNum == 3) ui.vipRate->SetText(ToLanguage(kTriple));
  const int state = data->dyData ? data->dyData->State : kLocked;
  // The button gets SetStatus(false, false) in the two states where a tap leads to a request, and
  // (true, true) where it only shows a tip or does nothing. A signed day needs neither, as its
  // button is hidden below.
  switch (state) {
    case kToday:
    case kMissed:
      ui.buttonEffect->SetStatus(false, false);
      ui.buttonText->SetText(ToLanguage(state == kToday ? kSignInWord : kMakeUpWord));
      break;
    case kNoMakeUps:
      ui.buttonEffect->SetStatus(true, true);
      ui.buttonText->SetText(ToLanguage(kMakeUpWord));
      break;
    case kSigned: ui.buttonText->SetText(""); break;
    default:
      ui.buttonEffect->SetStatus(true, true);
      ui.buttonText->SetText(ToLanguage(kSignInWord));
      break;
  }
  ui.buttonObj->SetActive(state != kSigned);
  ui.signInState->SetActive(state == kSigned);
  // Days count from 1 and the array from 0, so day 7 reads entry 6. The test keeps other days from
  // reading past the array.
  if (data->day >= 1 && data->day <= static_cast<int>(dayNames.size())) {
    ui.day->SetText(ToLanguage(TextId{dayNames[data->day - 1]}));
  }
  const bool glowing = state == kToday || state == kMissed;
  ui.effect->SetActive(glowing);
  ui.effectVip->SetActive(glowing);
}

bool SignInListItem::IsEqualDay(int day) const { return data && data->day == day; }

void SignInListItem::OnClick_SignIn() {
  if (!data || !data->dyData) return;
  switch (data->dyData->State) {
    case kNoMakeUps: UIUtils::SimpleTips(ToLanguage(kNoMakeUpsTip), 0.6f, 1.2f); break;
    case kMissed: {
      const auto& info = SignIn().Data();
      // The number of make-ups used sets the price, so nothing can be asked before the information
      // has arrived.
      if (!info || info->AddTime > kMaxMakeUps) break;
      // The price is that of the next make-up: with 2 already used, row 3 is read.
      const auto price = ToLoginRewardAddDefine(info->AddTime + 1);
      // The amount is the part after the first ':', so "10:50" gives "50". A missing row or a text
      // without ':' leaves it empty instead of reading past the list.
      const List<std::string> parts = price ? Split(price->Consume, ':') : List<std::string>{};
      const std::string amount = parts.size() >= 2 ? parts[1] : std::string();
      // Copied by value because the answer comes later, when SetData may have given this row
      // another day.
      const int day = data->day;
      UIUtils::MsgWindowAsk(FormatText(kAskMakeUp, amount), {this, [day] { SignIn().Send_Repair(day); }}, {});
      break;
    }
    case kToday: SignIn().Send_SignIn(); break;
    default: break;
  }
}

// ---- Boxes

void SignInBoxItem::ShowData(const std::any& value) {
  if (const auto* box = std::any_cast<Ptr<SignInBoxItemData>>(&value)) SetData(*box);
}

void SignInBoxItem::SetData(Ptr<SignInBoxItemData> box) {
  data = std::move(box);
  if (!data) return;
  node->SetName(Format("box{0}", data->day));
  ui.needDay->SetText(FormatText(kNeedDays, data->day));
  // A box without a server state counts as locked. The three nodes exclude each other, so one look
  // at most is on.
  const int state = data->dyData ? data->dyData->State : kBoxLocked;
  ui.locked->SetActive(state == kBoxLocked);
  ui.unlocked->SetActive(state == kBoxReached);
  ui.nullBox->SetActive(state == kBoxOpened);
}

void SignInBoxItem::OnClick_OpenBox() { ShowBox(true); }
void SignInBoxItem::OnClick_PreviewBox() { ShowBox(false); }

// Opening and previewing show the same list; only canOpen, passed on to the reward view, tells
// them apart.
void SignInBoxItem::ShowBox(bool canOpen) {
  if (!data) return;
  RewardView::Items items;
  if (const auto row = ToLoginTotalRewardDefine(data->itemGroupId)) {
    // Reward lists "id:count" entries parted by commas: "5:2,7:1" gives two of item 5 and one of
    // item 7. Empty pieces are dropped, so a trailing comma is no error, while a malformed entry
    // is logged and skipped and the others still show.
    for (const std::string& entry : Split(row->Reward, ',', EmptyPieces::Drop)) {
      const List<std::string> parts = Split(entry, ':');
      const auto id = parts.size() == 2 ? TryParseInt(Trim(parts[0])) : std::nullopt;
      const auto count = parts.size() == 2 ? TryParseInt(Trim(parts[1])) : std::nullopt;
      if (!id || !count) {
        Log::Error("签到宝箱奖励表错误 id:{}", row->Id);
        continue;
      }
      items.emplace_back(*id, *count);
    }
  }
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    view->SetItems(items, {this, [this](const RewardView::Items&) { OpenBox(); }}, canOpen, false,
                   ToLanguage(kRewardTitle), kClaimWord);
  }
}

void SignInBoxItem::OpenBox() {
  // Tested again because the reward view calls this some time after ShowBox made its own test.
  if (data) SignIn().Send_GetReward(data->day);
}

// ---- The page

void SignInWindow::OnCreate() {
  // Subscribed from creation to destruction, not only while enabled, so a hidden page still takes
  // in changes.
  SignIn().push_callback1.Add(this, &SignInWindow::Init);
  SignIn().push_callback2.Add(this, &SignInWindow::RefreshSignInItemList);
  SignIn().push_callback3.Add(this, &SignInWindow::RefreshSignInBoxList);
}

void SignInWindow::OnDestroy() {
  if (const auto document = GameDocument::Instance(); document && document->SignInManager) {
    document->SignInManager->push_callback1.RemoveAll(this);
    document->SignInManager->push_callback2.RemoveAll(this);
    document->SignInManager->push_callback3.RemoveAll(this);
  }
  // Item tips come back even when the page goes away without being left.
  if (holdsTips_) UIUtils::ResumeItemTips();
}

// Closed or covered without being left (its window closed by a jump or a return to the city), the page lets the
// item tips go, and holds them again once it is back on the screen.
void SignInWindow::OnEnable() {
  // Asks the next refresh of the days to place the list at the current day once.
  jumpAnimation = true;
  if (holdsTips_) UIUtils::PauseItemTips(false);
}

void SignInWindow::OnDisable() {
  jumpAnimation = true;
  // holdsTips_ stays true here, which is how OnEnable knows to pause the tips again.
  if (holdsTips_) UIUtils::ResumeItemTips();
}

void SignInWindow::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

Task<bool> SignInWindow::WaitForShow() {
  co_await NextFrame(this);
  // Not awaited: the page shows without the answer, and the event handlers added in OnCreate fill
  // it.
  SignIn().Send_GetInfo();
  UIUtils::PauseItemTips(true);
  holdsTips_ = true;
  co_return true;
}

bool SignInWindow::AllowExit() {
  UIUtils::ResumeItemTips();
  // Cleared so that the OnDisable and OnDestroy that follow do not resume the tips a second time.
  holdsTips_ = false;
  return true;
}

// Looks among the rows the list has in use, skipping inactive ones, so it finds a day only after
// SetCount has filled them.
Ref<Node> SignInWindow::GetCurrentDayItem() const {
  const int today = SignIn().GetCurrentDay();
  for (const auto& copy : ui.signInList->ItemUsed) {
    const auto item = copy->Get<SignInListItem>();
    if (item && copy->ActiveSelf() && item->IsEqualDay(today)) return copy;
  }
  return nullptr;
}

void SignInWindow::Init(const Ptr<SC_GetLoginRwInfo>& info) {
  data = info;
  RefreshUI();
}

void SignInWindow::RefreshUI() {
  // The date and the weekday both come from this one converted server time, so they agree with
  // each other even near midnight.
  const DateTime today = UIUtils::GetServerDateTime().ToLocalTime();
  ui.data->SetText(Format("{0:0000}/{1:00}/{2:00}", today.Year(), today.Month(), today.Day()));
  ui.day->SetText(Week(today.DayOfWeek()));
  ui.signInCount->SetText(std::to_string(data ? data->SignTime : 0));
}

std::string SignInWindow::Week(int dayOfWeek) {
  // Day 0 is Sunday; a number outside the table gives an empty text.
  if (dayOfWeek < 0 || dayOfWeek >= static_cast<int>(weekdays.size())) return {};
  return ToLanguage(TextId{weekdays[dayOfWeek]});
}

void SignInWindow::RefreshSignInItemList(const SignInManager::Days& days) {
  List<Ptr<SignInListItemData>> list;
  for (const auto& [day, item] : days) list.push_back(item);
  ui.signInList->SetCount(list);
  // Only the first refresh after the page was shown or hidden moves the list; later ones leave it
  // where the player scrolled it.
  if (!jumpAnimation) return;
  if (const auto item = GetCurrentDayItem()) {
    ui.signInList->node->SetLocalPosition({item->LocalPosition().x, 192, 0});
  }
  jumpAnimation = false;
}

// Needs the boxes in ascending order of days. With boxes at 3, 7 and 14 and 5 days signed, box 3
// adds 2, box 7 adds the half step, and box 14 adds nothing because 3 is odd: the result is 3.
// With exactly 3 days signed, 3 is not above the last box reached and the result stays 2.
int SignInWindow::BoxProgress(const SignInManager::Boxes& boxes, int signTime) {
  int p = 0, last = 0;
  for (const auto& [day, box] : boxes) {
    if (box->day <= signTime) {
      p += 2;
      last = box->day;
    } else if (p % 2 == 0 && signTime > last) {
      p += 1;
    }
  }
  return p;
}

// Of 3 boxes the first stands at 2/6 and the last at 6/6, the same shares BoxProgress gives on
// reaching them. A count of 0 gives 0 instead of a division by zero.
float SignInWindow::BoxPlace(int index, int count) {
  return count > 0 ? static_cast<float>(2 * (index + 1)) / static_cast<float>(2 * count) : 0;
}

void SignInWindow::RefreshSignInBoxList(const SignInManager::Boxes& boxes) {
  if (ui.bottomBar) ui.bottomBar->SetActive(true);
  List<Ptr<SignInBoxItemData>> list;
  for (const auto& [day, box] : boxes) list.push_back(box);
  ui.awardBoxs->SetCount(list);
  // The bar moves by steps of boxes, not of days, so each box stands where the bar is full up to it.
  const int count = ui.awardBoxs->ItemUsed.Count();
  for (int i = 0; i < count; ++i) {
    const Ref<Node> copy = ui.awardBoxs->ItemUsed[i];
    const float place = BoxPlace(i, count);
    copy->SetAnchors({place, 0.5f}, {place, 0.5f});
    copy->SetAnchoredPosition({0, 0});
  }
  const int signTime = SignIn().Data() ? SignIn().Data()->SignTime : 0;
  // The range is two steps per box, so 3 boxes make it 0 to 6. It has to match the steps of
  // BoxProgress and BoxPlace, or the bar would miss the boxes.
  ui.slider->Init(static_cast<float>(BoxProgress(boxes, signTime)), 0, static_cast<float>(2 * boxes.Count()));
}

Ref<Node> UIUtils::GetCurrentSignIn() {
  const Ref<DailyActivityWindow> window = UIManager::Instance().FindWindow<DailyActivityWindow>();
  if (!window || !window->TabPageRoot || !window->TabPageRoot->PageNode) return {};
  // The first child that carries a sign-in page decides the result; each missing link on the way
  // gives an empty reference.
  for (const auto& child : window->TabPageRoot->PageNode->Children()) {
    const Ref<SignInWindow> page = child->Get<SignInWindow>();
    if (!page) continue;
    const Ref<Node> day = page->GetCurrentDayItem();
    const Ref<SignInListItem> row = day ? day->Get<SignInListItem>() : Ref<SignInListItem>();
    return row ? row->ui.buttonObj : Ref<Node>();
  }
  return {};
}

}  // namespace game
