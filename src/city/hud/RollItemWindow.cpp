/*
 * Runs a card game of four cards in which the player picks one per flip and the server names the
 * prize. The member state steers it: Change shuffles and ends in kWaitingForPick, a click leads
 * through OnCardClicked to Ask, and a prize leads on to rotateItems, which ends in kResultShown.
 * From there OnAginClicked and OnUpdate start the next shuffle. datas records which entries are
 * won, isOpened which cards are used up, and rollIndex picks the price on the faces. These steps
 * run over many frames, so state has to change before a wait, not after it.
 */
#include "city/hud/RollItemWindow.h"

#include <algorithm>
#include "config/items/ItemIds.h"

#include "common/flow/ViewWaits.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/value/RandomUtils.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/city/Resources.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kRefused{10390}, kNoMoreFlips{13079};
constexpr int32_t kWon = 4;

// A card click counts in kWaitingForPick alone, and a press for another flip in kResultShown
// alone; the other states ignore both.
enum State { kNotShown = 0, kShuffling = 1, kWaitingForPick = 2, kResultShown = 3, kRevealing = 4, kAsking = 5 };

}  // namespace

COMPONENT(RollItemItem, Component, FIELDS(front, back, ItemImg, ItemNum, costIcon, costName, Goted, win),
          OPTIONAL(isFront, rotateCurve, allTime, flyCurve), ACTIONS(OnClicked, OnItemIcoClicked, TestFly, TestRotat));

void RollItemItem::ClearFace() {
  lukGot_ = {};
  ItemImg->node->SetActive(false);
  ItemNum->SetText("");
  // Icon and text of the cost share this parent, so hiding it removes both.
  costName->node->Parent()->SetActive(false);
}

// Needs a non-null entry, as its fields are read at once. It also needs win set, whose rollIndex
// selects the cost.
void RollItemItem::SetLukGot(Ptr<HandResLuck> luck) {
  lukGot_ = std::move(luck);
  ItemImg->node->SetActive(true);
  costName->node->Parent()->SetActive(true);
  ItemImg->SetSprite(UIUtils::GetItemIconByConfigID(lukGot_->ItemId));
  const auto costs = ParseExcelStringTool::GetIntVec2(TableLoader::GlobalConfig().ResLuckRollCost, ',', ':');
  if (costs && !costs->empty()) {
    // Flips beyond the list keep the last cost: with three costs, a rollIndex of 1 takes the
    // second and a rollIndex of 5 is held at index 2.
    const IntPair cost = (*costs)[std::min<size_t>(static_cast<size_t>(win->rollIndex), costs->size() - 1)];
    costIcon->SetSprite(UIUtils::GetItemIconByConfigID(kGold));
    costName->SetText(ToText(cost.y));
  }
  const auto row = ToItemDefine(lukGot_->ItemId);
  ItemNum->SetText(
      Concat(row ? ToLanguage(row->NameId) : std::string(), " x ", UIUtils::ResourceFormatByInt(lukGot_->ItemNum)));
}

void RollItemItem::OnClicked() {
  Log::Info("clic");
  win->OnCardClicked(this);
}

void RollItemItem::OnItemIcoClicked() {
  if (lukGot_) UIUtils::OpenItemDetailWindow(lukGot_->ItemId, false);
}

