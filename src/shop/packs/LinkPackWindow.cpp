/*
 * Shows three packs of the chain held by LinkPackManager and lets the player preview or buy them.
 * Opening sends a request for the panel, but the drawing hangs on the manager's OnDataReceive, so
 * a panel that comes after a purchase redraws the cards by the same path. SetUIData picks which
 * pack goes on which card, and each card keeps its pack for later clicks. Both card types share
 * the helpers for prices, preview and purchase, and the window closes itself once the final pack
 * is drawn as bought.
 */
#include "shop/packs/LinkPackWindow.h"

#include "common/text/Strings.h"
#include "config/shop/PaidShop.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "shop/packs/LinkPackManager.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(LinkPackWindow::TransformData, FIELDS(itemFirst, itemSecond, itemLast, img_Jiantou));
COMPONENT(LinkPackWindow, WindowBase, FIELDS(tData));
COMPONENT(LinkPackItem, Component,
          FIELDS(img_Icon, img_delline, img_Mask, text_Title, text_Show, text_Buy, text_lock, text_Zhekou,
                 text_Yigoumai, text_Parent, btn_Buy),
          ACTIONS(OnIconClick, OnBuy));
COMPONENT(LinkPackItemLast, Component,
          FIELDS(img_Icon, img_delline, img_Lock, text_Desc, text_Show, text_Buy, text_lock, text_Zhekou, text_Parent,
                 btn_Buy),
          ACTIONS(OnIconClick, OnBuy));

namespace {

constexpr TextId kFailed{10940}, kPreviewTitle{10907}, kBought{11983}, kLockedBehind{15740}, kAskBuy{15761};

// Needs a living GameDocument. DoDisable tests for one itself, as it may run when the document is
// gone.
LinkPackManager& Packs() { return *GameDocument::Instance()->LinkPackManager; }
DropManager& Drops() { return *GameDocument::Instance()->DropManager; }

// Gives an empty name for a missing pack or one without a table row, so callers can format the
// result unchecked.
std::string NameOf(Maybe<const LinkPackClientData> data) {
  return data && data->Define ? ToLanguage(TextId{data->Define->Nameid}) : std::string();
}

// What both cards show alike: discount, picture, the former price while the pack is open and it differs, the price.
template <class Card>
void ShowPrices(Card& card, const LinkPackClientData& data) {
  // Define is read without a test here: both SetData methods return before this call when it is
  // missing.
  const LinkPackDefine& define = *data.Define;
  card.text_Zhekou->SetText(std::to_string(define.Discount) + "%");
  if (const auto sprite = UIUtils::GetIconByString(define.Icon)) card.img_Icon->SetSprite(sprite);
  // With ShowGold 100 and BuyGold 60, an unlocked pack shows 100 as well as 60. A locked pack, or
  // one with 60 in both, shows 60 alone.
  const bool former = define.ShowGold != define.BuyGold && data.Unlock;
  card.text_Parent->SetActive(former);
  card.text_Show->SetText(former ? std::to_string(define.ShowGold) : std::string());
  card.img_delline->node->SetActive(former);
  card.text_Buy->SetText(std::to_string(define.BuyGold));
}

// Opens only for a pack that can be bought now; a click on a locked or bought one does nothing.
void Preview(Maybe<const LinkPackClientData> data) {
  if (!data || !data->Unlock || data->IsBuy || !data->Define) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    RewardView::Items items;
    for (const IntPair& pair : Drops().GetFixedtems(data->Define->Reward)) items.emplace_back(pair.x, pair.y);
    window->SetItems(std::move(items), {}, false, true, ToLanguage(kPreviewTitle), "领取");
  }
}

// Asks, buys, and shows the goods; the cards change with the server's next panel.
Task<> Buy(Maybe<const LinkPackClientData> data, bool last) {
  if (!data || !data->Define) co_return;
  // Copied before the waits: a panel may rebuild the chain while the question or the request is
  // open, and the steps after them use only these values.
  const int32_t id = data->Id;
  const int32_t reward = data->Define->Reward;
  // Declining ends here without a tip; the failure tip is kept for a request that was sent and
  // refused or lost.
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskBuy, data->Define->BuyGold, NameOf(data)))) co_return;
  if (!co_await Packs().Send_CS_LinkPackReward(id)) {
    UIUtils::SimpleTips(ToLanguage(kFailed));
    co_return;
  }
  UIUtils::SimpleItemTipsResList(Drops().GetFixedtems(reward));
  if (last) UIManager::Instance().FinishWindow<LinkPackWindow>();
}

}  // namespace

// ---- The cards

