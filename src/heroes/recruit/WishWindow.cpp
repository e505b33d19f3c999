/*
 * Runs the wishing well: it shows the pool's state, sends single or tenfold wishes and presents
 * what they brought. A state from the wish manager enters through WishWindow::ShowData, which
 * stores it with its table row and then refreshes prices, free countdown, awards and item rings
 * from those two fields. The manager's panel event repeats that whole path, while an item change
 * refreshes just the prices. Both wish buttons end in one request, whose successful answer is
 * added to the history and shown in a reward window that offers another round. Times awards claim
 * through the manager on their own, and the pool list, history and shop open as separate windows.
 */
#include "heroes/recruit/WishWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/WishPool.h"
#include "config/items/Items.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroAndItemReward.h"
#include "heroes/recruit/WishManager.h"
#include "heroes/recruit/WishShopWindow.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "protocol/events/WishPool.h"
#include "protocol/heroes/Recruiting.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ProgressBars.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

// The effect holder is optional; an item without one is drawn with icon and frame alone.
COMPONENT(WishItem, UIGridItemBase, FIELDS(icon, frag, bg), OPTIONAL(effectTrans), ACTIONS(ShowDetail));
COMPONENT(WishItemGroup, Component, FIELDS(itemGrid));
COMPONENT(WishTimesAwardItem, UIGridItemBase, FIELDS(gotBtn, unCompleteBtn, valueLbl, selectGroup, completeObj));
COMPONENT(WishPoolWindow, WindowBase, FIELDS(itemGrid), ACTIONS(FinishWindow));
RECORD(WishWindow::TransformData, FIELDS(awardGrid, onceIcon, onceText, tenIcon, tenText, freeText, onceCostObj,
                                         countTimeText, luckNum, left, right, descText, ball, ballMask, middleItem));
COMPONENT(WishWindow, WindowBase, FIELDS(data),
          ACTIONS(WishOnce, WishTen, ShowWishPoolItems, ShowWishRecord, ShowShopWindow, FinishWindow));

namespace {

constexpr TextId kDesc{14381}, kFreeIn{14387}, kOnceAgain{14383}, kTenAgain{14384}, kAskWish{14404}, kAskGold{15724},
    kTooLittle{10705}, kAwardLabel{10840}, kAwardTitle{10839}, kClaim{10901}, kClaimFailed{10841},
    kLineTookTheWishes{14405};
constexpr int kHeroFragments = 4, kFragments = 18;
constexpr std::string_view kFallbackEffect = "xueqiu_dajiang_effect7";
constexpr float kPopSeconds = 0.3f, kPopGap = 0.1f, kMiddleDelay = 0.5f;

WishManager& Wishes() { return *GameDocument::Instance()->WishManager; }

/// An "item:count" price; none when blank.
std::optional<std::pair<int, int>> PriceOf(std::string_view text) {
  if (IsWhiteSpace(text)) return std::nullopt;
  const List<std::string> parts = Split(text, ':');
  // "5:10" gives {5, 10}, while a text without a colon counts as no price, just like a blank one.
  if (parts.size() < 2) return std::nullopt;
  return std::pair{ParseInt(parts[0]), ParseInt(parts[1])};
}

void SetItemIcon(const Ref<engine::Image>& image, int itemId) {
  const auto item = TableLoaderExtension::ToItemDefine(itemId);
  if (image && item && AC_UI::IsIn_AC_UI(item->IconName)) {
    image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(item->IconName));
  }
}

}  // namespace

// ---- One item