// Turns the card by half a circle and swaps its faces at the quarter, when it stands edge-on and
// the swap cannot be seen.
Task<> RollItemItem::RotateCard() {
  co_await WaitForUpdate(this);
  node->SetLocalEuler({0, 0, 0});
  const double start = Time::Now();
  // isFront changes after the loop, so the side the turn began with is kept here for the face
  // choice.
  const bool wasFront = isFront;
  for (float t = 0;;) {
    t = std::min(1.f, static_cast<float>((Time::Now() - start) / allTime));
    const float angle = rotateCurve.Evaluate(t) * 180.f;
    const bool past = angle >= 90.f;
    // For a card that began on its front, 60 degrees gives past = false and the front stays
    // active; 120 degrees gives past = true and the back takes over. One that began on its back
    // goes the other way round.
    front->SetActive(past != wasFront);
    back->SetActive(past == wasFront);
    // Beyond a quarter turn the node is seen from behind, which would mirror its picture; the
    // negative x scale turns it the right way again.
    const Vec3 faceScale{past ? -1.f : 1.f, 1.f, 1.f};
    front->SetLocalScale(faceScale);
    back->SetLocalScale(faceScale);
    node->SetLocalEuler({0, angle, 0});
    if (t >= 1) break;
    co_await WaitForUpdate(this);
  }
  // Half a turn with mirrored faces looks the same as no turn with plain ones, so resetting both
  // is not visible and the next turn can start from zero.
  node->SetLocalEuler({0, 0, 0});
  front->SetLocalScale(1.f);
  back->SetLocalScale(1.f);
  isFront = !wasFront;
}

Task<> RollItemItem::FlyToPos(Vec3 pos, float ti) {
  co_await WaitForUpdate(this);
  const double start = Time::Now();
  const Vec3 from = node->Position();
  for (float t = 0;;) {
    // Held at 1, so a late frame does not overshoot and the last step is drawn before the loop
    // ends.
    t = std::min(1.f, static_cast<float>((Time::Now() - start) / ti));
    node->SetPosition(from + (pos - from) * flyCurve.Evaluate(t));
    if (t >= 1) break;
    co_await WaitForUpdate(this);
  }
  // Lands exactly on the target even when the curve does not end at 1. The shuffle reads its slots
  // from these positions later.
  node->SetPosition(pos);
}

Task<> RollItemItem::TestFly() { return FlyToPos({0, 0, 0}, 1); }

Task<> RollItemItem::TestRotat() { return RotateCard(); }

COMPONENT(RollItemWindow, WindowBase, FIELDS(itemMod, poses, mask, showWhenWaitClick),
          OPTIONAL(changecount, RotateTime, changeTimeMin, changeTimeMax, isTest),
          ACTIONS(onChangePos1, OnAginClicked, TestShow));

void RollItemWindow::DoEnable() {}

// Compares by content, since the entry in a reply is another object than the one dealt. Pos keeps
// two entries with the same item and amount apart.
bool RollItemWindow::DataEqual(const HandResLuck& a, const HandResLuck& b) {
  return a.ItemId == b.ItemId && a.ItemNum == b.ItemNum && a.Pos == b.Pos;
}

// A single entry with an item id and an amount of at least 1 is enough; null entries are passed
// over.
bool RollItemWindow::HasLuck(const SC_HandRes& mes) {
  return std::ranges::any_of(mes.Luck,
                             [](const auto& luck) { return luck && luck->ItemId >= 1 && luck->ItemNum >= 1; });
}

void RollItemWindow::OpenIfLucky(Ptr<SC_HandRes> mes) {
  const auto document = GameDocument::Instance();
  if (!document || !document->GuideManager || !document->GuideManager->IsGuideEnd() || !HasLuck(*mes)) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RollItemWindow>(kPopUp))
    window->Show(std::move(mes));
}

void RollItemWindow::Show(Ptr<SC_HandRes> mes) {
  allMes = std::move(mes);
  datas.clear();
  rollIndex = 0;
  for (const auto& luck : allMes->Luck) datas.push_back({.item = luck});
  if (!pool_) pool_ = std::make_unique<GoPool<RollItemItem>>(itemMod);
  // Cards from the last showing go back to the pool before four are taken, so the resets below
  // have to cover what a used card may carry.
  pool_->RecycleAll();
  itemList.clear();
  // The slots are placed by the layout, which has not run yet on a window just opened.
  Layout::RebuildNow(node);
  for (int i = 0; i < 4; ++i) {
    const Ref<RollItemItem> card = pool_->Get(true);
    card->isOpened = false;
    card->clicked = false;
    // The template decides the starting side, as a reused card may have ended its last game on the
    // other one.
    card->isFront = itemMod->isFront;
    card->front->SetActive(card->isFront);
    card->back->SetActive(!card->isFront);
    card->Goted->SetActive(false);
    card->node->SetPosition(poses[static_cast<size_t>(i)]->Position());
    card->index = i;
    // A face shows an entry only once a flip has been won.
    card->ClearFace();
    itemList.push_back(card);
  }
  state = kWaitingForPick;
  ShowWaiting(false);
  // A window opened again starts without the mask of a shuffle or a reveal that its last use left.
  ShowMask(false);
}

