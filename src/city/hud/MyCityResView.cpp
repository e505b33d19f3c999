/*
 * Shows one item count and animates its changes. Amounts reach it through Show, either passed in
 * by a caller or read again by Owned when a change event fires. _oldNum is the amount on display,
 * _newNum the one a running animation ends on, and cachedNewNum the one held back while blocked is
 * set. SetItemNum changes the text and _oldNum together, so the next change is measured against
 * what the player sees.
 */
#include "city/hud/MyCityResView.h"

#include "common/text/Format.h"
#include "config/items/ItemIds.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/treasury/GangShopWindow.h"
#include "items/ItemManager.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "shop/paid/RmbShopWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kSupplyTitle{11046};
constexpr int kShortFormAbove = 999'999;
constexpr Color kGain{0, 1, 0, 1}, kLoss{1, 0, 0, 1};

// The resources and coins are the player's record's; other items are the bag's.
int Owned(int resId) {
  // Both ends belong to the range, so 10 and 16 are read from the player's record and 17 from the
  // bag. Without a document or player manager, a resource id falls through to the bag count as
  // well.
  constexpr int kFirstResource = 10, kLastResource = 16;
  const auto document = GameDocument::Instance();
  if (resId >= kFirstResource && resId <= kLastResource && document && document->PlayerManager) {
    return document->PlayerManager->ResourceNum(static_cast<ItemResType>(resId));
  }
  return UIUtils::GetItemNumByConfigId(resId);
}

}  // namespace

COMPONENT(MyCityResView, Component, FIELDS(Icon, NumText, AddNumText),
          OPTIONAL(ResId, EventTrigger, IsEventTriggerShowAnimation, AddButton, AnimationTime, AddNumTextPosYMax,
                   AddTextScaleCurve, AddTextPositionYCurve, IconScaleYCurve),
          ACTIONS(OnAddButtonClicked, BuyFund));

void MyCityResView::OnCreate() {
  Component::OnCreate();
  if (ResId > 0) Init(ResId);
}

void MyCityResView::OnEnable() {
  // Left set from an animation cut short, this flag would keep Show from starting another one.
  _isShowing = false;
  blocked = false;
  ResetScales();
  if (!EventTrigger) return;
  Follow(true);
  // A pooled copy is not bound to a resource until its owner binds it.
  if (ResId > 0) Init(ResId);
}

void MyCityResView::OnDisable() {
  if (EventTrigger) Follow(false);
}

// The counter hears every change of the player's record, of the bag and of the guild's treasury.
void MyCityResView::Follow(bool on) {
  const auto document = GameDocument::Instance();
  if (!document) return;
  // One hook serves both directions, so the events joined on enable are the same ones left on
  // disable.
  const auto hook = [on, this](auto& event) {
    if (on) {
      event.Add(this, &MyCityResView::ResourceOrItemChangeEvent);
    } else {
      event.Remove(this, &MyCityResView::ResourceOrItemChangeEvent);
    }
  };
  if (document->PlayerManager) hook(document->PlayerManager->OnPlayerOrSourceChange);
  if (document->ItemManager) hook(document->ItemManager->OnItemChangeAction);
  if (document->GangManager) hook(document->GangManager->OnGangHouseChange);
}

Ref<MyCityResView> MyCityResView::Init(int resid) {
  ResId = resid;
  Icon->SetSprite(UIUtils::GetItemIconByConfigID(resid));
  ResetScales();
  // Sets _oldNum too, so binding to another item does not show the difference between two
  // unrelated counts as a gain or loss.
  SetItemNum(Owned(resid));
  return this;
}

void MyCityResView::ResetScales() {
  AddNumText->node->SetLocalScale(0.f);
  Icon->node->SetLocalScale(1.f);
}