void LinkPackItem::SetData(Maybe<const LinkPackClientData> data) {
  // Stored even when there is no pack, so that a click cannot act on the pack shown before;
  // Preview and Buy both return on none.
  currentdata = data;
  node->SetActive(data && data->Define);
  if (!data || !data->Define) return;
  ShowPrices(*this, *data);
  text_Title->SetText(NameOf(data));
  // Written in both cases because the card is reused: an unbought pack must clear the label a
  // bought one left.
  text_Yigoumai->SetText(data->IsBuy ? "-" + ToLanguage(kBought) + "-" : std::string());
  // Three states follow from the two flags: locked shows the mask, open shows the button, bought
  // shows neither.
  btn_Buy->node->SetActive(data->Unlock && !data->IsBuy);
  img_Mask->node->SetActive(!data->Unlock);
  if (!data->Unlock) {
    // The pack before is found by id, so pack 5 names pack 4 as its condition. Without such an id
    // the text is cleared.
    const auto before = Packs().GetDataById(data->Id - 1);
    text_lock->SetText(before ? FormatText(kLockedBehind, NameOf(before)) : std::string());
  }
}

void LinkPackItem::OnIconClick() { Preview(currentdata); }
void LinkPackItem::OnBuy() { Buy(currentdata, false); }

void LinkPackItemLast::SetData(Maybe<const LinkPackClientData> data) {
  currentdata = data;
  node->SetActive(data && data->Define);
  if (!data || !data->Define) return;
  ShowPrices(*this, *data);
  btn_Buy->node->SetActive(data->Unlock);
  img_Lock->node->SetActive(!data->Unlock);
  // Here the pack before is found by its place, second from the end, and not by id as on the other
  // cards.
  if (!data->Unlock) text_lock->SetText(FormatText(kLockedBehind, NameOf(Packs().GetLastIndex(2))));
  if (data->IsBuy) UIManager::Instance().FinishWindow<LinkPackWindow>();
}

void LinkPackItemLast::OnIconClick() { Preview(currentdata); }
void LinkPackItemLast::OnBuy() { Buy(currentdata, true); }

// ---- The window

void LinkPackWindow::DoEnable() {
  WindowBase::DoEnable();
  Packs().OnDataReceive.Add(this, &LinkPackWindow::OnDataReceive);
  // Back from under another window: the cards must not keep a chain that a panel meanwhile replaced.
  if (!Packs().linkPackClientDatas().empty()) SetUIData();
}

// Takes back the subscription made in DoEnable, so that a panel does not draw a disabled window.
// The document and the manager are tested because either may be gone by now.
void LinkPackWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const auto document = GameDocument::Instance(); document && document->LinkPackManager)
    document->LinkPackManager->OnDataReceive.Remove(this, &LinkPackWindow::OnDataReceive);
}

Task<> LinkPackWindow::ShowUI() {
  AsksOnOpening({this, &LinkPackWindow::ShowUI});
  // The window may be gone when the request ends, so the failure path tests this reference before
  // closing it.
  const Ref<LinkPackWindow> self = this;
  // Nothing is drawn on success, since the panel has reached OnDataReceive on its own.
  if (co_await Packs().Send_CS_LinkPackPanel()) co_return;
  UIUtils::SimpleTips(ToLanguage(kFailed));
  if (self) self->FinishWindow();
}

void LinkPackWindow::OnDataReceive() { SetUIData(); }

void LinkPackWindow::SetUIData() {
  const LinkPackManager& packs = Packs();
  const auto last = packs.lastData();
  // A bought final pack closes the window as it is drawn; the other cards are drawn all the same.
  tData.itemLast->SetData(last);
  // An absent final pack counts as locked, which keeps the arrow at its left place.
  const bool lastLocked = !last || !last->Unlock;
  tData.img_Jiantou->node->SetLocalPosition(lastLocked ? Vec3{-152, 13, 0} : Vec3{120, 13, 0});
  const auto second = packs.GetLastIndex(2);
  const auto next = packs.nextData();
  // In a chain of six with pack 3 the last unlocked, next is 4 and second is 5, so the cards show
  // 3, 4 and 6. Once 4 is unlocked, next equals second and the other branch shows the fixed tail
  // 4, 5 and 6, which then stays to the end.
  if (lastLocked && second && !second->Unlock && next && next->Id != second->Id) {
    tData.itemSecond->SetData(next);
    tData.itemFirst->SetData(packs.currentData());
  } else {
    tData.itemSecond->SetData(second);
    tData.itemFirst->SetData(packs.GetLastIndex(3));
  }
}

}  // namespace game