void RollItemWindow::TestShow() {
  auto mes = New<SC_HandRes>();
  for (int i = 0; i < 4; ++i)
    mes->Luck.push_back(New<HandResLuck>(HandResLuck{.ItemId = 10 + i, .ItemNum = 10, .Pos = i}));
  Show(mes);
}

void RollItemWindow::onChangePos1() {
  state = kShuffling;
  Change();
}

// Turns the cards that are not yet open and swaps them among the places they hold now. Opened
// cards neither turn nor move.
Task<> RollItemWindow::Change() {
  ShowMask(true);
  co_await WaitForUpdate(this);
  List<Ref<RollItemItem>> unopened;
  for (const auto& card : itemList) {
    if (!card->isOpened) unopened.push_back(card);
  }
  // Not awaited, so the cards turn together. The wait after it covers the turn: by default 0.5
  // seconds against a card's 0.4, so positions are read once the cards are at rest.
  for (const auto& card : unopened) card->RotateCard();
  co_await WaitForSeconds(this, RotateTime);
  const int n = static_cast<int>(unopened.size());
  List<Vec3> slots;
  for (const auto& card : unopened) slots.push_back(card->node->Position());
  // Runs changecount + 1 passes, six by default. A single card has nowhere to go and skips them.
  for (int pass = 0; pass <= changecount && n > 1; ++pass) {
    List<bool> taken(static_cast<size_t>(n), false);
    for (const auto& card : unopened) {
      Log::Info("index:{0}", card->index);
      List<int> candidates;
      for (int slot = 0; slot < n; ++slot) {
        // A card may not stay where it is and may not take a slot already given out in this pass,
        // so two cards never fly to the same place.
        if (slot != card->index && !taken[static_cast<size_t>(slot)]) candidates.push_back(slot);
      }
      // Happens to the last card of a pass when the one slot left is its own; it then stays there.
      if (candidates.empty()) continue;
      card->index = candidates[static_cast<size_t>(RandomUtils::RandomInt(0, static_cast<int>(candidates.size())))];
      taken[static_cast<size_t>(card->index)] = true;
    }
    const float progress = std::clamp(static_cast<float>(pass) / static_cast<float>(changecount), 0.f, 1.f);
    // The passes speed up: with the defaults, pass 0 takes 0.4 seconds, pass 2 takes 0.3 and pass
    // 5 takes 0.15.
    const float seconds = changeTimeMax + (changeTimeMin - changeTimeMax) * progress;
    // The flights start together, and the wait below lasts as long as one of them.
    for (const auto& card : unopened) card->FlyToPos(slots[static_cast<size_t>(card->index)], seconds);
    co_await WaitForSeconds(this, seconds);
  }
  state = kWaitingForPick;
  ShowWaiting(true);
  ShowMask(false);
}

void RollItemWindow::OnCardClicked(Ref<RollItemItem> clickedItem) {
  if (state != kWaitingForPick) return;
  lastclickedItem = clickedItem;
  // Set before the request goes out, so a second click during the wait is ignored and one pick
  // sends one request.
  state = kAsking;
  // Clears the mark on the other cards as well; rotateItems finds the picked card by it.
  for (const auto& card : itemList) card->clicked = card == clickedItem;
  Ask();
}

