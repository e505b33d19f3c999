#include "items/market/ItemMarketChooseNumWindow.h"

#include <algorithm>

#include "config/shop/Market.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/PressContext.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/shop/Market.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(ItemMarketChooseNumWindow, WindowBase,
          FIELDS(Slider, ToBuyItem, CoinIcon, CoinNeedText, CanBuyNum, InStockNum, ButtonEffect),
          ACTIONS(OnBuyButtonClicked, OnCancel));

namespace {

constexpr TextId kInStockUnlimited{11221}, kChooseShort{11222};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;

void Tip(const std::string& text) { UIUtils::SimpleTips(text, kTipShown, kTipFade); }

void ShowNode(const Ref<Node>& node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

void ItemMarketChooseNumWindow::Show(ItemMarketPage1ListViewData data) {
  _data = std::move(data);
  Draw(1);
}

void ItemMarketChooseNumWindow::DoEnable() {
  WindowBase::DoEnable();
  _marketManager = GameDocument::Instance()->ItemMarketManager;
  if (_marketManager) _marketManager->ListenersFacecade.AddListener(this);
}

void ItemMarketChooseNumWindow::DoDisable() {
  WindowBase::DoDisable();
  if (_marketManager) _marketManager->ListenersFacecade.RomoveListener(this);
  _marketManager = nullptr;
}

void ItemMarketChooseNumWindow::OnOneMarketDataGet(const SC_NewMarketInfo& info) {
  if (info.MarketData && info.MarketData->MarketType == _data.MarketType) ReadWhatItShows();
}

void ItemMarketChooseNumWindow::OnOneGoodsDataChange(const Ptr<GoodsData>& goods, MarketType type,
                                                     OneGoodsChangeType /*change*/) {
  if (type == _data.MarketType && goods && _data.GoodsData && ItemMarketManager::IsSameGoods(*goods, *_data.GoodsData))
    ReadWhatItShows();
}

void ItemMarketChooseNumWindow::ReadWhatItShows() {
  // Its opener gave it the goods: what a late answer or a push left of them is the market's record now.
  if (!_data.GoodsData || !_data.GoodsDefine) return;
  const auto manager = GameDocument::Instance()->ItemMarketManager;
  if (const auto market = manager ? manager->GetMarketDataByType(_data.MarketType) : nullptr) {
    for (const auto& held : market->GoodsData) {
      if (held && ItemMarketManager::IsSameGoods(*held, *_data.GoodsData)) _data.GoodsData = held;
    }
  }
  Draw(Slider->Num.Value());
}

void ItemMarketChooseNumWindow::Draw(int amount) {
  const int can = _data.GoodsData->GoodsNum, stock = _data.GoodsData->GoodsTotalNum;
  _coinHave = UIUtils::GetItemNumByConfigId(_data.CoinItemId);
  CanBuyNum->SetText(can < 0 ? std::string{} : UIUtils::ResourceFormatByInt(can));
  // Goods without a limit have no number to show: their label goes too, or it would ask a question it leaves open.
  ShowNode(CanBuyNum->node->Parent(), can >= 0);
  InStockNum->SetText(stock < 0 ? ToLanguage(kInStockUnlimited) : UIUtils::ResourceFormatByInt(stock));
  ShowNode(InStockNum->node->Parent(), stock != 0);
  const int affordable = _data.CoinNum > 0 ? _coinHave / _data.CoinNum : 0;
  // A limited amount is not capped by the player's currency (the buy button guards that), but nobody may choose
  // more than is left in stock.
  int most = can < 0 ? affordable : can;
  if (stock >= 0) most = std::min(most, stock);
  Slider->Set(0, most, this, amount, 1);
  ToBuyItem->SetConfigId(_data.GoodsDefine->Id, 0, true);
  CoinIcon->SetSprite(_data.CoinIcon);
  OnDataChanged(Slider->Num.Value());
}

void ItemMarketChooseNumWindow::OnDataChanged(int newNum) {
  const int need = newNum * _data.CoinNum;
  _isCoinEnough = _coinHave >= need;
  CoinNeedText->SetText(UIUtils::GetItemNumStringByConfigId(_data.CoinItemId, _coinHave) + "/" +
                        UIUtils::GetItemNumStringByConfigId(_data.CoinItemId, need));
  CoinNeedText->SetColor(_isCoinEnough ? ColorUtils::WHITE : ColorUtils::RED);
  const bool off = !_isCoinEnough || newNum == 0;
  ButtonEffect->SetStatus(off, off);
}

void ItemMarketChooseNumWindow::OnBuyButtonClicked() {
  if (!_isCoinEnough) return Tip(ToLanguage(kChooseShort));
  Buy();
}

// The window closes whatever the answer, and at the purchase's time-out too, so that none stays open reading the
// stock from before it. The late answer, if it comes, is the market's and its tips: it closes no window opened since.
Task<> ItemMarketChooseNumWindow::Buy() {
  const Ref<ItemMarketChooseNumWindow> self = this;
  const uint64_t opening = Opening;
  const auto close = [self, opening] {
    if (self && self->Opening == opening && self->winStatus != WindowStatus::End &&
        self->winStatus != WindowStatus::Destroyed)
      self->FinishWindow();
  };
  const engine::HeldWhileWaiting buying(close);
  co_await GameDocument::Instance()->ItemMarketManager->BuyGoods(_data.MarketType, _data.GoodsData->Index,
                                                                 _data.GoodsData->Position, Slider->Num.Value());
  if (buying.Held()) close();
}

void ItemMarketChooseNumWindow::OnCancel() { FinishWindow(); }

}  // namespace game
