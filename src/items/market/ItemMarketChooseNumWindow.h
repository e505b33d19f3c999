#pragma once

#include "items/market/ItemMarketWindow.h"
#include "ui/widgets/NumInputSlider.h"

namespace game {

/// How many of one goods to buy: the amount, what it costs against what is held, and the stock.
class ItemMarketChooseNumWindow : public WindowBase, public INumInputSliderAction {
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

 protected:
  /// The goods as the market holds them now, and what they cost against what is held, at the amount chosen.
  void ReadWhatItShows() override;

 private:
  void Draw(int amount);

  ItemMarketPage1ListViewData _data;
  int _coinHave = 0;
  bool _isCoinEnough = false;
};

}  // namespace game
