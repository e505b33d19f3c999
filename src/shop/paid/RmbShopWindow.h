#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/IntervalTrigger.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "shop/paid/IRmbShopItem.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace proto {
struct RmbShopClientCacheItem;
}

namespace game {

class ItemShowView;
class UIToggleGroup;

/// The paid shop: a tab per offer kind, each kind's offers drawn by the card its row names, and the labels of the
/// time-limited offers.
class RmbShopWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<UIToggleGroup> MyToggleGroup, Type1PageToggle;
  Ref<Node> Type2Label, ItemParent, GoldItemParent;
  Ref<ScrollRect> ScrollRect;
  int CurType = 5;
  int CurType1Label = 1;

  void ShowType(int type);
  void Refresh();
  void RefreshWhenTypeTimeLimited();
  /// The plain packs, at the second tab.
  void ShowGiftPackage();

 protected:
  void OnAwake() override;
  void DoEnable() override;
  void DoDisable() override;
  void OnDestroy() override;

 private:
  void OnSelectType(const std::string& value);
  void OnSelectLabel(const std::string& value);
  void BuildLabelTabs();
};

/// What every card shares: its row, its icon pool and the buy button.
class RmbShopItemBase : public Component, public IRmbShopItem {
  REFLECTED;

 public:
  Ref<Text> NameText, VipText, BuyMoneyText;
  Ref<Node> ItemParent;

  void SetScrollRect(Ref<Node> scrollArea) override;
  virtual void OnClickBuy();

 protected:
  /// Name, VIP line and price of the row; false without the row.
  bool FillCommon(Maybe<const RmbShopDefine> row);
  /// One icon per pair under ItemParent.
  void ShowGoods(const List<IntPair>& goods);
  /// The price's value times the row's slogan, rounded up and written in the price's own currency (its symbol or
  /// code, where the store's price text puts it); none without a price.
  std::optional<std::string> OldPrice() const;

  Maybe<const RmbShopDefine> _config;
  List<Ref<ItemShowView>> _icons;
};

class NormalRmbShopItem : public RmbShopItemBase {
  REFLECTED;

 public:
  Ref<Text> OldPriceText, GoodsValueText;
  void SetData(const std::any& inputData) override;
};

class CountLimitedRmbShopItem : public RmbShopItemBase {
  REFLECTED;

 public:
  Ref<Image> Icon;
  Ref<Text> GoldText, OldPriceText, ItemValueText, CountLimitText;
  void SetData(const std::any& inputData) override;
  void OnClickBuy() override;
};

class GoldRmbShopItem : public RmbShopItemBase {
  REFLECTED;

 public:
  Ref<Image> Icon;
  Ref<Text> BonusText;
  void SetData(const std::any& inputData) override;
};

class MonthCardRmbShopItem : public RmbShopItemBase {
  REFLECTED;

 public:
  static constexpr bool ShowSec = false;
  Ref<Text> PriceText, CurrencyCodeText, DailyGold, DailyCoin, TotalGold, EnjoyingTimeText;
  Ref<Node> EnjoyingSymbol, EnjoyingTimeParent;
  float TimeUpdateInterval = 0.5f;

  void SetData(const std::any& inputData) override;
  void TestTime();

 private:
  void OnUpdate() override;
  void Tick();
  int64_t _endTime = 0;
  std::optional<IntervalTrigger> _trigger;
};

/// One of the goods of a time-limited offer.
class RmbShopIconItem : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShowView;
  Ref<Text> NameText, NumText;
  void SetData(const IntPair& pair);
};

class TimeLimitedRmbShopItem : public RmbShopItemBase {
  REFLECTED;

 public:
  static constexpr bool ShowSec = false;
  /// Raised once by each card whose offer ran out.
  static Event<>& OnOneItemExpired();
  Ref<Image> Icon;
  Ref<Text> TimeText;
  Ref<Node> ItemListView;
  Ref<RmbShopIconItem> IconItem;
  float TimeUpdateInterval = 0.5f;

  void SetData(const std::any& inputData) override;
  void SetScrollRect(Ref<Node> scrollArea) override;
  void OnClickBuy() override;

 private:
  void OnUpdate() override;
  void Tick();
  Ptr<RmbShopClientCacheItem> _item;
  int64_t _endTimestampInSec = 0;
  bool _ticking = false;
  std::optional<IntervalTrigger> _trigger;
  List<Ref<Node>> _rows;
};

namespace UIUtils {
/// Asks for the shop's information and opens the paid shop once it came.
Task<> OpenShopWindow();
}  // namespace UIUtils

}  // namespace game
