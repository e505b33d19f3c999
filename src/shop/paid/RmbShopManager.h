#pragma once

#include <map>

#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "platform/purchases/IAPStore.h"

namespace proto {
struct RmbShopClientCacheItem;
struct SC_BuyGoodsResult;
struct SC_FirstPayRewardIndex;
struct SC_GetFirstPayReward;
struct SC_GetRmbShopInfo;
struct SC_OpenFirstPayPannel;
}  // namespace proto

namespace game {

/// The paid shop: which offers this store sells, how often each was bought, the month cards' ends and the
/// first-recharge tier. The log-in flow calls InitIAP and asks for the shop's information on every entry.
class RmbShopManager : public BaseManager {
 public:
  static constexpr int MonthCardDays = 30;
  static constexpr int MonthCardTypeLow = 1;
  static constexpr int MonthCardTypeHigh = 2;
  static constexpr int TypeTimeLimited = 1;
  static constexpr int TypeCountLimited = 2;
  static constexpr int TypeNormal = 3;
  static constexpr int TypeMonthCard = 4;
  static constexpr int TypeGold = 5;
  static constexpr int TypeGoldToggleIndex = 0;
  static constexpr int kRegion = 1;

  // For the whole run, across log-outs.

  /// Picks the offers of the store's pay channel, once per run.
  static Task<> InitIAP();
  static bool InitCalled();
  /// Highest DisplayPriority first.
  static const List<Maybe<const RmbShopDefine>>& CurrentPlatformProductConfigs();
  static List<Maybe<const RmbShopDefine>> GetConfigsByType(int type);
  static Maybe<const RmbShopDefine> GetConfigByProductCode(std::string_view productCode);
  /// None while the store does not sell the offer's product.
  static std::optional<ProductInfo> GetProductInfoByConfigId(int configId);
  /// Buys the offer through the store, which reports back to the purchase handler. Returns at once.
  static void StartPurchase(int configId);
  /// The device's store; a simulated one until the platform gives another. Set it before InitIAP.
  static Ptr<IIAPStore>& Store();

  // This log-in's.

  int32_t LowMonthCardEndTimeInSec = 0;
  int32_t AdvanceMonthCardEndTimeInSec = 0;
  Event<> OnSC_GetRmbShopInfo;
  Event<> OnRewardIdChange;

  /// The first-recharge tier; 1 until the server names one.
  int32_t currentIndex() const { return currentIndex_ == 0 ? 1 : currentIndex_; }
  int32_t GetItemBuyNum(int32_t configId) const;
  bool ValidateLimitBuyNum(int32_t configId) const;
  bool HasTypeTypeCountLimitedItem() const;

  /// The template and the data of each offer of a kind: a cache item for kind 1, a row for the others.
  struct DisplayData {
    std::string prefab;
    Maybe<const RmbShopDefine> define;
    Ptr<RmbShopClientCacheItem> item;
  };
  List<DisplayData> GetDisplayDataByType(int type, int curType1Label) const;

  /// None when the request failed.
  Task<Ptr<SC_OpenFirstPayPannel>> GetFirstPayPanel();
  Task<Ptr<SC_GetFirstPayReward>> GetFirstPayReward();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnFirstChargeIndex(const Ptr<SC_FirstPayRewardIndex>& message);
  void onSC_GetRmbShopInfo(const Ptr<SC_GetRmbShopInfo>& message);
  Task<> OnBuyGoodResult(Ptr<SC_BuyGoodsResult> message);

  std::map<int32_t, int32_t> _rmbShopBuyInfo;
  int32_t currentIndex_ = 0;
};

/// Draws the time-limited offers of each label and keeps them on this device until they expire or are bought.
class RmbShopType1ItemController {
 public:
  static RmbShopType1ItemController& Instance();

  /// The label's offers: those still kept, then new draws up to the label's count.
  List<Ptr<RmbShopClientCacheItem>> GetItemsByLabel(int32_t labelId, int64_t timeStampInSec,
                                                    const List<Maybe<const RmbShopDefine>>& configs);
  void MarkPurchased(int32_t shopItemId);
  static bool CheckExpired(const RmbShopClientCacheItem& item, int64_t nowTime, const RmbShopType1LabelDefine& label);
  bool CheckPurchased(const RmbShopClientCacheItem& item) const;

  /// Bought during this run, until their label is drawn again.
  List<int32_t> PurchasedShopItems;
};

}  // namespace game