void WishItem::ShowData(int item, int count) {
  itemDefine = TableLoaderExtension::ToItemDefine(item);
  num = count;
  if (!itemDefine) return;
  // Both fragment kinds use the frag image, the rest use icon. The sprite goes to both images, so
  // whichever is active has it.
  const bool fragment = itemDefine->Kind == kHeroFragments || itemDefine->Kind == kFragments;
  frag->node->SetActive(fragment);
  icon->node->SetActive(!fragment);
  const Ref<Sprite> sprite = UIUtils::GetIconOrFragById(item);
  icon->SetSprite(sprite);
  frag->SetSprite(sprite);
  if (fragment) ItemShowControler::SetHeroHeadCut(frag);
  // The grade is appended to the prefix, so grade 5 asks for "xuyuanchi_kuang05". The frame stays
  // unchanged if there is no such asset.
  const std::string frame = Format("{0}{1}", BG_NAME, itemDefine->Grade);
  if (AC_UI::IsIn_AC_UI(frame)) bg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(frame));
  if (!effectTrans) return;
  std::string wanted = Format("{0}{1}", EFFECT_NAME, itemDefine->Grade);
  if (!AC_UI::IsIn_AC_UI(wanted)) wanted = kFallbackEffect;
  // An effect already showing the wanted asset is kept, so a redraw with the same grade does not
  // start it afresh. The search accepts extra text around the asset's name.
  if (effectObj && effectObj->Name().find(wanted) != std::string::npos) return;
  if (effectObj) effectObj->Destroy();
  effectObj = AC_UI::GetAssetFromUI<Node>(wanted, effectTrans);
  if (effectObj) {
    // Puts the new effect squarely on its holder, whatever offset, turn or scale the asset
    // carries.
    effectObj->SetLocalPosition(Vec3(0.f));
    effectObj->SetLocalEuler(Vec3(0.f));
    effectObj->SetLocalScale(Vec3(1.f));
  }
}

void WishItem::ShowDetail() {
  if (itemDefine) UIUtils::OpenItemDetailWindow(itemDefine->Id, false);
}

// ---- A ring

void WishItemGroup::OnEnable() { showTween = true; }

void WishItemGroup::OnDisable() { showTween = true; }

// Sine gives x and cosine gives y, so the angle runs from straight up towards the right. Index 0
// is at 30 degrees, about (72.5, 125.6), index 1 at 90 degrees, (145, 0), and index 3 at 210
// degrees, opposite index 0.
Vec3 WishItemGroup::PlaceOf(int index) {
  const float degrees = ANGLE * static_cast<float>(index) + START_ANGLE;
  const float radians = degrees * 3.1415927f / 180.f;
  return {LENGTH * std::sin(radians), LENGTH * std::cos(radians), 0};
}

void WishItemGroup::ShowData(const List<std::string>& items) {
  itemGrid->SetCount(static_cast<int>(items.size()));
  itemlists.clear();
  for (int i = 0; i < static_cast<int>(items.size()) && i < static_cast<int>(itemGrid->ItemUsed.size()); ++i) {
    const Ref<Node> copy = itemGrid->ItemUsed[i];
    const auto item = copy->Get<WishItem>();
    if (!item) {
      copy->SetActive(false);
      continue;
    }
    // The ids come as text cut from a table cell, so spaces are trimmed; text that is no number
    // becomes id 0.
    item->ShowData(TryParseInt(Trim(items[i])).value_or(0), 1);
    copy->SetLocalPosition(PlaceOf(i));
    // While the pop-in is pending the items start at scale 0 and PopIn brings them up; otherwise
    // they stand at full size at once.
    copy->SetLocalScale(Vec3(showTween ? 0.f : 1.f));
    itemlists.push_back(item);
  }
  if (showTween) PopIn();
}

Task<> WishItemGroup::PopIn() {
  // Lowered before the first wait, so a redraw in the middle of the animation shows the items at
  // full size instead of hiding them.
  showTween = false;
  // A copy, because ShowData may refill itemlists during the waits.
  const List<Ref<WishItem>> items = itemlists;
  for (const auto& item : items) {
    if (item) Tweens::Scale(item->node, 1.f, kPopSeconds).SetEase(Ease::OutBack);
    // The gap is constant here: six items start at about 0, 0.1, 0.2, 0.3, 0.4 and 0.5 seconds.
    co_await WaitSeconds(kPopGap, this);
  }
}

void WishItemGroup::Text() {
  for (int i = 0; i < static_cast<int>(itemlists.size()); ++i) {
    if (itemlists[i]) itemlists[i]->node->SetLocalPosition(PlaceOf(i));
  }
}

// ---- A times award

void WishTimesAwardItem::OnEnable() {
  UIGridItemBase::OnEnable();
  gotBtn->onClick.Add(this, &WishTimesAwardItem::GotBtn);
  unCompleteBtn->onClick.Add(this, &WishTimesAwardItem::UnCompleteBtn);
}

