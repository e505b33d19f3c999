#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "items/market/ItemMarketManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class ItemMarketWindow;
class ItemShowControler;
class ItemShowView;
class ToggleList;

/// One goods of the shown market.
struct ItemMarketPage1ListViewData {
  int index = 0;
  Ptr<ItemShowControler> ItemShowControler;
  Maybe<const MarketGoodsDefine> GoodsDefine;
  Ptr<GoodsData> GoodsData;
  bool IsWaitingLock = false;
  MarketType MarketType{};
  Ref<Sprite> CoinIcon;
  int CoinNum = 0;
  int CoinItemId = 0;
};

/// One row of the goods list: the item, its price and stock, its discount, sold-out and not-open covers, and the lock.
class ItemMarketListViewItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShowView;
  Ref<Image> CoinIcon, DiscountIcon;
  Ref<Text> CoinNumText, OpenConditionText, DiscountNumText, DiscountPrice, GroupGoodNumText, NotLimitText;
  Ref<ButtonEffect> BuyButton;
  Ref<Node> LockIcon, DisLockIcon, SealOffObj, SealOffMask, NotOpenMask, DiscountObj, LeftUperFlag;
  Ref<ItemMarketWindow> win;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  int GetCompareNum() const;
  void OnBuyButtonClicked();
  Task<> Buy();
  void OnLockClicked();
  Task<> SendLock(MarketType market, int position, GoodsUnlockType type, int index);
  /// The old price of a discounted goods: the price over the discount's tenths, rounded up.
  static int PriceBeforeDiscount(int price, float discount);
  /// The entry drawn, in the window's list; none before the first.
  ItemMarketPage1ListViewData* Entry() const;

 private:
  int _entry = -1;
  bool _isCoinEnouth = false;
};

/// The window's parts, as the template places them.
class ItemMarcketWindowView : public Component {
  REFLECTED;

 public:
  /// These three are drawn as the template sets them.
  Ref<Image> GoldIcon;
  Ref<Text> GoldNumText;
  Ref<Node> EmptyGo;
  Ref<ListView> ListView1, ListView2;
  Ref<Text> LastRefreshCountTxt, TimeCountDownText;
  Ref<Node> Page1, Page2, BackButton;
  List<Ref<ItemShowView>> UperRightIcons;
  Ref<ButtonEffect> RefreshButton;
};

/// The shop window of every market: a tab per market that may be visited from here, the goods of the chosen one,
/// its currencies, and for markets of type 1 the paid refresh and the count-down to the next free one.
class ItemMarketWindow : public WindowBase, public IItemMarcketListener {
  REFLECTED;

 public:
  Ref<ItemMarcketWindowView> View;
  Ref<ToggleList> LeftToggles;
  List<Ref<ItemMarketListViewItem>> inshowItems;

  void DoEnable() override;
  void DoDisable() override;
  void OpenMarket(MarketType type, std::optional<List<int>> types);
  void SetSelectedMarketType(MarketType type);
  MarketType SelectedMarketType() const { return _selectedMarketType; }
  /// Opening by name: each parameter a market type, the first one shown.
  void DynamicCall(const List<std::string>& param) override;
  void ReFresh();
  /// A hook for the currencies over the list; they are drawn with the market.
  void ShowUpRightItems();
  /// A paid refresh of the shown market, asked without the checks of the refresh button.
  void OnRefresClicked();
  /// Redraws the goods a frame later.
  Task<> DoNexFrame();
  void OnMarcktInfoGet(const OrderedMap<int32_t, Ptr<MarketData>>& markets);
  void OnOneMarketDataGet(const SC_NewMarketInfo& info) override;
  void OnOneGoodsDataChange(const Ptr<GoodsData>& goods, MarketType type, OneGoodsChangeType change) override;
  void OnItemChange();
  void OnClose();
  Ref<ItemMarketListViewItem> GetEquipItem() const;
  List<ItemMarketPage1ListViewData>& Entries() { return _listViewData; }
  /// While the shown market's count-down has run out, it asks for the new goods within moments.
  bool WillAskAgain() const override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ShowView(MarketType type);
  Task<> AskForSelected();
  bool ReFreshListViewData(MarketType type);
  void ShowRefreshButton(const MarketData& data, MarketType type);
  void RefreshListView();
  Maybe<const MarketDefine> SelectedRow() const;

  Ref<ItemMarketManager> _marketManager;
  MarketType _selectedMarketType = static_cast<MarketType>(1);
  List<ItemMarketPage1ListViewData> _listViewData;
  int _oldTime = 0;
  bool _isNeedTimeCountDown = false;
  int _oldRefreshType = -10;
  bool _isRightAnimationShowing = false;
};

}  // namespace game
