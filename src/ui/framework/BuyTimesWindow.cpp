/*
 * Fills a purchase pop-up from its caller's numbers and keeps its price line and buy button in
 * step with what the player owns. ShowData passes the values through the setters, each of which
 * stores its numbers and draws them at once. SetCost must come after the counts, because it
 * decides the button's state from them. BuyBtn awaits the caller's purchase and, on success, moves
 * the counts and redraws. While the window is enabled, changes of the player's stock lead back to
 * SetCost through OnStockChange.
 */
#include "ui/framework/BuyTimesWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kVipTotal{12842};

// Gives 0 while there is no document or no player manager, so the total line can still be drawn.
int VipLevel() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->VipLevel() : 0;
}

}  // namespace

RECORD(BuyTimesWindow::TransformData, FIELDS(title, content, currentTime, buyTime, buyCostNum, buyCostIcon, buyBtn));
COMPONENT(BuyTimesWindow, WindowBase, FIELDS(data), OPTIONAL(ThirdLineObjs), ACTIONS(BuyBtn, CancleAction));

void BuyTimesWindow::ShowData(std::string_view title, int canBuy, int totalBuy, int current, int max, int costItem,
                              int costNum, Purchase buyFunc, Action cancle) {
  SetTitle(title);
  SetTotalTimes(totalBuy);
  SetCurrentTimes(current, max);
  SetCanBuyTime(canBuy);
  SetCost(costItem, costNum);
  SetBuyFunc(std::move(buyFunc), std::move(cancle));
  ShowThirdLine(true);
}

void BuyTimesWindow::SetTitle(std::string_view title) { data.title->SetText(title); }

// The total is only shown; the limit that the button obeys is canBuyTimes.
void BuyTimesWindow::SetTotalTimes(int totalBuy) {
  totalBuyTimes = totalBuy;
  data.content->SetText(Format(ToLanguage(kVipTotal),
                               ColorUtils::withColor(ToText(VipLevel()), ColorUtils::LightYellow),
                               ColorUtils::withColor(ToText(totalBuyTimes), ColorUtils::LightYellow)));
}

void BuyTimesWindow::SetCurrentTimes(int current, int max) {
  currentTimes = current;
  maxTimes = max;
  data.currentTime->SetText(Format("{0}/{1}", currentTimes, maxTimes));
}

void BuyTimesWindow::SetCanBuyTime(int canBuy) {
  canBuyTimes = canBuy;
  data.buyTime->SetText(Format("{0}", canBuyTimes));
}

void BuyTimesWindow::SetCost(int costItem, int costNum) {
  itemId = costItem;
  itemNum = costNum;
  const int owned = UIUtils::GetItemNumByConfigId(itemId);
  // Any one reason turns the button off: the count has reached its maximum, no purchase is left,
  // or the stock is short. With 3 owned and a price of 5, the text reads 3/5 with the 5 in red.
  // The count setters do not touch the button, so a change of counts needs another SetCost.
  const bool disabled = currentTimes >= maxTimes || canBuyTimes < 1 || owned < itemNum;
  data.buyBtn->SetStatus(disabled, disabled);
  if (const auto row = ToItemDefine(itemId)) data.buyCostIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
  data.buyCostNum->SetText(Format(
      "{0}/{1}", owned, ColorUtils::withColor(ToText(itemNum), owned < itemNum ? ColorUtils::RED : ColorUtils::GREEN)));
}

void BuyTimesWindow::SetBuyFunc(Purchase buyFunc, Action cancle) {
  BuyFunc = std::move(buyFunc);
  Cancle = std::move(cancle);
}

// Nothing changes until the purchase has answered true. From 2/3 with one purchase left, a success
// gives 3/3 and none left, and the closing SetCost then turns the button off.
Task<> BuyTimesWindow::BuyBtn() {
  if (!BuyFunc) co_return;
  const bool bought = co_await BuyFunc(1);
  if (!bought) co_return;
  ++currentTimes;
  --canBuyTimes;
  SetCanBuyTime(canBuyTimes);
  SetCurrentTimes(currentTimes, maxTimes);
  SetCost(itemId, itemNum);
}

// The caller's callback runs before the window closes.
void BuyTimesWindow::CancleAction() {
  Cancle();
  FinishWindow();
}

void BuyTimesWindow::ShowThirdLine(bool isShow) {
  for (const Ref<Node>& obj : ThirdLineObjs) {
    if (obj) obj->SetActive(isShow);
  }
}

void BuyTimesWindow::DoEnable() {
  WindowBase::DoEnable();
  FollowStock(true);
}

void BuyTimesWindow::DoDisable() {
  FollowStock(false);
  WindowBase::DoDisable();
}

void BuyTimesWindow::FollowStock(bool on) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document) return;
  // One hook serves both events and both directions, so that what DoEnable adds, DoDisable
  // removes.
  const auto hook = [on, this](Event<>& event) {
    if (on) {
      event.Add(this, &BuyTimesWindow::OnStockChange);
    } else {
      event.Remove(this, &BuyTimesWindow::OnStockChange);
    }
  };
  if (document->PlayerManager) hook(document->PlayerManager->OnPlayerOrSourceChange);
  if (document->ItemManager) hook(document->ItemManager->OnItemChangeAction);
}

void BuyTimesWindow::OnStockChange() {
  // An itemId of 0 means that no cost has been set yet, as when the stock changes before ShowData
  // has run.
  if (itemId != 0) SetCost(itemId, itemNum);
}

}  // namespace game