void WishTimesAwardItem::OnDisable() {
  gotBtn->onClick.Remove(this, &WishTimesAwardItem::GotBtn);
  unCompleteBtn->onClick.Remove(this, &WishTimesAwardItem::UnCompleteBtn);
  UIGridItemBase::OnDisable();
}

// Entry for callers that pass untyped data; a value of another type is ignored.
void WishTimesAwardItem::ShowData(const std::any& value) {
  if (const auto* entry = std::any_cast<Ptr<WishPoolTotal>>(&value)) ShowData(*entry);
}

void WishTimesAwardItem::ShowData(Ptr<WishPoolTotal> entry) {
  // Stored before the checks, because Claim needs the entry's id and OpenRewards the row found
  // from it.
  itemData = std::move(entry);
  if (!itemData) return;
  define = TableLoaderExtension::ToWishPoolTotalDefine(itemData->Id);
  if (!define) {
    Log::Warning("[Log Self] WishPoolTotalDefine is null, Id  is{}", itemData->Id);
    node->SetActive(false);
    return;
  }
  valueLbl->SetText(FormatText(kAwardLabel, define->Time));
  // The server's states 0, 1 and 2 map to the group's values 1, 2 and 4. A state that is neither
  // finished nor received shows as in progress, and completeObj marks just a reward that is
  // reached but not yet claimed.
  if (itemData->State == STATE_RECIEVED) {
    completeObj->SetActive(false);
    selectGroup->Show(RECIEVED);
  } else {
    completeObj->SetActive(itemData->State == STATE_FINISH);
    selectGroup->Show(itemData->State == STATE_FINISH ? FINISH : DOING);
  }
}

void WishTimesAwardItem::GotBtn() { OpenRewards(true); }

void WishTimesAwardItem::UnCompleteBtn() { OpenRewards(false); }

// Both buttons open the same reward list, and canClaim tells the view which case it is. An item
// text of "5:100,6:20" becomes two entries. Claim runs from the view's callback, not from the
// click here.
void WishTimesAwardItem::OpenRewards(bool canClaim) {
  if (!define) return;
  RewardView::Items items;
  if (const auto pairs = ParseExcelStringTool::GetIntVec2(define->Item, ',', ':')) {
    for (const IntPair& pair : *pairs) items.emplace_back(pair.x, pair.y);
  }
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<RewardView>(UIUtils::kMaskKeepTop)) {
    view->SetItems(items, {this, [this](const RewardView::Items&) { Claim(); }}, canClaim, false,
                   ToLanguage(kAwardTitle), ToLanguage(kClaim));
  }
}

Task<> WishTimesAwardItem::Claim() {
  if (!itemData || !define) co_return;
  // A panel update during the wait may put another award into this copy, so the rewards named
  // afterwards come from the row that was claimed.
  const auto row = define;
  if (co_await Wishes().GetWishTimesAwawrd(itemData->Id)) {
    if (const auto pairs = ParseExcelStringTool::GetIntVec2(row->Item, ',', ':'))
      UIUtils::SimpleItemTipsResList(*pairs);
  } else {
    UIUtils::SimpleTips(ToLanguage(kClaimFailed));
  }
}

// ---- The pool's list

void WishPoolWindow::ShowData(Maybe<const WishPoolItemDefine> row) {
  define = row;
  if (!define) return;
  List<std::pair<int, int>> entries;
  for (const std::string& entry : Split(define->Item, ',', EmptyPieces::Drop)) {
    const List<std::string> parts = Split(entry, ':');
    // An id that is no number becomes -1 and is skipped, and a missing amount becomes 0:
    // "12:3,x,7" gives {12, 3} and {7, 0}.
    const int id = TryParseInt(Trim(parts[0])).value_or(-1);
    if (id < 0) continue;
    entries.emplace_back(id, parts.size() > 1 ? TryParseInt(Trim(parts[1])).value_or(0) : 0);
  }
  // Items without a table row count as grade 0. Equal grades keep the order of the table text.
  std::ranges::stable_sort(entries, [](const auto& a, const auto& b) {
    const auto x = TableLoaderExtension::ToItemDefine(a.first);
    const auto y = TableLoaderExtension::ToItemDefine(b.first);
    return (x ? x->Grade : 0) > (y ? y->Grade : 0);
  });
  itemGrid->SetCount(static_cast<int>(entries.size()));
  for (int i = 0; i < static_cast<int>(entries.size()) && i < static_cast<int>(itemGrid->ItemUsed.size()); ++i) {
    const Ref<Node> copy = itemGrid->ItemUsed[i];
    const auto view = copy->Get<ItemShowView>();
    if (!view) {
      copy->SetActive(false);
      continue;
    }
    view->SetConfigId(entries[i].first, 1, true);
  }
}