void MyCityResView::Show(int newNum, bool showAnimation) {
  // While blocked, just the last amount is kept; several changes come out later as one label.
  if (blocked) {
    cachedNewNum = newNum;
    return;
  }
  if (newNum == _oldNum) {
    // A running animation ends on the latest amount, even one back where it started.
    if (_isShowing) _newNum = newNum;
    return;
  }
  // Apart by more than an int holds when a count is at an end of its range.
  const double change = static_cast<double>(newNum) - static_cast<double>(_oldNum);
  AddNumText->SetText(change > 0 ? Concat("+", UIUtils::ResourceFormat(change)) : UIUtils::ResourceFormat(change));
  AddNumText->SetColor(change > 0 ? kGain : kLoss);
  // Stored before the animation starts, since that reads it when it ends. With 100 on display,
  // Show(150) starts a "+50"; a Show(170) during it rewrites the label to "+70" and the same
  // animation ends on 170, because _oldNum stays 100 until then.
  _newNum = newNum;
  if (!_isShowing && showAnimation) ShowAddAnimation();
  if (!showAnimation) SetItemNum(newNum);
}

void MyCityResView::UpdateRes(bool showAnimation) { Show(Owned(ResId), showAnimation); }

void MyCityResView::Block() {
  blocked = true;
  // Starts from the amount on display, so with no animation running, a release without a Show in
  // between finds no difference and plays nothing.
  cachedNewNum = _oldNum;
}

void MyCityResView::RemoveBlockAndShow() {
  if (!blocked) return;
  // Cleared before the call, or Show would just store the amount again.
  blocked = false;
  Show(cachedNewNum, true);
}

void MyCityResView::SetItemNum(int num) {
  // 999,999 still takes the item's own format; 1,000,000 is the first amount in short form.
  NumText->SetText(num > kShortFormAbove ? UIUtils::ResourceFormatByInt(num)
                                         : UIUtils::GetItemNumStringByConfigId(ResId, num));
  _oldNum = num;
}

Task<> MyCityResView::ShowAddAnimation() {
  // Set before the first wait, so a Show arriving during the animation updates _newNum instead of
  // starting a second one.
  _isShowing = true;
  const double start = Time::Now();
  // With an AnimationTime of zero the body never runs, which also avoids the division, and the
  // final amount is set at once.
  for (double elapsed = 0; elapsed < AnimationTime; elapsed = Time::Now() - start) {
    const auto t = static_cast<float>(elapsed / AnimationTime);
    const float scale = AddTextScaleCurve.Evaluate(t);
    const float rise = AddTextPositionYCurve.Evaluate(t) * AddNumTextPosYMax;
    AddNumText->node->SetLocalScale(scale);
    // The label drifts left as far as it rises: a curve value of 0.5 with a maximum of 40 puts it
    // at (-20, 20).
    AddNumText->node->SetLocalPosition({-rise, rise, 0});
    Icon->node->SetLocalScale(IconScaleYCurve.Evaluate(t));
    co_await NextFrame(this);
  }
  _isShowing = false;
  ResetScales();
  SetItemNum(_newNum);
}

void MyCityResView::OnAddButtonClicked() {
  if (ResId == kGold) {
    UIManager::Instance().OpenWindow<RmbShopWindow>(kPopUp);
    return;
  }
  const auto row = ToItemDefine(ResId);
  // An item without a row, or one not marked as a resource, has no supply packs to offer here and
  // gets its detail window.
  if (!row || row->IsResItem != 1) {
    UIUtils::OpenItemDetailWindow(ResId, false);
    return;
  }
  GameResource supply(static_cast<ItemResType>(ResId));
  List<int32_t> packs = supply.SupplyMap.Keys();
  UIUtils::OpenThen<ItemByAndUseWindow>(UIUtils::kMaskKeepTop, [&](Ref<ItemByAndUseWindow> window) {
    window->Show(packs, ToLanguage(kSupplyTitle), false);
  });
}

Task<> MyCityResView::BuyFund() { co_await GangShopWindow::Open(); }

// The events are used as a mere signal: the count is read again, and Show drops it when this item
// has not changed.
void MyCityResView::ResourceOrItemChangeEvent() { Show(Owned(ResId), IsEventTriggerShowAnimation); }

}  // namespace game
