// Markets: each lists six of the goods of its rows, with what the player may still buy and what is left in stock, and
// fills itself again when its refresh time comes round, or at once for a paid refresh, which keeps the locked goods
// and brings the next goods of its rows in turn. A goods whose unlock asks for a higher lord level is not open yet.

#include "config/shop/Market.h"
#include "common/text/Parse.h"
#include "config/city/BuildingChoice.h"
#include "config/city/Buildings.h"
#include "config/city/DispatchOrder.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "protocol/shop/Market.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

constexpr int kOk = 2, kRefused = 0, kDone = 1, kOutOfDate = 2, kLocked = 0;
constexpr int kNotOpen = -2, kUnlimited = -1;
constexpr int kLordLevelUnlock = 2;
// How many goods a market lists at once, and how far along its rows each refresh moves.
constexpr int kShown = 6, kTurnStep = 3;

// Each market's list, its next refresh on the server's clock, how often it was filled and the paid refreshes left.
struct Markets {
  std::map<int, Ptr<MarketData>> lists;
  std::map<int, int64_t> dueAt;
  std::map<int, int> fills;
  SAVED(lists, dueAt, fills);
};

// The city's market (the first row of the markets, which the Market building's menu opens) is open as that building
// is in the city: once the building that its row waits for stands at the row's level, as the city reads its lock
// ("Requires Town Hall3."). Until then its window, wherever it is opened from, says so and shows no goods.
constexpr int kCityMarket = static_cast<int>(MarketType::MktpGrocery), kMarketBuilding = 1011;
constexpr int kGuildMarket = static_cast<int>(MarketType::MktpFortress);

bool MarketOpen(Player& player, int type) {
  // The guild's shop is its members': a lord in no guild is told so and buys nothing there.
  if (type == kGuildMarket) return GuildDuty(player) != 0;
  if (type != kCityMarket) return true;
  const auto row = FindRow(&BuildingConfigDefine::Id, kMarketBuilding);
  if (!row || row->DefaultUnlock > 0) return true;
  return game::building_choice::Unlocked(*row, [&](int32_t needed) {
    int level = 0;
    for (const auto& building : player.State<SC_TerritoryInfo>().BuildingData) {
      if (building && game::dispatch_order::TypeMatches(building->BuildingType, needed))
        level = std::max(level, building->Level);
    }
    return level;
  });
}

// An unlock of kind 2 names a great city of the map in the fortress market, whose goods its holder may buy (the
// city's card lists them), and a lord level in the others.
bool IsOpen(Player& player, const MarketGoodsDefine& row) {
  // Read in place: the upkeep asks this of every listed goods before each request.
  const std::string_view unlock = row.Unlock;
  const size_t colon = unlock.find(':');
  if (colon == std::string_view::npos || unlock.find(':', colon + 1) != std::string_view::npos ||
      game::TryParseInt(unlock.substr(0, colon)) != kLordLevelUnlock) {
    return true;
  }
  const int value = game::TryParseInt(unlock.substr(colon + 1)).value_or(0);
  if (row.MarketType == static_cast<int>(MarketType::MktpFortress)) return HoldsCity(player, value);
  return player.Data().PlayerLevel >= value;
}

// What the player may buy is capped by the stock, so a shared stock of 10 is never offered 142 times.
Ptr<GoodsData> Fresh(Player& player, const MarketGoodsDefine& row, int position) {
  const int stock = row.TotalTime > 0 ? row.TotalTime : kUnlimited;
  const int most = row.Time > 0 ? (stock == kUnlimited ? row.Time : std::min(row.Time, stock)) : stock;
  return New<GoodsData>(GoodsData{.Position = position,
                                  .Index = row.Index,
                                  .GoodsNum = !IsOpen(player, row) ? kNotOpen : most,
                                  .GoodsTotalNum = stock});
}

