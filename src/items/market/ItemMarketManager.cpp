/*
 * Keeps the latest goods list of each market with the moment it arrived, and tells listeners of
 * changes. Plain and paid refreshes both end in OnScNewMarketInfo, which stores a list before
 * announcing it. For purchases and locks the work is split: the dispatcher handlers put the
 * returned goods into the stored list, while the awaiting coroutines only turn the result code
 * into a return value, a tip or a new request. Staleness is worked out from the arrival time, the
 * record's RefreshTime and the current day.
 */
#include "items/market/ItemMarketManager.h"

#include <cmath>

#include "common/time/DateTimeUtils.h"
#include "common/value/Enums.h"
#include "common/value/RandomUtils.h"
#include "config/shop/Market.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/shop/Market.h"
#include "protocol/wire/Dumper.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(ItemMarketManager);

namespace {

constexpr TextId kRefused{10478}, kOutOfDate{10482};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;
// An overdue market is asked for again once its refresh moment passed this long ago.
constexpr int kLateSeconds = -2;
constexpr int64_t kSecondsPerDay = 24 * 3600;

// Whole days since the epoch: second 86399 is day 0 and second 86400 is day 1.
int64_t DayOf(double seconds) { return static_cast<int64_t>(seconds) / kSecondsPerDay; }

int Key(MarketType type) { return static_cast<int>(type); }

}  // namespace

ItemMarketManager::ItemMarketManager() {
  for (const auto& row : TableLoader::Config().Market()) {
    // Empty is not the enum's zero value, which is Lock, so every configured market is seeded
    // explicitly.
    MarketLockState.Add(row->Id, MarketState::Empty);
    _lastRefreshTimes.Add(row->Id, 0);
  }
  for (const auto& row : TableLoader::Config().MarketGoods()) {
    // The first row with an index wins; later ones are logged and dropped.
    if (MarketGoodsDefines.contains(row->Index)) {
      Log::Error("配置表 商品id重复:id={}", row->Index);
      continue;
    }
    MarketGoodsDefines.Add(row->Index, row.Get());
  }
}

ItemMarketManager::MarketState ItemMarketManager::GetMarketStateByType(MarketType type) {
  MarketState& state = MarketLockState[Key(type)];
  return std::exchange(state, MarketState::Empty);
}

Ptr<MarketData> ItemMarketManager::GetMarketDataByType(MarketType type) const {
  const auto found = _allMarketDatas.Find(Key(type));
  return found ? *found : nullptr;
}

Ptr<MarketData> ItemMarketManager::GetMarketDataOrRefresh(MarketType type) {
  // Callers get the record held before the request, null if there is none yet. The new list
  // reaches them through OnOneMarketDataGet.
  Ptr<MarketData> stored = GetMarketDataByType(type);
  RequestData(type);
  return stored;
}

Task<> ItemMarketManager::RequestData(MarketType type) {
  if (_isRequesting.IsBusy()) co_return;
  Log::Info("requesting {}", EnumeratorName(type));
  const BusyMark::Held requesting = _isRequesting.Hold();
  const Ref<ItemMarketManager> self = this;
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_NewMarketInfo{.MarketType = type}).WithAwaiter<SC_NewMarketInfo>(true);
  if (!self) co_return;
  if (reply.IsSuccess() && reply.Result) {
    Log::Info("请求商品返回：{}", proto::Dumper::DumpAsString(*reply.Result));
    // Set before the listeners run, so that one calling GetMarketStateByType from its callback
    // reads this reply's state.
    MarketLockState[Key(type)] = static_cast<MarketState>(reply.Result->Result);
    OnScNewMarketInfo(*reply.Result);
  } else {
    Log::Error("connect 商店数据求情失败");
  }
}

void ItemMarketManager::OnScNewMarketInfo(const SC_NewMarketInfo& info) {
  AddOrSetMarketData(info.MarketData);
  // Listeners are told even when the reply carries no MarketData and nothing was stored, so they
  // must check it for null.
  ListenersFacecade.ForEach([&](IItemMarcketListener& listener) { listener.OnOneMarketDataGet(info); });
}

void ItemMarketManager::AddOrSetMarketData(const Ptr<MarketData>& data) {
  if (!data) return;
  // RefreshTime counts from this moment, so the time and the record must be replaced together.
  _lastRefreshTimes[Key(data->MarketType)] = DateTimeUtils::NowDateTimestampInSec();
  _allMarketDatas.Set(Key(data->MarketType), data);
}