Task<> RollItemWindow::Ask() {
  if (isTest) {
    List<size_t> open;
    for (size_t i = 0; i < datas.size(); ++i) {
      if (!datas[i].isOpend) open.push_back(i);
    }
    if (open.empty()) co_return;
    const size_t drawn = open[static_cast<size_t>(RandomUtils::RandomInt(0, static_cast<int>(open.size())))];
    co_await WaitForSeconds(this, 1);
    lukGot = datas[drawn].item;
    datas[drawn].isOpend = true;
    state = kRevealing;
    ++rollIndex;
    co_await rotateItems();
    co_return;
  }
  const auto reply = co_await SendWithAwaiter<SC_RollResLuck>(this, CS_RollResLuck{}, true);
  if (!reply.IsSuccess() || reply.Result->Result != kWon) {
    // A reply with result 0 gets its own text; a failed request and other results share the second
    // one.
    UIUtils::SimpleTips(ToLanguage(reply.IsSuccess() && reply.Result->Result == 0 ? kRefused : kNoMoreFlips));
    FinishWindow();
    state = kWaitingForPick;
    co_return;
  }
  lukGot = reply.Result->Luck;
  const auto won = std::ranges::find_if(
      datas, [&](const HandResDataObj& data) { return data.item && lukGot && DataEqual(*data.item, *lukGot); });
  if (won == datas.end()) {
    Log::Error("数据找不到");
    co_return;
  }
  won->isOpend = true;
  state = kRevealing;
  // Raised before the reveal, because SetLukGot reads it to print the cost of the next flip, not
  // of this one.
  ++rollIndex;
  co_await rotateItems();
}

// Expects lukGot to be set and its entry marked as opened. The prize is turned first; then the
// other unopened cards show the entries not won, one after another.
Task<> RollItemWindow::rotateItems() {
  ShowMask(true);
  ShowWaiting(false);
  const auto picked = std::ranges::find_if(itemList, [](const auto& card) { return card->clicked; });
  List<Ref<RollItemItem>> others;
  for (const auto& card : itemList) {
    // Cards won in earlier flips are left out and keep showing their prize.
    if (!card->isOpened && !card->clicked) others.push_back(card);
  }
  List<Ptr<HandResLuck>> remaining;
  for (const auto& data : datas) {
    if (!data.isOpend && !DataEqual(*data.item, *lukGot)) remaining.push_back(data.item);
  }
  if (picked != itemList.end()) {
    const Ref<RollItemItem> card = *picked;
    card->SetLukGot(lukGot);
    co_await card->RotateCard();
    card->isOpened = true;
    card->clicked = false;
  }
  for (const auto& card : itemList) card->Goted->SetActive(card->isOpened);
  // Stops at the shorter list, so a card without an entry left is not turned.
  for (size_t i = 0; i < others.size() && i < remaining.size(); ++i) {
    others[i]->SetLukGot(remaining[i]);
    co_await others[i]->RotateCard();
  }
  state = kResultShown;
  ShowMask(false);
  ShowWaiting(true);
}

void RollItemWindow::OnAginClicked() {
  // Merely notes the press; OnUpdate acts on it in a later step.
  if (state == kResultShown) aginClicked = true;
}

void RollItemWindow::OnUpdate() {
  if (state != kResultShown || !aginClicked) return;
  // Cleared before the check below, so one press gives one tip or one shuffle instead of one per
  // frame.
  aginClicked = false;
  if (std::ranges::none_of(itemList, [](const auto& card) { return !card->isOpened; })) {
    UIUtils::SimpleTips(ToLanguage(kNoMoreFlips));
    return;
  }
  state = kShuffling;
  Change();
}

void RollItemWindow::ShowMask(bool isSHow) { mask->SetActive(isSHow); }

void RollItemWindow::ShowWaiting(bool show) {
  for (const auto& item : showWhenWaitClick) item->SetActive(show);
}

}  // namespace game
