#pragma once

#include "items/market/ItemMarketManager.h"
#include "items/market/ItemMarketWindow.h"
#include "ui/widgets/NumInputSlider.h"

namespace game {

/// How many of one goods to buy: the amount, what it costs against what is held, and the stock. Its opener gives it the
/// goods; what the market hears of them later (a late answer, a new list) is shown as a fresh opening would show it.
class ItemMarketChooseNumWindow : public WindowBase, public INumInputSliderAction, public IItemMarcketListener {
  REFLECTED;

 public:
  Ref<NumInputSlider> Slider;
  Ref<ItemShowView> ToBuyItem;
  Ref<Image> CoinIcon;
  Ref<Text> CoinNeedText, CanBuyNum, InStockNum;
  Ref<ButtonEffect> ButtonEffect;

  void Show(ItemMarketPage1ListViewData data);
  void OnDataChanged(int newNum) override;
  void OnBuyButtonClicked();
  Task<> Buy();
  void OnCancel();
  void OnOneMarketDataGet(const SC_NewMarketInfo& info) override;
  void OnOneGoodsDataChange(const Ptr<GoodsData>& goods, MarketType type, OneGoodsChangeType change) override;

 protected:
  void DoEnable() override;
  void DoDisable() override;
  /// The goods as the market holds them now, and what they cost against what is held, at the amount chosen.
  void ReadWhatItShows() override;

 private:
  void Draw(int amount);

  Ref<ItemMarketManager> _marketManager;
  ItemMarketPage1ListViewData _data;
  int _coinHave = 0;
  bool _isCoinEnough = false;
};

}  // namespace game
