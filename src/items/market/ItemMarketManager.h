#pragma once

#include "common/containers/ListenersFacecade.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "ui/framework/CoverWhile.h"

namespace game {

/// Told when a market's whole list arrived and when one of its goods changed.
class IItemMarcketListener : public IListener {
 public:
  enum class OneGoodsChangeType : int32_t { Add = 0, Delete = 1, ChageState = 2 };
  virtual void OnOneMarketDataGet(const SC_NewMarketInfo& info) = 0;
  virtual void OnOneGoodsDataChange(const Ptr<GoodsData>& goods, MarketType type, OneGoodsChangeType change) = 0;
};

/// The markets: the last list the server sent for each, when a list is stale, paid refreshes, purchases and locks.
/// Every record comes as the reply to one of its own requests; the goods that a purchase or a lock sends back are put
/// in place whenever the reply comes, so that one answered after its wait gave up still shows.
class ItemMarketManager : public BaseManager {
 public:
  enum class MarketState : int32_t { Lock = 0, DataErr = 1, Ok = 2, Empty = 3 };

  ItemMarketManager();

  ListenersFacecade<IItemMarcketListener> ListenersFacecade;
  OrderedMap<int32_t, Maybe<const MarketGoodsDefine>> MarketGoodsDefines;

  /// The state of the last reply for the type, once: reading it leaves Empty.
  MarketState GetMarketStateByType(MarketType type);
  Ptr<MarketData> GetMarketDataByType(MarketType type) const;
  /// The stored record, asking for a new one on every call.
  Ptr<MarketData> GetMarketDataOrRefresh(MarketType type);
  /// Sends nothing while another market's list is asked for: one request at a time, none queued.
  Task<> RequestData(MarketType type);
  /// True, and asks again, once the refresh moment passed two seconds ago, or once the record's day (UTC, as the
  /// server counts its daily limits) is over: its paid refreshes left are the day's.
  bool IsTimeOut(MarketType type);
  /// True while the stored record is out of date and a frame's `IsTimeOut` asks, or is about to ask, for it again:
  /// its refresh moment has passed, or its day is over. It asks nothing.
  bool IsOverdue(MarketType type) const;
  /// Whole seconds to the next automatic refresh, or -1 for none.
  int GetCountDownInt(MarketType type);
  /// The server's result; 2 at once while another paid refresh is out.
  Task<int> GoldRequestData(MarketType type);
  Task<bool> BuyGoods(MarketType type, int index, int position, int num);
  Task<bool> LockGoods(MarketType type, int position, GoodsUnlockType lockType, int index);
  void OnScNewMarketInfo(const SC_NewMarketInfo& info);
  void AddOrSetMarketData(const Ptr<MarketData>& data);
  /// A goods entry the server sent alone: appended when the list lacks it, then put in place of its equals.
  void AddOrSetAGoods(MarketType type, const Ptr<GoodsData>& goods);
  /// True when the market's list has no entry at the goods' slot with its row.
  bool IsNewGoods(const GoodsData& goods, MarketType type) const;
  void AddGoods(const Ptr<GoodsData>& goods, MarketType type);
  void ReplaceGoods(const Ptr<GoodsData>& goods, MarketType type);
  static bool IsSameGoods(const GoodsData& a, const GoodsData& b);
  /// For trying the window without a server: every goods row once, in a random order, sold out and locked.
  void TestOneMarketMesGet(MarketType type);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnBuyGoods(const Ptr<SC_BuyGoods>& reply);
  void OnLockGoods(const Ptr<SC_LockGoods>& reply);
  // The goods that a done purchase or lock sent back, in the market that its row belongs to.
  void PutAnsweredGoods(int32_t result, const Ptr<GoodsData>& goods);
  // Seconds to the stored record's refresh moment, and whether it is an earlier day's; none without a record.
  struct Age {
    double left = 0;
    bool yesterdays = false;
  };
  std::optional<Age> AgeOf(MarketType type) const;

  OrderedMap<int32_t, Ptr<MarketData>> _allMarketDatas;
  OrderedMap<int32_t, MarketState> MarketLockState;
  OrderedMap<int32_t, double> _lastRefreshTimes;
  BusyMark _isRequesting;      // a read is out, until its reply or its time-out
  BusyMark _isGoldRequesting;  // a paid refresh is out, until its reply or its time-out
};

}  // namespace game