// ---- The window

void WishWindow::DoEnable() {
  WindowBase::DoEnable();
  // Both handlers are removed in DoDisable, so a hidden window does not redraw. The panel event
  // refreshes everything, the item event just the two prices.
  Wishes().OnWishPanelChange.Add(this, &WishWindow::UpdateWishPanel);
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Add(this, &WishWindow::UpdateCost);
  showTween = true;
}

void WishWindow::DoDisable() {
  Wishes().OnWishPanelChange.Remove(this, &WishWindow::UpdateWishPanel);
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Remove(this, &WishWindow::UpdateCost);
  showTween = true;
  WindowBase::DoDisable();
}

void WishWindow::DoReactive() {
  WindowBase::DoReactive();
  // Draws again from the state already held instead of asking for a new one.
  if (wishData) ShowData(wishData);
}

void WishWindow::UpdateWishPanel() {
  if (!Wishes().wishData) {
    Log::Warning("wish data is null!");
    return;
  }
  ShowData(Wishes().wishData);
}

void WishWindow::UpdateCost() {
  SetOnceCost();
  SetTenCost();
}

// FreeTime is a moment in milliseconds, compared with the client's clock. Without a state there is
// no free wish.
bool WishWindow::HasFree() const { return wishData && UIUtils::ClientTimeMillisecond() >= wishData->FreeTime; }

void WishWindow::ShowData(Ptr<SC_WishPoolInfo> state) {
  wishData = std::move(state);
  if (!wishData) return;
  // The row and wishData must both be in place before the setters below, which read them from the
  // fields.
  define = TableLoaderExtension::ToWishPoolDefine(currentType);
  SetAwardGrid();
  SetOnceCost();
  SetTenCost();
  SetFreeCountTime();
  SetShowItem();
  data.luckNum->SetText(std::to_string(wishData->Luck));
  data.descText->SetText(FormatText(kDesc, wishData->Time));
  // The ball is full at the highest luck that a tier names. If that is 500, a luck of 125 fills a
  // quarter. With no positive value in the table the ratio is 0, which avoids a division by zero.
  int most = 0;
  for (const auto row : TableLoader::Config().WishPoolItem()) most = std::max(most, row->Luck);
  const float ratio = most > 0 ? static_cast<float>(wishData->Luck) / static_cast<float>(most) : 0.f;
  data.ball->SetVal(ratio);
  data.ballMask->SetFillAmount(ratio);
}

void WishWindow::SetAwardGrid() {
  // Sorts a copy, so the order inside the received state stays untouched.
  List<Ptr<WishPoolTotal>> awards(wishData->Total.begin(), wishData->Total.end());
  const auto timeOf = [](const Ptr<WishPoolTotal>& award) {
    const auto row = award ? TableLoaderExtension::ToWishPoolTotalDefine(award->Id) : nullptr;
    // An empty award or one without a row counts as 0 wishes and so sorts to the front.
    return row ? row->Time : 0;
  };
  std::ranges::stable_sort(awards, [&](const auto& a, const auto& b) { return timeOf(a) < timeOf(b); });
  data.awardGrid->SetCount(static_cast<int>(awards.size()));
  for (int i = 0; i < static_cast<int>(awards.size()) && i < static_cast<int>(data.awardGrid->ItemUsed.size()); ++i) {
    const Ref<Node> copy = data.awardGrid->ItemUsed[i];
    const auto award = copy->Get<WishTimesAwardItem>();
    if (!award) {
      copy->SetActive(false);
      continue;
    }
    award->ShowData(awards[i]);
  }
}