std::optional<ItemMarketManager::Age> ItemMarketManager::AgeOf(MarketType type) const {
  const auto data = GetMarketDataByType(type);
  if (!data) return std::nullopt;
  const auto found = _lastRefreshTimes.Find(Key(type));
  const double now = DateTimeUtils::NowDateTimestampInSec(), stored = found ? *found : 0;
  // The paid refreshes left are the day's: a record of an earlier day shows a count that the server no longer holds.
  return Age{.left = stored + data->RefreshTime - now, .yesterdays = DayOf(stored) < DayOf(now)};
}

bool ItemMarketManager::IsTimeOut(MarketType type) {
  const auto age = AgeOf(type);
  if (!age) return false;
  // A negative RefreshTime means no timed refresh; such a record goes stale only when its day
  // ends.
  if (!age->yesterdays && GetMarketDataByType(type)->RefreshTime < 0) return false;
  // Truncation goes toward zero: -1.9 becomes -1 and still waits, -2.0 asks. The result is true
  // even if RequestData then sends nothing because another read is out.
  if (!age->yesterdays && static_cast<int>(std::trunc(age->left)) > kLateSeconds) return false;
  RequestData(type);
  return true;
}

bool ItemMarketManager::IsOverdue(MarketType type) const {
  const auto age = AgeOf(type);
  if (!age) return false;
  // Turns true as soon as the moment passes, earlier than IsTimeOut: with -1 left this says
  // overdue while IsTimeOut still waits.
  return age->yesterdays || (GetMarketDataByType(type)->RefreshTime >= 0 && age->left < 0);
}

int ItemMarketManager::GetCountDownInt(MarketType type) {
  // Reading the countdown also drives the refresh: this call requests a new list when the record
  // is stale.
  IsTimeOut(type);
  const auto data = GetMarketDataByType(type);
  if (!data || data->RefreshTime < 1) return -1;
  return static_cast<int>(
      std::trunc(_lastRefreshTimes[Key(type)] + data->RefreshTime - DateTimeUtils::NowDateTimestampInSec()));
}

Task<int> ItemMarketManager::GoldRequestData(MarketType type) {
  // This mark is separate from the one in RequestData, so a plain read under way does not block a
  // paid refresh.
  if (_isGoldRequesting.IsBusy()) co_return 2;
  Log::Info("Refreshing {}", EnumeratorName(type));
  const BusyMark::Held requesting = _isGoldRequesting.Hold();
  const Ref<ItemMarketManager> self = this;
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_RefreshMarket{.Type = Key(type)}).WithAwaiter<SC_RefreshMarket>(true);
  if (!self) co_return 0;
  if (!reply.IsSuccess() || !reply.Result) {
    Log::Error("connect 商店数据求情失败");
    co_return 0;
  }
  Log::Info("刷新商品返回：{}", proto::Dumper::DumpAsString(*reply.Result));
  // Only result 1 is taken to bring a list. Wrapping it as a plain reply sends it down the same
  // store and notify path; MarketLockState is left as it was.
  if (reply.Result->Result == 1) OnScNewMarketInfo(SC_NewMarketInfo{.Result = 1, .MarketData = reply.Result->Data});
  co_return reply.Result->Result;
}

Task<bool> ItemMarketManager::BuyGoods(MarketType type, int index, int position, int num) {
  const Ref<ItemMarketManager> self = this;
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_BuyGoods{.MarketType = type, .Pos = position, .Index = index, .Num = num})
                         .WithAwaiter<SC_BuyGoods>(true);
  if (!self || !reply.IsSuccess() || !reply.Result) co_return false;
  switch (reply.Result->Result) {
    case 0: UIUtils::SimpleTips(ToLanguage(kRefused), kTipShown, kTipFade); co_return false;
    case 1: co_return true;  // its goods are in place (OnBuyGoods)
    case 2:
      UIUtils::SimpleTips(ToLanguage(kOutOfDate), kTipShown, kTipFade);
      Log::Info("goods out of data,now refreshing");
      // Not awaited: the caller gets its false at once and the new list arrives through the
      // listeners.
      RequestData(type);
      co_return false;
    default: co_return false;
  }
}