// The market's goods anew, the next of its rows in turn; locked ones stay where they are.
void Fill(Player& player, MarketData& data) {
  List<Ptr<MarketGoodsDefine>> rows;
  for (const auto& row : Rows<MarketGoodsDefine>()) {
    if (row->MarketType == static_cast<int>(data.MarketType)) rows.push_back(row);
  }
  if (rows.empty()) {
    data.GoodsData = {};
    return;
  }
  int& fills = player.State<Markets>().fills[static_cast<int>(data.MarketType)];
  const int count = static_cast<int>(rows.size()), shown = std::min(count, kShown);
  const int start = (fills++ * kTurnStep) % count;
  List<Ptr<GoodsData>> locked;
  for (const auto& held : data.GoodsData) {
    if (held->Lock == 1 && held->Position < shown) locked.push_back(held);
  }
  List<Ptr<MarketGoodsDefine>> next;
  for (int i = 0; i < count; ++i) {
    const auto& row = rows[static_cast<size_t>((start + i) % count)];
    if (!locked.Find([&](const auto& held) { return held->Index == row->Index; })) next.push_back(row);
  }
  List<Ptr<GoodsData>> goods;
  size_t taken = 0;
  for (int position = 0; position < shown; ++position) {
    if (const auto kept = locked.Find([&](const auto& held) { return held->Position == position; })) {
      goods.push_back(kept);
    } else if (taken < next.size()) {
      goods.push_back(Fresh(player, *next[taken++], position));
    }
  }
  data.GoodsData = goods;
}

// The paid refreshes are the day's: each market has its row's again as the day turns, online or on the return.
void StartDay(Player& player) {
  if (!player.Has<Markets>()) return;
  for (const auto& [type, data] : player.State<Markets>().lists) {
    if (const auto row = FindRow(&MarketDefine::Id, type); row && data) data->HandTime = row->Refresh;
  }
}

// A timed market's goods are drawn anew at each of its times that passed, and goods open and close as the lord's
// level and cities change, not only at a refresh.
void KeepListUp(Player& player, int type, MarketData& data) {
  auto& markets = player.State<Markets>();
  const MarketDefine& row = RowById<MarketDefine>(type);
  const int64_t every = int64_t{row.RefreshTime} * kSecond;
  if (every > 0 && Now() >= markets.dueAt[type]) {
    Fill(player, data);
    while (markets.dueAt[type] <= Now()) markets.dueAt[type] += every;
  }
  for (const auto& goods : data.GoodsData) {
    const auto goodsRow = FindRow(&MarketGoodsDefine::Index, goods->Index);
    if (!goodsRow) continue;
    const bool open = IsOpen(player, *goodsRow);
    if (!open && goods->GoodsNum != kNotOpen) {
      goods->GoodsNum = kNotOpen;
    } else if (open && goods->GoodsNum == kNotOpen) {
      goods->GoodsNum = Fresh(player, *goodsRow, goods->Position)->GoodsNum;
    }
  }
}

void KeepMarketsUp(Player& player) {
  if (!player.Has<Markets>()) return;
  for (const auto& [type, data] : player.State<Markets>().lists) {
    if (data && FindRow(&MarketDefine::Id, type)) KeepListUp(player, type, *data);
  }
}

// The market's list, first filled as the lord enters the world; what the clock changes in it is done before each
// request.
MarketData& ListOf(Player& player, int type) {
  auto& markets = player.State<Markets>();
  const MarketDefine& row = RowById<MarketDefine>(type);
  auto& data = markets.lists[type];
  if (!data) {
    data = New<MarketData>(MarketData{.MarketType = static_cast<MarketType>(type), .HandTime = row.Refresh});
    Fill(player, *data);
    markets.dueAt[type] = Now() + int64_t{row.RefreshTime} * kSecond;
    KeepListUp(player, type, *data);
  }
  return *data;
}

// Every market of the tables has its list before any window reads it: a new lord's at his first entry, and one that
// an older file lacks at the next log-in.
void OpenEveryList(Player& player) {
  for (const auto& row : Rows<MarketDefine>()) ListOf(player, row->Id);
}