void WishWindow::SetOnceCost() {
  // An item change can arrive before the first state has been drawn, when there is no row yet.
  if (!define) return;
  const auto price = PriceOf(define->One);
  if (!price) return;
  SetItemIcon(data.onceIcon, price->first);
  data.onceText->SetText(UIUtils::GetItemNumNeedString(price->second, price->first, true));
  // The price and the free label share the button, so one is shown exactly when the other is
  // hidden.
  const bool free = HasFree();
  data.onceCostObj->SetActive(!free);
  data.freeText->SetActive(free);
}

void WishWindow::SetTenCost() {
  if (!define) return;
  const auto price = PriceOf(define->Ten);
  if (!price) return;
  SetItemIcon(data.tenIcon, price->first);
  data.tenText->SetText(UIUtils::GetItemNumNeedString(price->second, price->first, true));
}

void WishWindow::SetFreeCountTime() {
  const bool free = HasFree();
  data.countTimeText->node->SetActive(!free);
  // The timer lives on the label's node and is found again on later calls, so redraws do not pile
  // up timers.
  const auto timer = data.countTimeText->node->GetOrAdd<UITextTime>();
  // While the wish is free there is nothing to count down to, and a count-down at 0 would ask again at once.
  if (free) {
    // An earlier call may have left a countdown running, so hiding the label alone is not enough.
    timer->Stop();
    return;
  }
  // The callback gets the milliseconds left and shows whole seconds, so 90500 reads as 90 seconds.
  // Once less than 1 is left, it asks for the panel's state again.
  timer->SetTimeWithTarMilliTimestamp(
      wishData->FreeTime, {this, [this](int64_t left) {
                             data.countTimeText->SetText(FormatText(
                                 kFreeIn, UIUtils::ToTimespanFormatStrInShort(static_cast<int>(left / 1000), false)));
                             if (left < 1) Wishes().GetWishPanel();
                           }});
}

void WishWindow::SetShowItem() {
  // The current luck picks the tier; without one the rings and the grand prize stay as they are.
  const auto tier = Wishes().GetWishPoolItemDefine(wishData->Luck);
  if (!tier) return;
  const List<std::string> shown = Split(tier->ShowItem, ',');
  List<std::string> left, right;
  // The first six ids go left and the rest right, and gaps are filled with the first id. With
  // eight ids the right ring shows two of its own and the first id four times.
  for (size_t i = 0; i < shown.size(); ++i) (i < WishItemGroup::MAX_NUM ? left : right).push_back(shown[i]);
  const std::string first = shown.empty() ? std::string{} : shown.front();
  while (left.size() < WishItemGroup::MAX_NUM) left.push_back(first);
  while (right.size() < WishItemGroup::MAX_NUM) right.push_back(first);
  data.left->ShowData(left);
  data.right->ShowData(right);
  data.middleItem->ShowData(tier->BigReward, 1);
  PopMiddle();
}

// Brings in the grand prize half a second later, about when the sixth item of a ring starts to
// grow.
Task<> WishWindow::PopMiddle() {
  const Ref<Node> middle = data.middleItem->node;
  middle->SetLocalScale(Vec3(showTween ? 0.f : 1.f));
  if (!showTween) co_return;
  // Lowered before the wait, so a state that arrives meanwhile shows the prize at full size.
  showTween = false;
  co_await WaitSeconds(kMiddleDelay, this);
  // The window may have been hidden during the delay.
  if (node->ActiveInHierarchy()) Tweens::Scale(middle, 1.f, kPopSeconds).SetEase(Ease::OutBack);
}

// A free wish goes straight to the request, without a price check or a question.
Task<> WishWindow::WishOnce() {
  if (HasFree()) {
    co_await WishOneMes();
    co_return;
  }
  co_await Wish(false);
}

Task<> WishWindow::WishTen() { co_await Wish(true); }

