#include "city/hud/MyCityResView.h"

#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"

namespace game {
namespace {

constexpr int kGold = 10;
constexpr int kShortFormAbove = 999'999;
constexpr Color kGain{0, 1, 0, 1}, kLoss{1, 0, 0, 1};

}  // namespace

COMPONENT(MyCityResView, Component, FIELDS(Icon, NumText, AddNumText),
          OPTIONAL(ResId, EventTrigger, IsEventTriggerShowAnimation, AddButton, AnimationTime, AddNumTextPosYMax,
                   AddTextScaleCurve, AddTextPositionYCurve, IconScaleYCurve),
          ACTIONS(OnAddButtonClicked));

void MyCityResView::OnCreate() {
  Component::OnCreate();
  if (ResId > 0) Init(ResId);
}

void MyCityResView::OnEnable() {
  _isShowing = false;
  blocked = false;
  ResetScales();
  if (!EventTrigger) return;
  // TODO(player): ResourceOrItemChangeEvent follows PlayerManager.OnPlayerOrSourceChange
  // TODO(items): and ItemManager.OnItemChangeAction; TODO(guild): and GangManager.OnGangHouseChange
  Init(ResId);
}

void MyCityResView::OnDisable() {
  // TODO(player): the three change events are left again when EventTrigger is set
}

Ref<MyCityResView> MyCityResView::Init(int resid) {
  ResId = resid;
  Icon->SetSprite(UIUtils::GetItemIconByConfigID(resid));
  ResetScales();
  SetItemNum(UIUtils::GetItemNumByConfigId(resid));
  return this;
}

void MyCityResView::ResetScales() {
  AddNumText->node->SetLocalScale(0.f);
  Icon->node->SetLocalScale(1.f);
}

void MyCityResView::Show(int newNum, bool showAnimation) {
  if (blocked) {
    cachedNewNum = newNum;
    return;
  }
  if (newNum == _oldNum) {
    // A running animation ends on the latest amount, even one back where it started.
    if (_isShowing) _newNum = newNum;
    return;
  }
  const int change = newNum - _oldNum;
  AddNumText->SetText(change > 0 ? Concat("+", UIUtils::ResourceFormatByInt(change))
                                 : UIUtils::ResourceFormatByInt(change));
  AddNumText->SetColor(change > 0 ? kGain : kLoss);
  _newNum = newNum;
  if (!_isShowing && showAnimation) ShowAddAnimation();
  if (!showAnimation) SetItemNum(newNum);
}

void MyCityResView::UpdateRes(bool showAnimation) { Show(UIUtils::GetItemNumByConfigId(ResId), showAnimation); }

void MyCityResView::Block() {
  blocked = true;
  cachedNewNum = _oldNum;
}

void MyCityResView::RemoveBlockAndShow() {
  if (!blocked) return;
  blocked = false;
  Show(cachedNewNum, true);
}

void MyCityResView::SetItemNum(int num) {
  NumText->SetText(num > kShortFormAbove ? UIUtils::ResourceFormatByInt(num)
                                         : UIUtils::GetItemNumStringByConfigId(ResId, num));
  _oldNum = num;
}

Task<> MyCityResView::ShowAddAnimation() {
  _isShowing = true;
  const double start = Time::Now();
  for (double elapsed = 0; elapsed < AnimationTime; elapsed = Time::Now() - start) {
    const auto t = static_cast<float>(elapsed / AnimationTime);
    const float scale = AddTextScaleCurve.Evaluate(t);
    const float rise = AddTextPositionYCurve.Evaluate(t) * AddNumTextPosYMax;
    AddNumText->node->SetLocalScale(scale);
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
    // TODO(shop): RmbShopWindow over a mask, with nothing closed or hidden
    return;
  }
  const auto row = ToItemDefine(ResId);
  if (!row || row->IsResItem != 1) {
    UIUtils::OpenItemDetailWindow(ResId, false);
    return;
  }
  // TODO(items): ItemByAndUseWindow with the resource's supply items (GameResource), titled 11046, in item mode
}

void MyCityResView::ResourceOrItemChangeEvent() {
  Show(UIUtils::GetItemNumByConfigId(ResId), IsEventTriggerShowAnimation);
}

}  // namespace game