Task<bool> ItemMarketManager::LockGoods(MarketType type, int position, GoodsUnlockType lockType, int index) {
  const Ref<ItemMarketManager> self = this;
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_LockGoods{.MarketType = type, .Pos = position, .Index = index, .LockType = lockType})
                         .WithAwaiter<SC_LockGoods>(true);
  if (!self || !reply.IsSuccess() || !reply.Result) co_return false;
  if (reply.Result->Result == 1) co_return true;  // its goods are in place (OnLockGoods)
  // Handled like an outdated purchase, but without a tip; other results just return false.
  if (reply.Result->Result == 2) {
    Log::Info("goods out of data,now refreshing");
    RequestData(type);
  }
  co_return false;
}

void ItemMarketManager::AddListener(MessageDispatcher& d) {
  d.On<SC_BuyGoods>(this, &ItemMarketManager::OnBuyGoods);
  d.On<SC_LockGoods>(this, &ItemMarketManager::OnLockGoods);
}

void ItemMarketManager::OnBuyGoods(const Ptr<SC_BuyGoods>& reply) { PutAnsweredGoods(reply->Result, reply->GoodsData); }

void ItemMarketManager::OnLockGoods(const Ptr<SC_LockGoods>& reply) {
  PutAnsweredGoods(reply->Result, reply->GoodsData);
}

void ItemMarketManager::PutAnsweredGoods(int32_t result, const Ptr<GoodsData>& goods) {
  if (result != 1 || !goods) return;
  // The handlers pass on no market type, so it is looked up from the goods' config row.
  const auto row = MarketGoodsDefines.Find(goods->Index);
  if (!row) return Log::Error("goods answered for an unknown row {}", goods->Index);
  AddOrSetAGoods(static_cast<MarketType>((*row)->MarketType), goods);
}

void ItemMarketManager::TestOneMarketMesGet(MarketType type) {
  List<int32_t> indexes;
  for (const auto& [index, row] : MarketGoodsDefines) indexes.push_back(index);
  auto data = New<MarketData>(MarketData{.MarketType = type, .RefreshTime = 10});
  for (const int32_t index : RandomUtils::RandomItems(indexes, indexes.Count())) {
    data->GoodsData.push_back(
        New<GoodsData>(GoodsData{.Position = data->GoodsData.Count(), .Index = index, .GoodsNum = 0, .Lock = 1}));
  }
  OnScNewMarketInfo(SC_NewMarketInfo{.MarketData = data});
}

bool ItemMarketManager::IsSameGoods(const GoodsData& a, const GoodsData& b) {
  // Both must match: the same row in two slots is two goods, and a slot refilled with another row
  // counts as new.
  return a.Position == b.Position && a.Index == b.Index;
}

void ItemMarketManager::AddOrSetAGoods(MarketType type, const Ptr<GoodsData>& goods) {
  // A reply for a market never shown has no list to change.
  if (!GetMarketDataByType(type) || !goods) return;
  // For new goods both calls run, so listeners hear Add and then ChageState for the same entry.
  if (IsNewGoods(*goods, type)) AddGoods(goods, type);
  ReplaceGoods(goods, type);
}

bool ItemMarketManager::IsNewGoods(const GoodsData& goods, MarketType type) const {
  const auto data = GetMarketDataByType(type);
  return data && std::ranges::none_of(data->GoodsData, [&](const auto& held) { return IsSameGoods(*held, goods); });
}

void ItemMarketManager::AddGoods(const Ptr<GoodsData>& goods, MarketType type) {
  // Checked again here because AddGoods is public and must not append a duplicate when called
  // directly.
  if (!goods || !IsNewGoods(*goods, type)) return;
  GetMarketDataByType(type)->GoodsData.push_back(goods);
  ListenersFacecade.ForEach([&](IItemMarcketListener& listener) {
    listener.OnOneGoodsDataChange(goods, type, IItemMarcketListener::OneGoodsChangeType::Add);
  });
}

void ItemMarketManager::ReplaceGoods(const Ptr<GoodsData>& goods, MarketType type) {
  const auto data = GetMarketDataByType(type);
  if (!data || !goods) return;
  for (auto& held : data->GoodsData) {
    // The pointer is swapped and the old entry left unchanged, so whoever kept the old one must
    // look it up again to see new values.
    if (IsSameGoods(*held, *goods)) held = goods;
  }
  // Sent after the swap, so listeners reading the stored list find the new entry. It is sent even
  // if no entry matched.
  ListenersFacecade.ForEach([&](IItemMarcketListener& listener) {
    listener.OnOneGoodsDataChange(goods, type, IItemMarcketListener::OneGoodsChangeType::ChageState);
  });
}

}  // namespace game