// Asks before a paid wish. With enough of the price item it names that price; otherwise it shows a
// tip and offers the gold price instead. Both answers lead to the same request, which does not
// carry the chosen way to pay.
Task<> WishWindow::Wish(bool ten) {
  if (!define) co_return;
  const auto price = PriceOf(ten ? define->Ten : define->One);
  if (!price) co_return;
  const int times = ten ? 10 : 1;
  const auto item = TableLoaderExtension::ToItemDefine(price->first);
  bool confirmed = false;
  if (UIUtils::GetItemNumByConfigId(price->first) < price->second) {
    UIUtils::SimpleTips(ToLanguage(kTooLittle));
    confirmed = co_await UIUtils::MsgWindowAskAwait(
        FormatText(kAskGold, ten ? define->TenGold : define->OneGold, price->second, ItemNameWithColor(item)));
  } else {
    const std::string name = item ? ColorUtils::withColor(ToLanguage(item->NameId), item->Grade) : std::string{};
    confirmed =
        co_await UIUtils::MsgWindowAskAwait(FormatText(kAskWish, Format("{0} x{1}", name, price->second), times));
  }
  if (!confirmed) co_return;
  if (ten) {
    co_await WishTenMes();
  } else {
    co_await WishOneMes();
  }
}

Task<> WishWindow::WishOneMes() { return WishMes(false); }

Task<> WishWindow::WishTenMes() { return WishMes(true); }

// Sends the roll, with 1 for ten wishes and 0 for one, and handles the answer.
Task<> WishWindow::WishMes(bool ten) {
  const auto reply = co_await Wishes().WishPoolRollAnswer(ten ? 1 : 0);
  // Only the roll's answer names what came, and no later word brings it: the goods are as the server says, and the
  // window has read again what it holds.
  if (reply.LineTookIt()) UIUtils::SimpleTips(ToLanguage(kLineTookTheWishes));
  // Two conditions must hold: the call itself succeeded and the answer's own Result is 1.
  // Otherwise nothing is recorded or shown as won.
  const Ptr<SC_WishPoolRoll> result = reply.IsSuccess() ? reply.Result : nullptr;
  if (!result || result->Result != 1) co_return;
  // The history window reads the manager's records, so the draw is stored there before the rewards
  // are shown.
  Wishes().SetRecords(result->Item);
  ShowWishItems(*result, ten);
}

void WishWindow::ShowWishItems(const SC_WishPoolRoll& reply, bool ten) {
  List<Ptr<RollReward>> rewards;
  for (const auto& item : reply.Item) {
    // Empty entries are left out, and each remaining one is shown with a count of 1.
    if (item) rewards.push_back(New<RollReward>(RollReward{.RwId = item->Item, .RwNum = 1, .Type = 0}));
  }
  const auto window = UIManager::Instance().OpenWindowReturnWin<HeroAndItemRewardWindow>(UIUtils::kMaskKeepTop);
  if (!window) return;
  // Another round goes through WishOnce or WishTen again, so free time, funds and the question are
  // checked anew.
  window->Show(rewards, {this, [this, ten] { ten ? WishTen() : WishOnce(); }},
               ToLanguage(ten ? kTenAgain : kOnceAgain));
  if (!define) return;
  if (const auto price = PriceOf(ten ? define->Ten : define->One)) {
    // A single wish passes on the moment it becomes free. Ten wishes have no free turn, so they
    // pass the largest possible time, which is not reached.
    window->SetOnceCost(price->first, price->second,
                        ten ? std::numeric_limits<int64_t>::max() : (wishData ? wishData->FreeTime : 0));
  }
}

Task<> WishWindow::ShowWishPoolItems() {
  if (!wishData) co_return;
  // The tier is looked up at the click, so the list follows the luck of the latest state.
  const auto tier = Wishes().GetWishPoolItemDefine(wishData->Luck);
  if (!tier) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WishPoolWindow>(UIUtils::kMaskKeepTop)) {
    window->ShowData(tier);
  }
}

void WishWindow::ShowWishRecord() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WishRecordWindow>(UIUtils::kMaskKeepTop)) {
    window->ShowData();
  }
}

Task<> WishWindow::ShowShopWindow() {
  // The shop's state is fetched first, and the window opens only if it came, so it does not appear
  // empty.
  const auto shop = co_await Wishes().WishPoolShop();
  if (!shop) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WishShopWindow>(UIUtils::kMaskKeepTop)) {
    window->ShowData(shop);
  }
}

// The window listens for panel changes only once it is enabled, so the state fetched before that
// is handed over directly. If none came, no window opens.
Task<> UIUtils::OpenWishWindow() {
  const auto state = co_await Wishes().GetWishPanel();
  if (!state) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WishWindow>(kMaskHideTop)) window->ShowData(state);
}

}  // namespace game