// The list as sent, with the seconds to its next draw from now; a timed market never says 0, or the client would ask
// again at once.
Ptr<MarketData> Shown(Player& player, int type) {
  auto shown = New<MarketData>(ListOf(player, type));
  const int64_t every = int64_t{RowById<MarketDefine>(type).RefreshTime} * kSecond;
  const auto& dueAt = player.State<Markets>().dueAt;
  const auto due = dueAt.find(type);
  shown->RefreshTime = every > 0 && due != dueAt.end()
                           ? std::max<int32_t>(1, static_cast<int32_t>((due->second - Now() + kSecond - 1) / kSecond))
                           : -1;
  return shown;
}

Ptr<GoodsData> GoodsAt(MarketData& data, int position, int index) {
  return data.GoodsData.Find([&](const auto& goods) { return goods->Position == position && goods->Index == index; });
}

SC_NewMarketInfo Info(Player& player, const CS_NewMarketInfo& request) {
  const int type = static_cast<int>(request.MarketType);
  if (!FindRow(&MarketDefine::Id, type)) return {.Result = kRefused};
  // A locked market answers with its lock (the window's tip of the row's UnLockDesId) and no list.
  if (!MarketOpen(player, type)) return {.Result = kLocked};
  return {.Result = kOk, .MarketData = Shown(player, type)};
}

SC_BuyGoods Buy(Player& player, const CS_BuyGoods& request) {
  const int type = static_cast<int>(request.MarketType);
  if (!FindRow(&MarketDefine::Id, type)) return {.Result = kRefused};
  const auto goods = GoodsAt(ListOf(player, type), request.Pos, request.Index);
  if (!goods) return {.Result = kOutOfDate};
  const auto row = FindRow(&MarketGoodsDefine::Index, request.Index);
  const bool limited = goods->GoodsNum != kUnlimited, stocked = goods->GoodsTotalNum != kUnlimited;
  if (!row || request.Num < 1 || goods->GoodsNum == kNotOpen || (limited && request.Num > goods->GoodsNum) ||
      (stocked && request.Num > goods->GoodsTotalNum)) {
    return {.Result = kRefused};
  }
  if (!player.Charge(Goods(row->Price) * request.Num)) return {.Result = kRefused};
  player.Grant(row->Id, request.Num);
  if (limited) goods->GoodsNum -= request.Num;
  if (stocked) goods->GoodsTotalNum -= request.Num;
  return {.Result = kDone, .GoodsData = New<GoodsData>(*goods)};
}

SC_LockGoods Lock(Player& player, const CS_LockGoods& request) {
  const int type = static_cast<int>(request.MarketType);
  if (!FindRow(&MarketDefine::Id, type)) return {.Result = kRefused};
  const auto goods = GoodsAt(ListOf(player, type), request.Pos, request.Index);
  if (!goods) return {.Result = kOutOfDate};
  goods->Lock = request.LockType == GoodsUnlockType::GultLock ? 1 : 0;
  return {.Result = kDone, .GoodsData = New<GoodsData>(*goods)};
}

// Costs the refresh row of the next paid refresh.
SC_RefreshMarket Refresh(Player& player, const CS_RefreshMarket& request) {
  if (!FindRow(&MarketDefine::Id, request.Type)) return {.Result = kRefused};
  MarketData& data = ListOf(player, request.Type);
  const MarketDefine& row = RowById<MarketDefine>(request.Type);
  const int next = row.Refresh - data.HandTime + 1;
  const auto cost = FindRow<MarketRefreshDefine>(
      [&](const auto& refresh) { return refresh.MarketType == request.Type && refresh.Time == next; });
  if (data.HandTime <= 0 || !cost || !player.Charge(Goods(cost->Consume))) return {.Result = kRefused};
  --data.HandTime;
  Fill(player, data);
  return {.Result = kDone, .Data = Shown(player, request.Type)};
}

// ---- What the market window offers.

constexpr int kPagedType = 1, kLockable = 1;

bool IsMarket(Player&, int64_t type) { return FindRow(&MarketDefine::Id, static_cast<int>(type)) != nullptr; }
// A market whose window shows goods: a locked one shows none to buy, lock or refresh.
Verdict OpenMarket(Player& player, int64_t type) {
  if (!IsMarket(player, type)) return Refuse("a market that the tables lack");
  return Unless(MarketOpen(player, static_cast<int>(type)), "a market shown locked");
}

// Only a market of the first page shows its paid refresh.
bool RefreshShown(Player& player, int64_t type) {
  const auto row = FindRow(&MarketDefine::Id, static_cast<int>(type));
  return row && row->Type == kPagedType && MarketOpen(player, row->Id);
}

// Only a market of the lockable kind shows its goods' locks.
bool LocksShown(Player&, const CS_LockGoods& request) {
  const auto row = FindRow(&MarketDefine::Id, static_cast<int>(request.MarketType));
  return row && row->BgType == kLockable;
}

// A goods of the market's rows, as its list shows them.
template <class Request>
bool GoodsOfTheMarket(Player&, const Request& request, int64_t index) {
  const auto row = FindRow(&MarketGoodsDefine::Index, static_cast<int>(index));
  return row && row->MarketType == static_cast<int>(request.MarketType);
}
// One that its card shows open: a buy of goods shown locked (a great city's that the lord does not hold, a level not
// reached) is refused.
Verdict OpenGoods(Player& player, const CS_BuyGoods& request, int64_t index) {
  const auto row = FindRow(&MarketGoodsDefine::Index, static_cast<int>(index));
  if (!row || row->MarketType != static_cast<int>(request.MarketType))
    return Refuse("goods that the market does not list");
  return Unless(IsOpen(player, *row), "goods shown locked");
}

// The count's slider: what is left to buy and in stock, or for goods without a limit what the lord's coin pays for.
// Goods that a refresh took from the list are the rule's to answer, as out of date.
int64_t BuyTop(Player& player, const CS_BuyGoods& request) {
  const auto row = FindRow(&MarketGoodsDefine::Index, request.Index);
  const auto& lists = player.State<Markets>().lists;
  const auto list = lists.find(static_cast<int>(request.MarketType));
  const auto goods = list != lists.end() && list->second ? GoodsAt(*list->second, request.Pos, request.Index) : nullptr;
  if (!goods) return kInt32Top;
  int64_t top = goods->GoodsNum;
  if (goods->GoodsNum == kUnlimited) {
    const Goods price(row->Price);
    top = price.empty() || price.front().count < 1 ? kInt32Top : player.Count(price.front().item) / price.front().count;
  }
  if (goods->GoodsTotalNum != kUnlimited) top = std::min<int64_t>(top, goods->GoodsTotalNum);
  return top;
}

}  // namespace

SANDBOX_RULES(Market) {
  rules.OnEvent([](Player& player, const NewDay&) { StartDay(player); });
  rules.OnUpkeep(KeepMarketsUp);
  rules.OnLogin(OpenEveryList);
  rules.Reads<CS_NewMarketInfo>();
  rules.On(Info, Fields<CS_NewMarketInfo>{{"MarketType", kind::Choice(IsMarket).Named("market")}});
  rules.On(Buy, Fields<CS_BuyGoods>{
                    {"MarketType", kind::Choice(OpenMarket).Named("market")},
                    {"Pos", kind::Index(0, kShown - 1)},
                    {"Index", kind::Choice(OpenGoods).Named("goods")},
                    {"Num", kind::Count(1, kInt32Top, BuyTop)},
                });
  rules.On(Lock, Fields<CS_LockGoods>{
                     {"MarketType", kind::Choice(OpenMarket).Named("market")},
                     {"", kind::Needs("a market whose goods show no lock", LocksShown)},
                     {"Pos", kind::Index(0, kShown - 1)},
                     {"Index", kind::Choice(GoodsOfTheMarket<CS_LockGoods>).Named("goods")},
                     {"LockType", kind::OneOf({0, 1})},
                 });
  rules.On(Refresh, Fields<CS_RefreshMarket>{{"Type", kind::Choice(RefreshShown).Named("market")}});
}

}  // namespace sandbox
